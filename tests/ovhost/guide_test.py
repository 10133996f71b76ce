"""End-to-end tests of `ovhost guide-pictures`, which draws the pictures of the user's guide:
every picture that docs/guide.md shows is drawn and decodes as a PNG (what the pictures show
is not checked), and the command's refusals.

Groups (conftest.py runs one): guide_pictures.
"""

import os
import re

import pytest

import media
from end_to_end import check, group, ovhost, path

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guide.md")
PICTURE_FOLDER = "guide/"


def pictures_of_the_guide():
    """The file names of the pictures that the guide shows from docs/guide/, in its order."""
    text = open(GUIDE, encoding="utf-8").read()
    names = re.findall(r"!\[[^\]]*\]\(" + re.escape(PICTURE_FOLDER) + r"([^)]+\.png)\)", text)
    return list(dict.fromkeys(names))


EXPECTED = pictures_of_the_guide()


@pytest.fixture(scope="module")
def drawn(work):
    """The folder that guide-pictures drew into, and the run."""
    folder = path("pictures")
    return folder, ovhost("guide-pictures", folder)


@group("guide_pictures")
def test_drawn(drawn):
    """guide: guide-pictures draws exactly the pictures that docs/guide.md shows"""
    folder, result = drawn
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    check(EXPECTED, "the guide shows no picture from %s" % PICTURE_FOLDER)
    check(sorted(os.listdir(folder)) == sorted(EXPECTED),
          "drawn %r, the guide shows %r" % (sorted(os.listdir(folder)), sorted(EXPECTED)))


@group("guide_pictures")
@pytest.mark.parametrize("name", EXPECTED, ids=["guide: %s is drawn and decodes" % name for name in EXPECTED])
def test_drawn_and_decodes(drawn, name):
    picture = os.path.join(drawn[0], name)
    check(os.path.isfile(picture), "not drawn")
    width, height, channels, depth, samples = media.read_png(picture)
    check(width > 0 and height > 0 and len(samples) == width * height * channels,
          "%d x %d, %d channels, %d samples" % (width, height, channels, len(samples)))


@group("guide_pictures")
def test_no_folder():
    """bad command line: guide-pictures without a folder"""
    refused = ovhost("guide-pictures")
    check(refused.returncode == 2 and b"guide-pictures needs a folder" in refused.stderr,
          "exit %d: %s" % (refused.returncode, refused.stderr.decode().strip()))


@group("guide_pictures")
def test_folder_is_a_file():
    """bad output: guide-pictures into a file"""
    blocker = path("a-file")
    open(blocker, "wb").write(b"x")
    refused = ovhost("guide-pictures", blocker)
    check(refused.returncode == 4 and b"not a folder" in refused.stderr,
          "exit %d: %s" % (refused.returncode, refused.stderr.decode().strip()))
    check(open(blocker, "rb").read() == b"x", "the file changed")
