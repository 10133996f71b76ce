#!/usr/bin/python3
"""End-to-end tests of `ovhost guide-pictures`, which draws the pictures of the user's guide:
every picture that docs/guide.md shows is drawn and decodes as a PNG (what the pictures show
is not checked), and the command's refusals.

usage: guide_test.py GROUP --ovhost PATH --work DIR
Groups: guide_pictures.
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import end_to_end as e2e  # noqa: E402
import media  # noqa: E402
from end_to_end import check, ovhost, ovhost_ok, path, run_case  # noqa: E402

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guide.md")
PICTURE_FOLDER = "guide/"


def pictures_of_the_guide():
    """The file names of the pictures that the guide shows from docs/guide/, in its order."""
    text = open(GUIDE, encoding="utf-8").read()
    names = re.findall(r"!\[[^\]]*\]\(" + re.escape(PICTURE_FOLDER) + r"([^)]+\.png)\)", text)
    return list(dict.fromkeys(names))


def group_guide_pictures():
    folder = path("pictures")
    expected = pictures_of_the_guide()
    result = ovhost("guide-pictures", folder)

    def drawn():
        check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
        check(expected, "the guide shows no picture from %s" % PICTURE_FOLDER)
        check(sorted(os.listdir(folder)) == sorted(expected),
              "drawn %r, the guide shows %r" % (sorted(os.listdir(folder)), sorted(expected)))
    run_case("guide: guide-pictures draws exactly the pictures that docs/guide.md shows", drawn)

    for name in expected:
        def decodes(name=name):
            picture = os.path.join(folder, name)
            check(os.path.isfile(picture), "not drawn")
            width, height, channels, depth, samples = media.read_png(picture)
            check(width > 0 and height > 0 and len(samples) == width * height * channels,
                  "%d x %d, %d channels, %d samples" % (width, height, channels, len(samples)))
        run_case("guide: %s is drawn and decodes" % name, decodes)

    def no_folder():
        refused = ovhost("guide-pictures")
        check(refused.returncode == 2 and b"guide-pictures needs a folder" in refused.stderr,
              "exit %d: %s" % (refused.returncode, refused.stderr.decode().strip()))
    run_case("bad command line: guide-pictures without a folder", no_folder)

    def folder_is_a_file():
        blocker = path("a-file")
        open(blocker, "wb").write(b"x")
        refused = ovhost("guide-pictures", blocker)
        check(refused.returncode == 4 and b"not a folder" in refused.stderr,
              "exit %d: %s" % (refused.returncode, refused.stderr.decode().strip()))
        check(open(blocker, "rb").read() == b"x", "the file changed")
    run_case("bad output: guide-pictures into a file", folder_is_a_file)


GROUPS = {
    "guide_pictures": group_guide_pictures,
}


if __name__ == "__main__":
    sys.exit(e2e.main(GROUPS))
