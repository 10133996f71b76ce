"""ovhost match: casts that the effect gave a synthetic picture and a photograph are taken back
out of every range; the look is the same at any --jobs and is the one --save-look writes; the
region form; and the inputs that cannot be matched, each refused with one line and no look.
Groups: match, bad_match."""

import os
import re

import pytest

import end_to_end as e2e
import media
from end_to_end import cases, check, group, ovhost, ovhost_ok, path

# A real photograph, from Debian's python3-skimage (scripts/setup.sh installs it).
PHOTO = "/usr/lib/python3/dist-packages/skimage/data/coffee.png"

# Midtones, highlights, shadows: a balance in every range, magnitudes up to 50 %.
CAST = ["--set", "Midtones Balance Angle=40", "--set", "Midtones Balance Magnitude=40",
        "--set", "Highlights Balance Angle=300", "--set", "Highlights Balance Magnitude=50",
        "--set", "Shadows Balance Angle=200", "--set", "Shadows Balance Magnitude=30"]
DISTANCE = re.compile(r"^ovhost: (\w+): mean chroma distance ([0-9.]+) -> ([0-9.]+)")


def distances(stderr):
    found = {}
    for line in stderr.decode().splitlines():
        m = DISTANCE.match(line)
        if m:
            found[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return found


@group("match")
@pytest.mark.parametrize("picture", ["synthetic", "photograph"])
def test_cast_recovery(picture):
    original = e2e.smooth_png("original.png") if picture == "synthetic" else PHOTO
    cast = path("cast.png")
    ovhost_ok("render", original, cast, "--quiet", *CAST)
    found = distances(ovhost_ok("match", cast, "--to", original).stderr)
    check(sorted(found) == ["highlights", "midtones", "shadows"], "ranges reported: %r" % found)
    for range_name, (before, after) in found.items():
        check(before > 0.005 and after <= 0.1 * before, "%s: %g -> %g" % (range_name, before, after))


@group("match")
def test_same_look_at_every_jobs_count_and_saved():
    cast = path("cast.png")
    ovhost_ok("render", PHOTO, cast, "--quiet", *CAST)
    saved = path("found.look")
    one = ovhost_ok("match", cast, "--to", PHOTO, "--jobs", "1", "--save-look", saved).stdout
    default = ovhost_ok("match", cast, "--to", PHOTO).stdout
    check(one == default, "the look differs with --jobs 1:\n%s\n%s" % (one.decode(), default.decode()))
    check(open(saved, "rb").read() == one, "--save-look wrote another look than the one printed")
    # The look found, loaded as a look, renders the cast picture back towards the photograph.
    ovhost_ok("render", cast, path("back.png"), "--look", saved, "--quiet")


@group("match")
def test_regions_and_kept_saturation():
    """A region of each picture: the statistics of those areas alone; --no-saturation writes no
    saturation line, and the starting look's line stays."""
    original = e2e.smooth_png("original.png")
    cast = path("cast.png")
    ovhost_ok("render", original, cast, "--quiet", *CAST)
    result = ovhost_ok("--set", "Shadows Saturation=80", "match", cast, "--to", original,
                       "--region", "0,0,40,64", "--ref-region", "0,0,40,64", "--no-saturation")
    look = result.stdout.decode()
    check("Shadows Saturation = 80 %" in look and "Midtones Saturation" not in look, look)
    found = distances(result.stderr)
    check(found["shadows"][1] <= 0.1 * found["shadows"][0], "shadows: %r" % (found["shadows"],))
    check("highlights: no pixels in both pictures" in result.stderr.decode(), result.stderr.decode())


@group("match")
def test_frame_of_a_clip_against_a_still():
    """--frame N takes frame N of a clip and leaves a still as it is: frame 3 of the clip is
    matched to a still, and to itself as the third frame of the same clip."""
    good_png, good_y4m = e2e.good_inputs()
    found = distances(ovhost_ok("match", good_y4m, "--frame", "3", "--to", good_png).stderr)
    check(sorted(found) == ["highlights", "midtones", "shadows"], "ranges reported: %r" % found)
    same = distances(ovhost_ok("match", good_y4m, "--frame", "3", "--to", good_y4m).stderr)
    check(all(before == 0.0 for before, _ in same.values()), "frame 3 against itself: %r" % same)


def black_and_white():
    media.write_png(path("black.png"), 8, 8, 3, 8, [0] * 192)
    media.write_png(path("white.png"), 8, 8, 3, 8, [255] * 192)


BAD_MATCHES = [
    ("unreadable reference", ["WORK/good.png", "--to", "WORK/missing.png"], 3,
     "cannot open 'WORK/missing.png'"),
    ("unreadable shot", ["WORK/missing.png", "--to", "WORK/good.png"], 3, "cannot open 'WORK/missing.png'"),
    ("no reference", ["WORK/good.png"], 2, "match needs a reference: --to REF"),
    ("region outside", ["WORK/good.png", "--to", "WORK/good.png", "--region", "20,0,4,4"], 3,
     "WORK/good.png: region 20,0,4x4 lies outside the 23x17 picture"),
    ("reference region empty", ["WORK/good.png", "--to", "WORK/good.y4m", "--ref-region", "0,0,8,0"], 3,
     "WORK/good.y4m: region 0,0,8x0 is empty"),
    ("region not four numbers", ["WORK/good.png", "--to", "WORK/good.png", "--region", "1,2,3"], 2,
     "--region 1,2,3: expected X,Y,W,H"),
    ("no range in both", ["WORK/black.png", "--to", "WORK/white.png"], 3,
     "no tonal range has pixels in both WORK/black.png and WORK/white.png"),
    ("frame past the end", ["WORK/good.y4m", "--to", "WORK/good.png", "--frame", "4"], 3,
     "WORK/good.y4m: frame 4 is past the end (it has 3 frames)"),
    ("frame 0", ["WORK/good.y4m", "--to", "WORK/good.png", "--frame", "0"], 2, "--frame 0: expected a frame number"),
]


@group("bad_match")
@pytest.mark.parametrize("args, code, message", cases(BAD_MATCHES))
def test_bad_input_is_refused(args, code, message):
    e2e.good_inputs()
    black_and_white()
    saved = path("never.look")
    result = ovhost("match", *e2e.in_work(args), "--save-look", saved)
    lines = result.stderr.decode().splitlines()
    message = message.replace("WORK/", path(""))
    check(result.returncode == code, "exit %d, expected %d: %r" % (result.returncode, code, lines))
    check(len(lines) == 1 and message in lines[0], "stderr %r lacks %r" % (lines, message))
    check(result.stdout == b"" and not os.path.exists(saved), "a look was written")
