"""End-to-end tests of ovhost's commands: the params listing, the demo, and the command lines
that are refused.

Groups (conftest.py runs one): commands, bad_command_line.
"""

import os
import re
import shutil

import pytest

import end_to_end as e2e
import media
from end_to_end import check, ovhost, ovhost_ok, path, cases, group


# ---------------------------------------------------------------- commands


@group("commands")
def test_params_listing():
    """reports: params lists the 43 parameters with types, defaults, ranges and nesting"""
    result = ovhost_ok("params")
    lines = result.stdout.decode().splitlines()
    rows = [line for line in lines if line[:5].strip().isdigit()]
    check([int(r[:5]) for r in rows] == list(range(1, 44)), "indices %r" % [r[:5] for r in rows])
    expected = [
        (1, "check box", "Preview Tonal Ranges", "off"),
        (4, "colour", "Set Grey Balance", "128,128,128"),
        (9, "slider", "Midtones Balance Gain", "20.00"),
        (13, "slider", "Midtones Saturation", "100.00"),
        (14, "button", "[Reset Midtones]", ""),
        (35, "angle", "Shadows Hue Angle", "0.00 deg"),
    ]
    for index, kind, name, default in expected:
        row = rows[index - 1]
        check(kind in row and name in row and default in row, "row %d: %r" % (index, row))
    check("0.00 to 200.00" in rows[12] and "1.00 to 100.00" in rows[8], "ranges missing")
    # Nesting: the wheel controls lie three groups deep, the saturation one.
    check(rows[6].index("Midtones Hue Angle") - rows[12].index("Midtones Saturation") == 4, "nesting")


@group("commands")
def test_demo():
    """reports: demo writes every picture, the contact sheet and the scopes and prints where"""
    folder = path("demo")
    shutil.rmtree(folder, ignore_errors=True)
    result = ovhost_ok("demo", "--out", folder)
    names = ["chart.png", "corrected.png", "preview-tonal-ranges.png", "preview-impact-highlights.png",
             "preview-impact-midtones.png", "preview-impact-shadows.png", "histogram.png", "scene.png",
             "scene-corrected.png", "contact-sheet.png", "scopes.png",
             "demo.look", "demo.cube"]
    check(sorted(os.listdir(folder)) == sorted(names), "files %r" % os.listdir(folder))
    check(("contact sheet: %s/contact-sheet.png" % folder) in result.stdout.decode(), "path not printed")
    check(("scopes of the scene, before and after: %s/scopes.png" % folder) in result.stdout.decode(),
          "scopes' path not printed")
    chart, corrected = media.read_png(os.path.join(folder, "chart.png")), \
        media.read_png(os.path.join(folder, "corrected.png"))
    check(chart[4] != corrected[4], "the look changed nothing")
    scene, scene_corrected = media.read_png(os.path.join(folder, "scene.png")), \
        media.read_png(os.path.join(folder, "scene-corrected.png"))
    check(scene[4] != scene_corrected[4], "the look changed nothing in the scene")
    impact = set(media.read_png(os.path.join(folder, "preview-impact-shadows.png"))[4])
    check(impact == {0, 255}, "impact preview values %r" % sorted(impact)[:8])


# ---------------------------------------------------------------- bad command line

BAD_COMMAND_LINE_REFUSALS = [
    # name, arguments (OUT is the output path), exit code, message part
    ("unknown output kind", ["render", "WORK/good.png", "OUT.bmp"], 2,
     "name it .png, .jpg, .jpeg, .y4m, .exr, .tif or .tiff"),
    ("clip into one PNG", ["render", "WORK/good.y4m", "OUT.png"], 2, "the input has more than one frame"),
    ("unknown format", ["render", "WORK/good.png", "OUT.png", "--format", "rgba"], 2,
     "'rgba' is not a registered pixel format"),
    ("unknown option", ["render", "WORK/good.png", "OUT.png", "--sett", "x=1"], 2, "unknown option '--sett'"),
    ("no jobs", ["render", "WORK/good.y4m", "OUT.y4m", "--jobs", "0"], 2,
     "--jobs 0: expected a whole number of threads from 1 to 64"),
    ("jobs not a number", ["render", "WORK/good.y4m", "OUT.y4m", "--jobs", "four"], 2,
     "--jobs four: expected a whole number of threads from 1 to 64"),
    ("jobs negative", ["render", "WORK/good.y4m", "OUT.y4m", "--jobs", "-3"], 2, "--jobs -3: expected a whole number"),
    ("jobs a fraction", ["render", "WORK/good.y4m", "OUT.y4m", "--jobs", "2.5"], 2, "--jobs 2.5: expected a whole number"),
    ("jobs above the limit", ["render", "WORK/good.y4m", "OUT.y4m", "--jobs", "65"], 2, "from 1 to 64"),
    ("jobs without a value", ["render", "WORK/good.y4m", "OUT.y4m", "--jobs"], 2, "--jobs needs a value"),
    ("chroma other than 444 or 420", ["render", "WORK/good.y4m", "OUT.y4m", "--chroma", "422"], 2,
     "--chroma 422: expected 444 or 420"),
    ("chroma 420 for a Y4M output", ["render", "WORK/good.y4m", "OUT.y4m", "--chroma", "420"], 2,
     "--chroma 420: sets the chroma of a JPEG output"),
    ("quality out of range", ["render", "WORK/good.png", "OUT.jpg", "--quality", "101"], 2,
     "--quality 101: expected a whole number from 1 to 100"),
    ("depth of no kind", ["render", "WORK/good.png", "OUT.tif", "--depth", "half"], 2,
     "--depth half: expected 8, 16 or float"),
    ("chroma without a value", ["render", "WORK/good.y4m", "OUT.y4m", "--chroma"], 2, "--chroma needs a value"),
    ("no command", [], 2, "no command given: expected params, render, demo"),
    ("unknown command", ["bogus"], 2, "unknown command 'bogus': expected params, render, demo"),
    ("- as the command", ["-"], 2, "unknown command '-'"),
    ("-- alone", ["--"], 2, "unknown option '--'"),
    ("an option joined to its value", ["--set=x"], 2, "unknown option '--set=x'"),
    ("params with an operand", ["params", "extra"], 2, "unexpected argument 'extra'"),
    ("render without operands", ["render"], 2, "render needs an input and an output: ovhost render IN OUT"),
    ("render with three operands", ["render", "WORK/good.png", "OUT.png", "third.png"], 2,
     "render needs an input and an output"),
    ("lut without an output", ["lut"], 2, "lut needs one output: ovhost lut OUT.cube|OUT.clf"),
    ("lut with two outputs", ["lut", "OUT.cube", "other.cube"], 2, "lut needs one output"),
    ("lut size without a value", ["lut", "OUT.cube", "--size"], 2, "--size needs a value"),
    ("set without =", ["render", "WORK/good.png", "OUT.png", "--set", "novalue"], 2,
     '--set "novalue": expected "NAME=VALUE"'),
    ("pick with neither = nor @", ["render", "WORK/good.png", "OUT.png", "--pick", "grey"], 2,
     "--pick grey: expected grey|white|black=R,G,B or grey|white|black@X,Y,W,H"),
    ("pick of an empty area", ["render", "WORK/good.png", "OUT.png", "--pick", "grey@0,0,0,1"], 2,
     "--pick grey@0,0,0,1: expected grey@X,Y,W,H with whole numbers, W and H at least 1"),
    ("pick area of two numbers", ["render", "WORK/good.png", "OUT.png", "--pick", "grey@a,b"], 2,
     "--pick grey@a,b: expected grey@X,Y,W,H"),
    ("ffmpeg chain asked of render", ["render", "WORK/good.png", "OUT.png", "--ffmpeg", "64x64"], 2,
     "--ffmpeg WxH is an option of look: ovhost look --ffmpeg WxH [look options]"),
    ("ffmpeg chain of an empty frame", ["look", "--ffmpeg", "0x5"], 2,
     "--ffmpeg 0x5: expected the frame size as WIDTHxHEIGHT, each from 1 to 8192"),
    ("ffmpeg chain of one number", ["look", "--ffmpeg", "64"], 2, "--ffmpeg 64: expected the frame size"),
    # ffprobe's name of BT.2020's matrix is not ovhost's; the message names the three.
    ("unknown matrix", ["render", "WORK/good.y4m", "OUT.y4m", "--matrix", "bt2020nc"], 2,
     "--matrix bt2020nc: expected bt601, bt709 or bt2020"),
    ("matrix case", ["render", "WORK/good.y4m", "OUT.y4m", "--matrix", "BT709"], 2, "--matrix BT709: expected"),
    ("range of a render", ["render", "WORK/good.y4m", "OUT.y4m", "--range", "pc"], 2, "--range tv|pc is an option of look"),
    ("unknown range", ["render", "WORK/good.y4m", "OUT.y4m", "--range", "full"], 2, "--range full: expected tv or pc"),
]


@group("bad_command_line")
@pytest.mark.parametrize("args, code, message", cases(BAD_COMMAND_LINE_REFUSALS))
def test_bad_command_line_refused(good_inputs, args, code, message):
    e2e.refused(args, code, message)


# Every way of asking for help prints the one usage text, which lists every registered format.
@group("bad_command_line")
def test_every_form_of_help_prints_the_usage():
    texts = [ovhost_ok(*args).stdout for args in (["--help"], ["-h"], ["help"], ["render", "--help"])]
    check(all(text == texts[0] for text in texts[1:]), "the forms of help print different texts")
    usage = texts[0].decode()
    for code in ("vuya", "Vuya", "VUya", "bgra", "Bgra", "BGra", "argb", "Argb", "ARgb"):
        check(re.search(r"\b%s\b" % code, usage), "the usage does not list the format %s" % code)


@group("bad_command_line")
def test_input_never_overwritten(good_inputs):
    good_png, _ = good_inputs
    """bad input: the output is the input: refused, the input kept"""
    before = open(good_png, "rb").read()
    result = ovhost("render", good_png, good_png, "--set", "Midtones Saturation=150")
    check(result.returncode == 2 and b"never overwrites its input" in result.stderr,
          "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    check(open(good_png, "rb").read() == before, "the input changed")
