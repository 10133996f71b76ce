"""End-to-end tests of ovhost's controls: colours picked, ranges reset and previews switched
as a user does them in a host, the names and values that are refused, and the spellings of
values that are taken: units, colours in hexadecimal, gray for grey. Groups: pick, previews,
bad_values, spellings (conftest.py runs one).
"""

import pytest

import end_to_end as e2e
import media
from end_to_end import (
    alpha_sentinel, cases, check, grey_ramp_png, group, ovhost, ovhost_ok, path, varied_rgb,
    video_range_y4m)


# ---------------------------------------------------------------- colour picks

def mean_rgb(samples, channels, width, box):
    x0, y0, w, h = box
    sums = [0, 0, 0]
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            i = (y * width + x) * channels
            for c in range(3):
                sums[c] += samples[i + c]
    return [s / (w * h) for s in sums]


def chroma_distance(rgb):
    cb, cr = media.bt601_chroma(*rgb)
    return (cb * cb + cr * cr) ** 0.5


def patch_picture(name, patch):
    """40 x 30: a ramp of greys with one 10 x 10 patch of `patch` at (10, 10)."""
    pixels = []
    for y in range(30):
        for x in range(40):
            if 10 <= x < 20 and 10 <= y < 20:
                pixels += list(patch)
            else:
                g = (x * 6 + y) % 256
                pixels += [g, g, g]
    media.write_png(path(name), 40, 30, 3, 8, pixels)
    return path(name)


PICK_NEUTRAL_CASES = [("grey", "128,128,128"), ("white", "255,255,255"), ("black", "0,0,0"),
                 ("grey", "64,64,64"), ("white", "200,200,200")]
PICK_TINTED_CASES = [
    # balance, patch colour, gain parameter
    ("grey", (150, 126, 110), "Midtones Balance Gain"),
    ("grey", (110, 125, 150), "Midtones Balance Gain"),
    ("white", (235, 222, 200), "Highlights Balance Gain"),
    ("black", (30, 40, 52), "Shadows Balance Gain"),
]


@group("pick")
@pytest.mark.parametrize("which, colour", PICK_NEUTRAL_CASES,
                         ids=["pick: a picked neutral %s (%s) leaves every grey as it was" % (which, colour)
                              for which, colour in PICK_NEUTRAL_CASES])
def test_picked_neutral_leaves_every_grey(which, colour):
    ramp = grey_ramp_png("ramp.png")
    ovhost_ok("render", ramp, path("ramp-out.png"), "--pick", "%s=%s" % (which, colour),
              "--set", "Midtones Balance Gain=100", "--set", "Highlights Balance Gain=100",
              "--set", "Shadows Balance Gain=100")
    out = media.read_png(path("ramp-out.png"))[4]
    bad = [g for g in range(256) if out[3 * g:3 * g + 3] != [g, g, g]]
    check(not bad, "greys changed: %r" % bad[:8])


@group("pick")
@pytest.mark.parametrize("which, patch, gain", PICK_TINTED_CASES,
                         ids=["pick: %s picked on a %r patch brings it closer to neutral" % (which, patch)
                              for which, patch, gain in PICK_TINTED_CASES])
def test_pick_on_a_patch_brings_it_closer_to_neutral(which, patch, gain):
    source = patch_picture("patch.png", patch)
    box = (10, 10, 10, 10)
    ovhost_ok("render", source, path("picked.png"), "--pick", "%s@10,10,10,10" % which,
              "--set", gain + "=100", "--hash")
    out = media.read_png(path("picked.png"))
    before = chroma_distance(patch)
    after = chroma_distance(mean_rgb(out[4], 3, 40, box))
    check(after < before * 0.9, "patch chroma %.2f -> %.2f" % (before, after))
    # The area pick is the mean colour of the area: the same as picking that colour.
    ovhost_ok("render", source, path("typed.png"), "--pick", "%s=%d,%d,%d" % ((which,) + patch),
              "--set", gain + "=100")
    check(media.read_png(path("typed.png"))[4] == out[4], "area pick and colour pick differ")


@group("pick")
def test_y4m_area_pick():
    """pick: grey picked on a Y4M frame neutralises every frame of the clip"""
    # A warm mid grey in 8-bit video range: Y 126, Cb 112, Cr 140.
    width, height = 16, 8
    frame = ([126] * (width * height), [112] * (width * height), [140] * (width * height))
    media.write_y4m(path("warm.y4m"), width, height, 8, [frame, frame])
    ovhost_ok("render", path("warm.y4m"), path("warm-out.y4m"), "--pick", "grey@0,0,16,8",
              "--set", "Midtones Balance Gain=100")
    _, frames = media.read_y4m(path("warm-out.y4m"))
    for f in frames:
        u, v = sum(f[1]) / len(f[1]) - 128, sum(f[2]) / len(f[2]) - 128
        check((u * u + v * v) ** 0.5 < (16 ** 2 + 12 ** 2) ** 0.5 * 0.9, "chroma %.2f, %.2f" % (u, v))


@group("pick")
def test_reset_undoes_pick():
    """pick: --reset midtones after a pick gives the unchanged picture"""
    source = patch_picture("patch.png", (150, 126, 110))
    ovhost_ok("render", source, path("reset.png"), "--pick", "grey@10,10,10,10",
              "--set", "Midtones Saturation=160", "--reset", "midtones")
    check(media.read_png(path("reset.png"))[4] == media.read_png(source)[4], "reset left a change")


# ---------------------------------------------------------------- previews

MID_GREY = 128  # the tonal preview's midtone level, 0.5 in 8 bits


PREVIEWS_IMPACT_CASES = [
    ("highlights", lambda g: g >= 187),
    ("midtones", lambda g: 69 < g < 187),
    ("shadows", lambda g: g <= 69),
]


@group("previews")
def test_tonal():
    """previews: tonal shows black, grey and white by range, ramps between, alpha kept"""
    ramp = grey_ramp_png("ramp-a.png", alpha=True)
    ovhost_ok("render", ramp, path("tonal.png"), "--preview", "tonal")
    out = media.read_png(path("tonal.png"))[4]
    previous = -1
    for g in range(256):
        r, gg, b, a = out[4 * g:4 * g + 4]
        check(r == gg == b, "grey %d gives a colour %r" % (g, (r, gg, b)))
        check(a == alpha_sentinel(g), "grey %d: alpha %d -> %d" % (g, alpha_sentinel(g), a))
        check(r >= previous, "levels fall at grey %d" % g)
        previous = r
        if g <= 64:
            check(r == 0, "shadow %d shows %d" % (g, r))
        elif 74 <= g <= 182:
            check(r == MID_GREY, "midtone %d shows %d" % (g, r))
        elif g >= 192:
            check(r == 255, "highlight %d shows %d" % (g, r))
        elif g < 74:
            check(0 < r < MID_GREY, "shadow transition %d shows %d" % (g, r))
        else:
            check(MID_GREY < r < 255, "highlight transition %d shows %d" % (g, r))


@group("previews")
@pytest.mark.parametrize("name, inside", PREVIEWS_IMPACT_CASES,
                         ids=["previews: impact area %s shows only white inside it and black outside" % name
                              for name, inside in PREVIEWS_IMPACT_CASES])
def test_impact_area_shows_white_inside_black_outside(name, inside):
    ramp = grey_ramp_png("ramp-a.png", alpha=True)
    ovhost_ok("render", ramp, path("impact.png"), "--preview", name)
    out = media.read_png(path("impact.png"))[4]
    for g in range(256):
        r, gg, b, a = out[4 * g:4 * g + 4]
        expected = 255 if inside(g) else 0
        check((r, gg, b) == (expected,) * 3, "grey %d shows %r, expected %d" % (g, (r, gg, b), expected))
        check(a == alpha_sentinel(g), "grey %d: alpha changed" % g)


@group("previews")
def test_colours_are_neutral():
    """previews: coloured pixels show as neutral levels in every preview"""
    media.write_png(path("colours.png"), 23, 17, 3, 8, varied_rgb(23, 17, 3, 8))
    for preview in ("tonal", "highlights", "midtones", "shadows"):
        ovhost_ok("render", path("colours.png"), path("c-out.png"), "--preview", preview)
        out = media.read_png(path("c-out.png"))[4]
        values = set(out)
        neutral = all(out[i] == out[i + 1] == out[i + 2] for i in range(0, len(out), 3))
        check(neutral, "%s: a pixel keeps colour" % preview)
        if preview != "tonal":
            check(values <= {0, 255}, "%s: values %r" % (preview, sorted(values)[:8]))


@group("previews")
def test_y4m_impact():
    """previews: impact preview of a Y4M clip is video black and white with neutral chroma"""
    video_range_y4m("v.y4m", 19, 11, 8, 2)
    ovhost_ok("render", path("v.y4m"), path("v-out.y4m"), "--preview", "midtones")
    _, frames = media.read_y4m(path("v-out.y4m"))
    for y_plane, u_plane, v_plane in frames:
        check(set(y_plane) <= {16, 235}, "luma %r" % sorted(set(y_plane))[:8])
        check(set(u_plane) == {128} and set(v_plane) == {128}, "chroma not neutral")


@group("previews")
def test_switching_another_preview_is_refused():
    """previews: a second preview is refused while one is on, as the host disables it"""
    ramp = grey_ramp_png("ramp.png")
    result = ovhost("render", ramp, path("two.png"), "--preview", "tonal", "--preview", "shadows")
    check(result.returncode == 2 and b"disabled while a preview is on" in result.stderr,
          "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))


# ---------------------------------------------------------------- bad values

BAD_VALUES_REFUSALS = [
    # name, arguments (OUT is the output path), exit code, message part
    ("unknown parameter, closest suggested", ["render", "WORK/good.png", "OUT.png", "--set", "Midtone Saturation=150"],
     2, "unknown parameter 'Midtone Saturation'; did you mean 'Midtones Saturation'?"),
    ("unknown parameter, case and typo", ["render", "WORK/good.png", "OUT.png", "--set", "shadows hue angel=5"],
     2, "did you mean 'Shadows Hue Angle'?"),
    ("ambiguous parameter name", ["render", "WORK/good.png", "OUT.png", "--set", "Preview Impact Area=on"], 2,
     "'Midtones/Preview Impact Area', 'Highlights/Preview Impact Area', 'Shadows/Preview Impact Area'"),
    ("value not a number", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=abc"], 2,
     "'abc' is not a number"),
    ("value nan", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=nan"], 2,
     "'nan' is not a number"),
    ("angle not a number", ["render", "WORK/good.png", "OUT.png", "--set", "Shadows Hue Angle=20dg"], 2,
     "'20dg' is not a number of degrees"),
    ("saturation above its range", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=250"], 2,
     "Midtones Saturation must lie in its valid range 0 to 200"),
    ("gain below its range", ["render", "WORK/good.png", "OUT.png", "--set", "Shadows Balance Gain=0.5"], 2,
     "Shadows Balance Gain must lie in its valid range 1 to 100"),
    ("magnitude below its range", ["render", "WORK/good.png", "OUT.png", "--set", "Highlights Balance Magnitude=-1"],
     2, "valid range 0 to 100"),
    ("pick colour out of 0..255", ["render", "WORK/good.png", "OUT.png", "--pick", "grey=256,0,0"], 2,
     "expected grey=R,G,B with whole numbers from 0 to 255"),
    ("pick area outside the frame", ["render", "WORK/good.png", "OUT.png", "--pick", "grey@20,10,8,8"], 2,
     "the area does not lie inside the 23x17 input frame"),
    ("control disabled by a preview", ["render", "WORK/good.png", "OUT.png", "--preview", "tonal",
                                       "--set", "Midtones Saturation=120"], 2,
     "'Midtones Saturation' is disabled while a preview is on"),
]


@group("bad_values")
@pytest.mark.parametrize("args, code, message", cases(BAD_VALUES_REFUSALS))
def test_bad_values_refused(good_inputs, args, code, message):
    e2e.refused(args, code, message)


# ---------------------------------------------------------------- spellings of values

# Each spelling must give the very picture that the plain spelling gives; the plain one must
# change the picture, so that a spelling that is parsed and then dropped cannot pass.
SPELLINGS_GAIN = ["--set", "Midtones Balance Gain=100"]
SPELLINGS_ACCEPTED = [
    # name, the arguments as spelled, the same in the plain spelling
    ("a percent sign", ["--set", "Midtones Saturation=150%"], ["--set", "Midtones Saturation=150"]),
    ("a percent sign after a space", ["--set", "Midtones Saturation=150 %"], ["--set", "Midtones Saturation=150"]),
    ("a slider as params prints it, with a percent sign",
     ["--pick", "grey=150,126,110", "--set", "Midtones Balance Gain=62.50%"],
     ["--pick", "grey=150,126,110", "--set", "Midtones Balance Gain=62.5"]),
    ("deg", ["--set", "Midtones Hue Angle=-20deg"], ["--set", "Midtones Hue Angle=-20"]),
    ("DEG in capitals", ["--set", "Midtones Hue Angle=-20DEG"], ["--set", "Midtones Hue Angle=-20"]),
    ("an angle as params prints it", ["--set", "Midtones Hue Angle=45.50 deg"], ["--set", "Midtones Hue Angle=45.5"]),
    ("the degree sign", ["--set", "Midtones Hue Angle=45\u00b0"], ["--set", "Midtones Hue Angle=45"]),
    ("the degree sign after a space", ["--set", "Midtones Hue Angle=45 \u00b0"], ["--set", "Midtones Hue Angle=45"]),
    ("--pick gray", ["--pick", "gray=150,126,110"] + SPELLINGS_GAIN, ["--pick", "grey=150,126,110"] + SPELLINGS_GAIN),
    ("--pick GRAY on an area", ["--pick", "GRAY@10,10,10,10"] + SPELLINGS_GAIN, ["--pick", "grey@10,10,10,10"] + SPELLINGS_GAIN),
    ("--pick #rrggbb", ["--pick", "grey=#967e6e"] + SPELLINGS_GAIN, ["--pick", "grey=150,126,110"] + SPELLINGS_GAIN),
    ("--pick #RRGGBB in capitals", ["--pick", "grey=#967E6E"] + SPELLINGS_GAIN, ["--pick", "grey=150,126,110"] + SPELLINGS_GAIN),
    # 0x7efe = 32510 is 126.498 x 257, 0x7eff = 32511 is 126.502 x 257
    ("--pick #rrrrggggbbbb, rounded down", ["--pick", "grey=#96967efe6e6e"] + SPELLINGS_GAIN,
     ["--pick", "grey=150,126,110"] + SPELLINGS_GAIN),
    ("--pick #rrrrggggbbbb, rounded up", ["--pick", "grey=#96967eff6e6e"] + SPELLINGS_GAIN,
     ["--pick", "grey=150,127,110"] + SPELLINGS_GAIN),
    ("a colour parameter as #rrggbb", ["--set", "Set Grey Balance=#967e6e"] + SPELLINGS_GAIN,
     ["--set", "Set Grey Balance=150,126,110"] + SPELLINGS_GAIN),
    ("a colour parameter as #rrrrggggbbbb", ["--set", "Set Grey Balance=#96967eff6e6e"] + SPELLINGS_GAIN,
     ["--set", "Set Grey Balance=150,127,110"] + SPELLINGS_GAIN),
    ("gray in a parameter name", ["--set", "Set Gray Balance=150,126,110"] + SPELLINGS_GAIN,
     ["--set", "Set Grey Balance=150,126,110"] + SPELLINGS_GAIN),
]
SPELLINGS_COLOURS = "R,G,B with whole numbers from 0 to 255, #rrggbb or #rrrrggggbbbb"
SPELLINGS_REFUSALS = [
    # name, arguments (OUT is the output path), exit code, message part
    ("a percent sign on an angle", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Hue Angle=45%"], 2,
     "Midtones Hue Angle takes degrees, not percent: '45%'"),
    ("deg on a slider", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=150deg"], 2,
     "Midtones Saturation takes percent, not degrees: '150deg'"),
    ("the degree sign on a slider", ["render", "WORK/good.png", "OUT.png", "--set", "Shadows Balance Gain=50\u00b0"], 2,
     "Shadows Balance Gain takes percent, not degrees: '50\u00b0'"),
    ("two percent signs", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=150%%"], 2,
     "'150%%' is not a number"),
    ("a unit alone", ["render", "WORK/good.png", "OUT.png", "--set", "Shadows Hue Angle=deg"], 2,
     "'deg' is not a number of degrees"),
    ("a unit before the number", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=%150"], 2,
     "'%150' is not a number"),
    ("a percentage outside the range", ["render", "WORK/good.png", "OUT.png", "--set", "Midtones Saturation=250%"], 2,
     "Midtones Saturation must lie in its valid range 0 to 200"),
    ("a percent sign on a check box", ["render", "WORK/good.png", "OUT.png", "--set", "Preview Tonal Ranges=1%"], 2,
     "Preview Tonal Ranges is a check box: on or off, not '1%'"),
    ("--pick #rgb", ["render", "WORK/good.png", "OUT.png", "--pick", "grey=#abc"], 2, "expected grey=" + SPELLINGS_COLOURS),
    ("--pick five hex digits", ["render", "WORK/good.png", "OUT.png", "--pick", "grey=#12345"], 2,
     "expected grey=" + SPELLINGS_COLOURS),
    ("--pick eight hex digits", ["render", "WORK/good.png", "OUT.png", "--pick", "white=#12345678"], 2,
     "expected white=" + SPELLINGS_COLOURS),
    ("--pick a non-hex digit", ["render", "WORK/good.png", "OUT.png", "--pick", "grey=#gg0000"], 2,
     "expected grey=" + SPELLINGS_COLOURS),
    ("--pick hex without #", ["render", "WORK/good.png", "OUT.png", "--pick", "grey=967e6e"], 2,
     "expected grey=" + SPELLINGS_COLOURS),
    ("--pick a percentage", ["render", "WORK/good.png", "OUT.png", "--pick", "gray=50%,0,0"], 2,
     "expected grey=" + SPELLINGS_COLOURS),
    ("--pick a misspelt grey", ["render", "WORK/good.png", "OUT.png", "--pick", "grai=1,2,3"], 2,
     "'grai' is not one of grey|white|black"),
    ("a colour parameter with seven hex digits", ["render", "WORK/good.png", "OUT.png",
                                                  "--set", "Set Grey Balance=#1234567"], 2,
     "Set Grey Balance takes " + SPELLINGS_COLOURS),
]


@pytest.fixture(scope="module")
def spelling_source(work):
    """The picture that every spelling renders, and its render with neutral settings."""
    source = patch_picture("spell.png", (150, 126, 110))
    ovhost_ok("render", source, path("spell-neutral.png"))
    return source, media.read_png(path("spell-neutral.png"))[4]


@group("spellings")
@pytest.mark.parametrize("name, spelled, plain", SPELLINGS_ACCEPTED,
                         ids=["spellings: %s is taken as %s" % (name, " ".join(plain))
                              for name, spelled, plain in SPELLINGS_ACCEPTED])
def test_spelling_is_taken_as_the_plain_one(spelling_source, name, spelled, plain):
    source, neutral = spelling_source
    ovhost_ok("render", source, path("spell-plain.png"), *plain)
    ovhost_ok("render", source, path("spell-spelled.png"), *spelled)
    expected = media.read_png(path("spell-plain.png"))[4]
    check(expected != neutral, "the plain spelling changed nothing")
    check(media.read_png(path("spell-spelled.png"))[4] == expected, "the pictures differ")


@group("spellings")
@pytest.mark.parametrize("args, code, message", cases(SPELLINGS_REFUSALS))
def test_spellings_refused(good_inputs, args, code, message):
    e2e.refused(args, code, message)


FRACTION_WARNINGS = [
    # (case, changes, the warning on standard error or None): the value is kept as typed.
    ("typed", ["--set", "Midtones Saturation=1.5"], '--set "Midtones Saturation=1.5": 1.5 is 1.5 %; did you mean 150 %?'),
    ("with its unit", ["--set", "Midtones Saturation=1.5%"], None),
    ("in a look file", ["--look", "WORK/fraction.look"],
     "WORK/fraction.look:1: Midtones Saturation: 1.5 is 1.5 %; did you mean 150 %?"),
]


@group("spellings")
@pytest.mark.parametrize("name, changes, warning", FRACTION_WARNINGS, ids=[c[0] for c in FRACTION_WARNINGS])
def test_fraction_for_a_percentage_is_kept_with_a_warning(spelling_source, name, changes, warning):
    """spellings: a percentage typed as a fraction is taken as typed, with a warning on standard
    error that --quiet leaves out"""
    source, _ = spelling_source
    with open(path("fraction.look"), "w") as f:
        f.write("Midtones Saturation = 1.5\n")
    changes = [a.replace("WORK/", path("")) for a in changes]
    ovhost_ok("render", source, path("fraction-expected.png"), "--quiet", "--set", "Midtones Saturation=1.5 %")
    shown = ovhost_ok("render", source, path("fraction.png"), *changes).stderr.decode()
    warned = [line for line in shown.splitlines() if "did you mean" in line]
    check(warned == ([] if warning is None else ["ovhost: " + warning.replace("WORK/", path(""))]), shown)
    check(media.read_png(path("fraction.png"))[4] == media.read_png(path("fraction-expected.png"))[4],
          "the value typed is not the one kept")
    quiet = ovhost_ok("look", "--quiet", *changes).stderr.decode()
    check("did you mean" not in quiet, "--quiet still warns: " + quiet)
