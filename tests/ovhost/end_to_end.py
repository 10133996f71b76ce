"""What the end-to-end tests of ovhost share, one test file per role (media_test.py,
controls_test.py, reports_test.py, engine_test.py, commands_test.py, guide_test.py,
looks_test.py): the built program and the work folder of the run (set by conftest.py), tables
of cases, the pictures that the cases of several roles start from, and the runs that must fail.

Every case runs the program as a user does and checks the files it leaves; ovhost loads the
real module through `main`.
"""

import os
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402

# The program under test and the folder of this run's files: conftest.py sets both before
# the first case.
OVHOST = None
WORK = None


def group(name):
    """The mark of a case of the group `name`, which conftest.py's --group selects."""
    return pytest.mark.group(name)


def cases(rows):
    """A table whose rows begin with the case's name, as the parameters of one case each."""
    return [pytest.param(*row[1:], id=row[0]) for row in rows]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


# The runner of the designer's page tests (tests/designer/designer_test.py), which count
# their cases here; ovhost's groups run under pytest.
RESULTS = {"passed": 0, "failed": 0}


def run_case(name, body):
    try:
        body()
    except AssertionError as failure:
        RESULTS["failed"] += 1
        print("FAIL %s: %s" % (name, failure))
    except Exception as error:  # a broken case is a failed case, named like the others
        RESULTS["failed"] += 1
        print("FAIL %s: %s: %s" % (name, type(error).__name__, error))
    else:
        RESULTS["passed"] += 1
        print("ok   %s" % name)


def path(name):
    return os.path.join(WORK, name)


def ovhost(*args, stdin=None):
    return subprocess.run([OVHOST] + list(args), input=stdin, capture_output=True)


def ovhost_ok(*args):
    result = ovhost(*args)
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    return result


def shell(command):
    return subprocess.run(command, shell=True, capture_output=True, executable="/bin/bash")


# ---------------------------------------------------------------- pictures used by the cases

def alpha_sentinel(i):
    # Alpha must pass through untouched whatever its value: the ends, their neighbours, the middle.
    return (0, 1, 127, 128, 254, 255)[i % 6]


def varied_rgb(width, height, channels, depth):
    top = (1 << depth) - 1
    pixels = []
    for y in range(height):
        for x in range(width):
            r = (x * 37 + y * 11) % (top + 1)
            g = (x * 13 + y * 71 + 5) % (top + 1)
            b = (x * 101 + y * 7 + 9) % (top + 1)
            sample = [r, g, b]
            if channels == 4:
                sample.append(alpha_sentinel(x + y) * (257 if depth == 16 else 1))
            pixels += sample
    # The extremes of every channel, once each.
    pixels[:channels] = [top] * channels
    return pixels


def grey_ramp_png(name, alpha=False):
    """One pixel per grey level 0..255, in a 16 x 16 picture; returns the path."""
    pixels = []
    for g in range(256):
        pixels += [g, g, g] + ([alpha_sentinel(g)] if alpha else [])
    media.write_png(path(name), 16, 16, 4 if alpha else 3, 8, pixels)
    return path(name)


def video_range_y4m(name, width, height, depth, frames):
    """Luma codes within video range (16..235, times 256 for 16 bits), chroma 16..240, spread
    over the whole range in both depths."""
    scale = 256 if depth == 16 else 1

    def code(low8, high8, step):
        value8 = low8 + step % (high8 - low8 + 1)
        fine = (step * 37) % scale if value8 < high8 else 0
        return value8 * scale + fine

    planes_of_frames = []
    for f in range(frames):
        y_plane = [code(16, 235, i * 97 + f * 13) for i in range(width * height)]
        u_plane = [code(16, 240, i * 53 + f * 29) for i in range(width * height)]
        v_plane = [code(16, 240, i * 31 + f * 17) for i in range(width * height)]
        y_plane[0], y_plane[1] = 16 * scale, 235 * scale
        planes_of_frames.append((y_plane, u_plane, v_plane))
    media.write_y4m(path(name), width, height, depth, planes_of_frames)
    return path(name)


def good_inputs():
    """The inputs that the runs that must fail start from: a 23 x 17 PNG and a Y4M clip of
    three 8 x 4 frames; returns their paths."""
    good_png = path("good.png")
    media.write_png(good_png, 23, 17, 3, 8, varied_rgb(23, 17, 3, 8))
    good_y4m = video_range_y4m("good.y4m", 8, 4, 8, 3)
    return good_png, good_y4m


def in_work(args):
    """The arguments with each WORK/NAME replaced by the path of NAME in the work folder."""
    return [path(a[len("WORK/"):]) if a.startswith("WORK/") else a for a in args]


def refused(args, code, message):
    """A run that must fail: the argument OUT.EXT (OUT.png, OUT.y4m, ...) stands for the output
    path, WORK/NAME for a file of the work folder. The run must end with that exit code and
    one line on standard error holding the message, and leave no file."""
    folder = path("bad-out")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    kind = next(a for a in args if a.startswith("OUT."))
    output = os.path.join(folder, kind)
    real_args = [output if a == kind else a for a in in_work(args)]
    message = message.replace("WORK/", path(""))
    result = ovhost(*real_args)
    lines = result.stderr.decode().splitlines()
    check(result.returncode == code, "exit %d, expected %d: %r" % (result.returncode, code, lines))
    check(len(lines) == 1 and lines[0].startswith("ovhost: "), "stderr is not one line: %r" % lines)
    check(message in lines[0], "message %r lacks %r" % (lines[0], message))
    check(os.listdir(folder) == [], "left behind: %r" % os.listdir(folder))
