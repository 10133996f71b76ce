"""End-to-end tests of looks: look files saved and loaded, the look in the frei0r filter's
terms, and the look baked into 3D LUTs, each checked against the module's own output.

usage: looks_test.py GROUP --ovhost PATH --work DIR
Groups: look_files, bad_looks, frei0r_form, gst_form, luts.
The frei0r_form group runs ffmpeg with the native frei0r filter from FREI0R_PATH, the gst_form
group runs it in GStreamer's gst-launch-1.0 (its frei0r elements, from FREI0R_PATH); the luts
group runs OpenColorIO's ociochecklut (OCIOCHECKLUT, else from PATH) and ffmpeg's lut3d.
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

import math
import os
import shutil
import struct
import subprocess

import pytest

import media
import still_codecs
from end_to_end import check, group, ovhost, ovhost_ok, path, varied_rgb, video_range_y4m

# A look of every kind of change: values typed, a range's pick undone by its reset, two picks
# that stay (one of them beyond the magnitude slider's 100 %), negative and fractional angles.
GRADE = ["--set", "Highlights Hue Angle=30", "--pick", "white=250,240,225", "--reset", "highlights",
         "--pick", "grey=204,128,77", "--pick", "black=0,0,255", "--set", "Shadows Balance Gain=55.5",
         "--set", "Midtones Saturation=133.3", "--set", "Midtones Hue Angle=-17.25",
         "--set", "Highlights Balance Magnitude=12.5"]


def picture():
    name = path("picture.png")
    if not os.path.exists(name):
        media.write_png(name, 48, 32, 3, 8, varied_rgb(48, 32, 3, 8))
    return name


def hashes(*args):
    out = path("hashed.png")
    lines = ovhost_ok("render", picture(), out, "--hash", "--quiet", *args).stdout.decode().split()
    return lines


def write_file(name, data):
    with open(path(name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
    return path(name)


def look_sections(stdout):
    """The three forms that `ovhost look` prints: the .look text, the ffmpeg filter, the melt filter."""
    lines = stdout.decode().splitlines()
    ffmpeg_at = next(i for i, line in enumerate(lines) if line.startswith("# ffmpeg"))
    melt_at = next(i for i, line in enumerate(lines) if line.startswith("# melt"))
    return "\n".join(lines[:ffmpeg_at]) + "\n", lines[ffmpeg_at + 1], lines[melt_at + 1]


# ---------------------------------------------------------------- look files


@group("look_files")
def test_round_trip():
    """look files: --save-look then --look gives the same --hash, with picks and a reset"""
    saved = path("grade.look")
    original = hashes(*GRADE, "--save-look", saved)
    text = open(saved, encoding="utf-8").read()
    check("Balance = " not in text and "Set " not in text, "a pick saved as a colour:\n" + text)
    check("Highlights Hue Angle" not in text, "the reset range kept its values:\n" + text)
    check("Highlights Balance Magnitude = 12.5 %" in text, "a value after the reset is missing:\n" + text)
    check(hashes("--look", saved) == original, "the loaded look renders differently:\n" + text)
    # A look replaces the grade: changes before it do not survive.
    check(hashes("--set", "Shadows Saturation=10", "--look", saved) == original, "an earlier change survived")
    # Saved again from the loaded look, it is the same file.
    again = path("again.look")
    ovhost_ok("render", picture(), path("again.png"), "--quiet", "--look", saved, "--save-look", again)
    check(open(again, encoding="utf-8").read() == text, "saving the loaded look changed it")


@group("look_files")
def test_every_instance():
    """look files: a look loads into every instance of a clip rendered on three jobs"""
    clip = video_range_y4m("clip.y4m", 16, 8, 8, 5)
    saved = path("clip.look")
    ovhost_ok("look", "--quiet", *GRADE, "--save-look", saved)
    reference = ovhost_ok("render", clip, path("r.y4m"), "--hash", "--quiet", "--jobs", "1",
                          *GRADE).stdout.decode()
    loaded = ovhost_ok("render", clip, path("l.y4m"), "--hash", "--quiet", "--jobs", "3",
                       "--look", saved).stdout.decode()
    check(loaded == reference, "%s\n!=\n%s" % (loaded, reference))


@group("look_files")
def test_hand_written():
    """look files: comments, CRLF, a BOM and a colour line read as typed changes and a pick"""
    # Comments, blank lines, CRLF, a byte-order mark, any case, units or none, a colour with a
    # comment after it: the colour line is a pick.
    text = ("\ufeff# my grade \u2014 warm\r\n\r\n"
            "  midtones saturation = 133.3   # a little richer\r\n"
            "Set Grey Balance = #cc804d  # the wall\r\n"
            "Shadows Balance Gain=55.5%\r\n")
    typed = hashes("--set", "Midtones Saturation=133.3", "--pick", "grey=204,128,77",
                   "--set", "Shadows Balance Gain=55.5")
    check(hashes("--look", write_file("hand.look", text)) == typed, "the hand-written look differs")


@group("look_files")
def test_saved_text():
    """look files: only changed values, in parameter order, a pick reported as angle and magnitude"""
    result = ovhost_ok("look", "--set", "Midtones Saturation=140", "--set", "Shadows Balance Angle=60.5",
                       "--set", "Midtones Balance Gain=20", "--pick", "grey=204,128,77")
    look, _, _ = look_sections(result.stdout)
    lines = [line for line in look.splitlines() if not line.startswith("#")]
    # Parameter order, units, defaults left out, the pick as the angle and magnitude it chose.
    check(lines == ["Midtones Balance Magnitude = 49.51767349243164 %", "Midtones Balance Angle = 406.6366 deg",
                    "Midtones Saturation = 140 %", "Shadows Balance Angle = 60.5 deg"], "lines %r" % lines)
    report = result.stderr.decode().splitlines()
    check(report == ["ovhost: --pick grey=204,128,77: Midtones Balance Angle = 406.6366 deg, "
                     "Midtones Balance Magnitude = 49.51767349243164 %"], "pick report %r" % report)


# ---------------------------------------------------------------- bad look files

BAD_LOOKS = [
    # (case, file text, exit code, message part)
    ("unknown name", "Midtones Saturation = 120\nMidtones Saturaton = 120 %\n", 3,
     "bad.look:2: unknown parameter 'Midtones Saturaton'; did you mean 'Midtones Saturation'?"),
    ("not a number", "Midtones Saturation = lots\n", 3, "bad.look:1: Midtones Saturation: 'lots' is not a number"),
    ("wrong unit on an angle", "Midtones Hue Angle = 20 %\n", 3,
     "bad.look:1: Midtones Hue Angle: '20 %' has the unit '%'; angles are in degrees (deg)"),
    ("wrong unit on a slider", "Midtones Saturation = 20 deg\n", 3,
     "bad.look:1: Midtones Saturation: '20 deg' has the unit 'deg'; sliders are in percent (%)"),
    ("outside the slider", "# ok\nMidtones Saturation = 250 %\n", 3,
     "bad.look:2: Midtones Saturation must lie in 0 to 200 %, not 250 %"),
    ("magnitude beyond any pick", "Shadows Balance Magnitude = 190\n", 3,
     "bad.look:1: Shadows Balance Magnitude must lie in 0 to 181.019 %, not 190"),
    ("name given twice", "Midtones Saturation = 120\nShadows Saturation = 90\nmidtones saturation = 130\n", 3,
     "bad.look:3: 'Midtones Saturation' is already set on line 1"),
    ("no equals sign", "Midtones Saturation 120\n", 3, "bad.look:1: expected \"Name = value\""),
    ("no value", "Midtones Saturation =   # later\n", 3, "bad.look:1: Midtones Saturation has no value after the '='"),
    ("bad colour", "Set Grey Balance = #12345\n", 3, "bad.look:1: Set Grey Balance takes a colour #rrggbb"),
    ("a preview", "Preview Tonal Ranges = on\n", 3,
     "bad.look:1: 'Preview Tonal Ranges' is a preview, not part of a look"),
    ("a button", "Reset Midtones = on\n", 3, "bad.look:1: 'Reset Midtones' is a button, not a value"),
    ("not UTF-8", b"Midtones Saturation = 120 # caf\xe9\n", 3, "bad.look: not a look file: not UTF-8 text"),
]


def look_refused(args, code, message):
    result = ovhost(*args)
    lines = result.stderr.decode().splitlines()
    check(result.returncode == code, "exit %d, expected %d: %r" % (result.returncode, code, lines))
    check(len(lines) == 1 and message in lines[0], "stderr %r lacks %r" % (lines, message))
    check(result.stdout == b"", "printed %r" % result.stdout[:200])


@group("bad_looks")
@pytest.mark.parametrize("name, text, code, message", BAD_LOOKS,
                         ids=["bad look: " + name
                              for name, text, code, message in BAD_LOOKS])
def test_bad_look_is_refused(name, text, code, message):
    bad = write_file("bad.look", text)
    out = path("never.png")
    # The good lines before the bad one change nothing: nothing is rendered or saved.
    look_refused(["render", picture(), out, "--look", bad, "--save-look", path("never.look")], code, message)
    check(not os.path.exists(out) and not os.path.exists(path("never.look")), "an output was written")
    look_refused(["look", "--look", bad], code, message)


@group("bad_looks")
def test_refusals_of_commands():
    """bad look: missing file, a look under a preview, a preview or an area pick in `look`"""
    good = write_file("good.look", "Midtones Saturation = 120\n")
    refusals = [
        (["render", picture(), path("never.png"), "--look", path("missing.look")], 3,
         "cannot read the look file '%s'" % path("missing.look")),
        (["render", picture(), path("never.png"), "--preview", "tonal", "--look", good], 2,
         "--look %s: 'Midtones Hue Angle' is disabled while a preview is on" % good),
        (["look", "--preview", "midtones"], 2, "look: 'Midtones/Preview Impact Area' is on"),
        (["look", "--pick", "grey@0,0,4,4"], 2, "look has no input frame to pick from"),
        (["render", picture(), path("never.png"), "--look"], 2, "--look needs a value"),
    ]
    for args, code, message in refusals:
        look_refused(args, code, message)
        check(not os.path.exists(path("never.png")), "an output was written")




# ---------------------------------------------------------------- the frei0r filter in ffmpeg

FREI0R_LOOKS = [
    # (case, look options): each look's ffmpeg filter must give ovhost's bytes.
    ("typed values", ["--set", "Midtones Saturation=133.3", "--set", "Highlights Balance Gain=37.5",
                      "--set", "Shadows Hue Angle=20", "--set", "Midtones Balance Angle=123.456",
                      "--set", "Highlights Balance Magnitude=61.8"]),
    ("picks, one beyond 100 %", ["--pick", "grey=204,128,77", "--pick", "black=0,0,255",
                                 "--set", "Midtones Balance Magnitude=30"]),
    # Negative angles are not on the filter's 0..1 scale: the grade without its one.
    ("the test grade", [a for i, a in enumerate(GRADE) if "-17.25" not in GRADE[min(i + 1, len(GRADE) - 1)] and
                        "-17.25" not in a]),
]


FREI0R_PLUGIN = os.path.join(os.environ.get("FREI0R_PATH", ""), "ovfx_three_way.so")

# ffmpeg's frei0r bridge (5.1) pads rows to 64 bytes; the chain that `look --ffmpeg` prints
# pads the frame to a multiple of 16 pixels around the filter. Without it the bottom rows
# at 854 and 1080 come out unwritten: when a later ffmpeg no longer does that, this says so.
CHAIN_CASES = [(854, True), (1080, True), (1920, False)]


def compare(options, saved=None):
    check(os.path.exists(FREI0R_PLUGIN), "no frei0r filter at %s: build the native preset first" % FREI0R_PLUGIN)
    source = picture()
    ovhost_ok("render", source, path("ovhost.png"), "--quiet", *options)
    if saved:
        # From a saved look the colours of the picks are gone: ovhost finds colours that give them.
        ovhost_ok("look", "--quiet", *options, "--save-look", saved)
        options = ["--look", saved]
    result = ovhost_ok("look", *options)
    check(b"not exact" not in result.stderr, result.stderr.decode())
    _, ffmpeg_filter, _ = look_sections(result.stdout)
    run = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", source, "-vf",
                          "format=bgra,%s,format=rgb24" % ffmpeg_filter, path("ffmpeg.png")],
                         capture_output=True)
    check(run.returncode == 0, "ffmpeg: %s" % run.stderr.decode().strip())
    ours, theirs = media.read_png(path("ovhost.png")), media.read_png(path("ffmpeg.png"))
    check(ours[:4] == theirs[:4], "pictures %r %r" % (ours[:4], theirs[:4]))
    differ = sum(1 for a, b in zip(ours[4], theirs[4]) if a != b)
    check(differ == 0, "%d samples differ with %s" % (differ, ffmpeg_filter))


@group("frei0r_form")
@pytest.mark.parametrize("saved", [None, "frei0r.look"], ids=["typed", "from a saved look"])
@pytest.mark.parametrize("name, options", FREI0R_LOOKS, ids=[name for name, _ in FREI0R_LOOKS])
def test_frei0r_gives_ovhosts_bytes(name, options, saved):
    """frei0r form: the look's ffmpeg filter, from the options or from a saved look, gives
    ovhost's bytes"""
    compare(options, saved=path(saved) if saved else None)


def ffmpeg_chain(width, padded):
    check(os.path.exists(FREI0R_PLUGIN), "no frei0r filter at %s: build the native preset first" % FREI0R_PLUGIN)
    height = 12
    source = path("chain-%d.png" % width)
    media.write_png(source, width, height, 3, 8, varied_rgb(width, height, 3, 8))
    options = ["--set", "Midtones Saturation=150", "--pick", "grey=204,128,77"]
    ovhost_ok("render", source, path("chain-ovhost.png"), "--quiet", *options)
    ours = media.read_png(path("chain-ovhost.png"))
    chain = ovhost_ok("look", "--quiet", "--ffmpeg", "%dx%d" % (width, height), *options).stdout.decode().strip()
    check(("pad=" in chain) == padded and ("crop=%d:%d:0:0" % (width, height) in chain) == padded, chain)

    def through_ffmpeg(filters):
        run = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", source, "-vf",
                              filters + ",format=rgb24", path("chain-ffmpeg.png")], capture_output=True)
        check(run.returncode == 0, "ffmpeg: %s" % run.stderr.decode().strip())
        theirs = media.read_png(path("chain-ffmpeg.png"))
        check(ours[:4] == theirs[:4], "pictures %r %r" % (ours[:4], theirs[:4]))
        return sum(1 for a, b in zip(ours[4], theirs[4]) if a != b)

    differ = through_ffmpeg(chain)
    check(differ == 0, "%d samples differ with the chain %s" % (differ, chain))
    if padded:
        bare = "format=bgra," + next(f for f in chain.split(",") if f.startswith("frei0r="))
        check(through_ffmpeg(bare) != 0, "ffmpeg's frei0r bridge no longer pads rows at width %d: the chain's "
              "pad and crop may be dropped" % width)


@group("frei0r_form")
@pytest.mark.parametrize("width, padded", CHAIN_CASES, ids=[
    "look --ffmpeg %dx12 gives ovhost's bytes in ffmpeg%s" % (width, ", and without its pad the rows go wrong"
                                                              if padded else ", with no pad")
    for width, padded in CHAIN_CASES])
def test_ffmpeg_chain(width, padded):
    ffmpeg_chain(width, padded)


@group("frei0r_form")
def test_melt_names():
    """frei0r form: melt gets the values that are not defaults, by name"""
    _, _, melt = look_sections(ovhost_ok("look", "--set", "Midtones Saturation=150",
                                         "--pick", "grey=204,128,77").stdout)
    check(melt.startswith("frei0r.ovfx_three_way \"Set Grey Balance=#") and
          melt.endswith(" \"Midtones Saturation=0.75\""), melt)


# ---------------------------------------------------------------- the frei0r filter in GStreamer

@group("gst_form")
@pytest.mark.parametrize("name, options", FREI0R_LOOKS, ids=[name for name, _ in FREI0R_LOOKS])
def test_gst_gives_ovhosts_bytes(name, options):
    """gst form: the element that `look --gst` prints gives ovhost's bytes in gst-launch-1.0"""
    check(os.path.exists(FREI0R_PLUGIN), "no frei0r filter at %s: build the native preset first" % FREI0R_PLUGIN)
    source = picture()
    ovhost_ok("render", source, path("ovhost.png"), "--quiet", *options)
    result = ovhost_ok("look", "--gst", *options)
    check(b"not exact" not in result.stderr, result.stderr.decode())
    element = result.stdout.decode().strip()
    check(element.startswith("frei0r-filter-three-way-color-corrector"), element)
    # GStreamer's plug-in registry is its cache of what it found; one per run keeps HOME untouched.
    env = dict(os.environ, GST_REGISTRY=path("gst-registry.bin"))
    run = subprocess.run(["gst-launch-1.0", "-q", "filesrc", "location=" + source, "!", "pngdec", "!",
                          "videoconvert", "!", "video/x-raw,format=BGRA", "!", *element.split(), "!",
                          "videoconvert", "!", "video/x-raw,format=RGB", "!", "pngenc", "!",
                          "filesink", "location=" + path("gst.png")], capture_output=True, env=env)
    check(run.returncode == 0, "gst-launch-1.0: %s" % (run.stderr + run.stdout).decode().strip())
    ours, theirs = media.read_png(path("ovhost.png")), media.read_png(path("gst.png"))
    check(ours[:4] == theirs[:4], "pictures %r %r" % (ours[:4], theirs[:4]))
    differ = sum(1 for a, b in zip(ours[4], theirs[4]) if a != b)
    check(differ == 0, "%d samples differ with %s" % (differ, element))













# ---------------------------------------------------------------- LUTs

def read_cube(name):
    size, rows = None, []
    for line in open(name):
        words = line.split()
        if not words or words[0].startswith("#") or words[0] in ("TITLE", "DOMAIN_MIN", "DOMAIN_MAX"):
            continue
        if words[0] == "LUT_3D_SIZE":
            size = int(words[1])
        else:
            rows.append([float(w) for w in words])
    check(size is not None and len(rows) == size ** 3, "a cube of %r points with %d rows" % (size, len(rows)))
    return size, rows


def ociochecklut():
    given = os.environ.get("OCIOCHECKLUT", "")
    found = given if given and not given.endswith("NOTFOUND") else shutil.which("ociochecklut")
    check(found, "ociochecklut not found: install Debian's opencolorio-tools (scripts/setup.sh does)")
    return found


def psnr_figures(reference, other):
    """Largest and mean difference in 8-bit codes and PSNR, of two pictures' samples (16-bit
    samples rounded to 8 bits first)."""
    def codes(picture):
        return picture[4] if picture[3] == 8 else [(v * 255 + 32767) // 65535 for v in picture[4]]
    a, b = codes(reference), codes(other)
    differences = [abs(x - y) for x, y in zip(a, b)]
    mse = sum(d * d for d in differences) / len(differences)
    return max(differences), sum(differences) / len(differences), \
        10 * math.log10(255.0 * 255.0 / mse) if mse else float("inf")


# The figures that docs/ovhost.md states for the demo look on the demo's test chart, through
# ffmpeg's lut3d in tetrahedral mode on 16-bit samples: (points, largest, mean, PSNR in dB).
LUT_FIGURES = [(33, 10, 0.057, 58.0), (65, 6, 0.015, 64.9)]


@group("luts")
def test_grid_points():
    """luts: ociochecklut reads the .cube and the .clf and gives the module's values at grid points"""
    ovhost_ok("lut", path("grade.cube"), "--size", "18", *GRADE, "--quiet")
    ovhost_ok("lut", path("grade.clf"), "--size", "18", *GRADE, "--quiet")
    size, rows = read_cube(path("grade.cube"))
    # The module's own render of the grid points' colours in a float OpenEXR picture is an
    # independent reading of the same values, bit for bit: each point is the float nearest
    # i/17, and the table's nine digits give each float back.
    points = [(0, 0, 0), (17, 17, 17), (17, 0, 0), (0, 17, 0), (0, 0, 17), (3, 9, 14), (12, 5, 1), (8, 8, 8)]

    def bits(value):
        return struct.unpack("<I", struct.pack("<f", value))[0]

    planes = {c: [bits(point[k] / 17.0) for point in points] for k, c in enumerate("RGB")}
    with open(path("points.exr"), "wb") as f:
        f.write(still_codecs.exr_bytes(len(points), 1, "RGB", still_codecs.EXR_FLOAT, planes))
    ovhost_ok("render", path("points.exr"), path("points-out.exr"), "--quiet", *GRADE)
    rendered = still_codecs.read_exr(path("points-out.exr"))[2]
    for i, (r, g, b) in enumerate(points):
        entry = rows[r + size * g + size * size * b]
        module = [rendered[c][1][i] for c in "RGB"]
        check(module == [bits(v) for v in entry],
              "point %r: table %r, module %r" % ((r, g, b), entry, [hex(v) for v in module]))
        for table in ("grade.cube", "grade.clf"):
            run = subprocess.run([ociochecklut(), path(table), "%.9g" % (r / 17.0), "%.9g" % (g / 17.0),
                                  "%.9g" % (b / 17.0)], capture_output=True)
            check(run.returncode == 0, "%s: %s" % (table, (run.stdout + run.stderr).decode().strip()))
            values = [float(v) for v in run.stdout.split()[:3]]
            check(all(abs(v - e) <= 1e-6 for v, e in zip(values, entry)),
                  "%s at %r: ociochecklut %r, module %r" % (table, (r, g, b), values, entry))


@group("luts")
def test_lut3d_figures():
    """luts: ffmpeg's lut3d with the demo look's LUTs agrees with ovhost as docs/ovhost.md states"""
    folder = path("demo")
    shutil.rmtree(folder, ignore_errors=True)
    ovhost_ok("demo", "--out", folder)
    chart = os.path.join(folder, "chart.png")
    look = os.path.join(folder, "demo.look")
    ovhost_ok("render", chart, path("direct.png"), "--quiet", "--look", look)
    width, height, channels, _, samples = media.read_png(chart)
    media.write_png(path("chart16.png"), width, height, channels, 16, [v * 257 for v in samples])
    direct = media.read_png(path("direct.png"))
    for points, largest, mean, psnr in LUT_FIGURES:
        cube = os.path.join(folder, "demo.cube") if points == 65 else path("demo-%d.cube" % points)
        if points != 65:
            ovhost_ok("lut", cube, "--size", str(points), "--look", look, "--quiet")
        run = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", path("chart16.png"), "-vf",
                              "lut3d=file=%s:interp=tetrahedral" % cube, "-pix_fmt", "rgb48be",
                              path("lut.png")], capture_output=True)
        check(run.returncode == 0, "ffmpeg: %s" % run.stderr.decode().strip())
        got = psnr_figures(direct, media.read_png(path("lut.png")))
        check(got[0] <= largest and got[1] <= mean and got[2] >= psnr,
              "%d points: largest %d, mean %.4f, PSNR %.2f dB; docs/ovhost.md states %d, %.3f, %.1f dB"
              % ((points,) + got + (largest, mean, psnr)))


@group("luts")
def test_refusals():
    """luts: previews, sizes outside 2..129, other formats and area picks are refused"""
    cases = [
        (["lut", path("x.cube"), "--preview", "tonal"], 2,
         "lut: 'Preview Tonal Ranges' is on: a preview is a view of the ranges, not part of a look, "
         "and cannot be baked"),
        (["lut", path("x.cube"), "--size", "130"], 2, "--size 130: expected a whole number of grid points from 2 to 129"),
        (["lut", path("x.cube"), "--size", "1"], 2, "--size 1: expected a whole number of grid points from 2 to 129"),
        (["lut", path("x.3dl")], 2, "cannot tell the LUT format from '%s': name it .cube or .clf" % path("x.3dl")),
        (["lut", path("x.cube"), "--pick", "white@1,1,2,2"], 2, "lut has no input frame to pick from"),
    ]
    for args, code, message in cases:
        result = ovhost(*args)
        lines = result.stderr.decode().splitlines()
        check(result.returncode == code and len(lines) == 1 and message in lines[0],
              "%r: exit %d, %r" % (args, result.returncode, lines))
        check(not os.path.exists(path("x.cube")) and not os.path.exists(path("x.3dl")), "a LUT was written")


# The chain's conversions into and out of the filter's RGBA: the matrix by --matrix or, without
# it, by the frame's height as for untagged video; the range by --range, video without it.
CHAIN_CONVERSIONS = [("854x480", [], "bt601", "tv"), ("1280x720", [], "bt709", "tv"),
                     ("640x360", ["--matrix", "bt2020"], "bt2020", "tv"),
                     ("1920x1080", ["--matrix", "bt601", "--range", "pc"], "bt601", "pc")]


@group("frei0r_form")
@pytest.mark.parametrize("size, options, matrix, video_range", CHAIN_CONVERSIONS, ids=[
    "look --ffmpeg %s %s converts by %s %s" % (size, " ".join(options) or "(no options)", matrix, video_range)
    for size, options, matrix, video_range in CHAIN_CONVERSIONS])
def test_chain_states_its_conversions(size, options, matrix, video_range):
    result = ovhost_ok("look", "--ffmpeg", size, *options)
    chain = result.stdout.decode().strip().split(",")
    check(chain[0].startswith("scale=in_color_matrix=%s:in_range=%s:" % (matrix, video_range)), chain[0])
    check(chain[-1].startswith("scale=out_color_matrix=%s:out_range=%s:" % (matrix, video_range)), chain[-1])
    # The note that the route is 8-bit goes to standard error, which leaves the chain pasteable.
    note = result.stderr.decode()
    check("8-bit RGBA" in note and matrix.upper().replace("BT", "BT.") in note, note)
