#!/usr/bin/python3
"""End-to-end tests of the built ovhost: it loads the real module through `main`, and every
case here runs the program as a user does and checks the files it leaves.

usage: ovhost_end_to_end.py GROUP --ovhost PATH --work DIR
Groups: identity, ffmpeg, pick, previews, bad_input, reports, jobs. Each case that fails is named
in the output; the last line reads "N passed, M failed".
"""

import argparse
import json
import os
import pty
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402

OVHOST = None
WORK = None
RESULTS = {"passed": 0, "failed": 0}


class CaseFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def run_case(name, body):
    try:
        body()
    except CaseFailure as failure:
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


# ---------------------------------------------------------------- identity

def group_identity():
    png_cases = [
        # name, channels, depth
        ("png 8-bit RGB", 3, 8),
        ("png 8-bit RGBA, alpha sentinels", 4, 8),
        ("png 16-bit RGB", 3, 16),
        ("png 16-bit RGBA, alpha sentinels", 4, 16),
    ]
    for name, channels, depth in png_cases:
        def body(channels=channels, depth=depth):
            pixels = varied_rgb(23, 17, channels, depth)
            media.write_png(path("in.png"), 23, 17, channels, depth, pixels)
            ovhost_ok("render", path("in.png"), path("out.png"))
            w, h, out_channels, out_depth, out = media.read_png(path("out.png"))
            check((w, h, out_channels, out_depth) == (23, 17, channels, depth),
                  "layout %r" % ((w, h, out_channels, out_depth),))
            diffs = [i for i, (a, b) in enumerate(zip(pixels, out)) if a != b]
            check(not diffs, "%d samples differ, first at %d: %d -> %d" % (
                len(diffs), diffs[0], pixels[diffs[0]], out[diffs[0]]) if diffs else "")
        run_case("identity: " + name, body)

    def grey_png():
        pixels = [(i * 7) % 256 for i in range(16 * 9)]
        media.write_png(path("grey.png"), 16, 9, 1, 8, pixels)
        ovhost_ok("render", path("grey.png"), path("grey-out.png"))
        _, _, channels, _, out = media.read_png(path("grey-out.png"))
        check(channels == 3, "grey is written as RGB, got %d channels" % channels)
        check(out == [v for v in pixels for _ in range(3)], "greys changed")
    run_case("identity: png 8-bit grey comes back as the same greys in RGB", grey_png)

    y4m_cases = [
        # name, depth, width, height, frames, through a pipe; a frame read from a file is read in
        # bands of rows by the thread that renders it, 2048-sample rows in bands of 32 (8 bits)
        # or 16 (16 bits) rows, so 70 rows end in a short band
        ("y4m 8-bit, 3 frames", 8, 19, 11, 3, False),
        ("y4m 16-bit, 3 frames", 16, 19, 11, 3, False),
        ("y4m 8-bit, frames of several bands", 8, 2048, 70, 2, False),
        ("y4m 16-bit, frames of several bands", 16, 2048, 70, 2, False),
        ("y4m 16-bit, frames of several bands, through pipes", 16, 2048, 70, 2, True),
    ]
    for name, depth, width, height, frames, piped in y4m_cases:
        def body(depth=depth, width=width, height=height, frames=frames, piped=piped):
            source = video_range_y4m("in.y4m", width, height, depth, frames)
            data = open(source, "rb").read()
            if piped:
                result = ovhost("render", "-", "-", "--jobs", "2", stdin=data)
                check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
                check(result.stdout == data, "the output differs")
            else:
                ovhost_ok("render", source, path("out.y4m"), "--jobs", "2")
                check(data == open(path("out.y4m"), "rb").read(), "files differ")
        run_case("identity: " + name + " is byte for byte the same file", body)

    def y4m_below_black():
        # The renderer raises negative luma to 0 by design: luma codes under video black
        # become black; chroma is kept.
        planes = ([0, 10, 15, 16, 17], [128, 60, 200, 16, 240], [128, 70, 190, 240, 16])
        media.write_y4m(path("low.y4m"), 5, 1, 8, [planes])
        ovhost_ok("render", path("low.y4m"), path("low-out.y4m"))
        _, frames = media.read_y4m(path("low-out.y4m"))
        check(frames[0][0] == [16, 16, 16, 16, 17], "luma %r" % frames[0][0])
        check(frames[0][1:] == planes[1:], "chroma %r" % (frames[0][1:],))
    run_case("identity: y4m luma below video black becomes black (by design)", y4m_below_black)

    # Through another registered format; exact where that format holds every input code.
    format_cases = [
        ("png 8-bit through VUya", "png", "VUya"), ("png 8-bit through BGra", "png", "BGra"),
        ("png 8-bit through Argb", "png", "Argb"), ("png 8-bit through argb", "png", "argb"),
        ("y4m 8-bit through VUya", "y4m", "VUya"), ("y4m 8-bit through Vuya", "y4m", "Vuya"),
        ("y4m 8-bit through BGra", "y4m", "BGra"),
    ]
    for name, kind, code in format_cases:
        def body(kind=kind, code=code):
            if kind == "png":
                media.write_png(path("f.png"), 23, 17, 4, 8, varied_rgb(23, 17, 4, 8))
            else:
                video_range_y4m("f.y4m", 19, 11, 8, 2)
            source, target = path("f." + kind), path("f-out." + kind)
            result = ovhost_ok("render", source, target, "--format", code)
            check(('"%s"' % code) in result.stderr.decode(), "summary does not name the format")
            if kind == "png":
                check(media.read_png(source)[4] == media.read_png(target)[4], "pixels differ")
            else:
                check(open(source, "rb").read() == open(target, "rb").read(), "files differ")
        run_case("identity: " + name, body)


# ---------------------------------------------------------------- ffmpeg

def group_ffmpeg():
    # ffmpeg writes 16-bit Y4M only with -strict -1, as "C444p16".
    cases = [("yuv444p", "C444"), ("yuv444p16le", "C444p16")]
    for pix_fmt, tag in cases:
        def pipeline(pix_fmt=pix_fmt):
            command = ("set -o pipefail; ffmpeg -v error -f lavfi -i testsrc2=size=64x48:rate=5 -frames:v 5 "
                       "-pix_fmt %s -strict -1 -f yuv4mpegpipe - | '%s' render - - --set 'Midtones Saturation=150' "
                       "--set 'Shadows Hue Angle=-20' | ffprobe -v error -count_frames -select_streams v:0 "
                       "-show_entries stream=width,height,nb_read_frames,pix_fmt -of csv=p=0 -"
                       % (pix_fmt, OVHOST))
            result = shell(command)
            check(result.returncode == 0, "pipeline failed: %s" % result.stderr.decode().strip())
            fields = result.stdout.decode().strip().split(",")
            check(fields == ["64", "48", pix_fmt, "5"], "ffprobe reads %r" % fields)
        run_case("ffmpeg: %s clip through ovhost on pipes keeps 5 frames of 64x48" % pix_fmt, pipeline)

        def files(pix_fmt=pix_fmt, tag=tag):
            clip, out = path("clip.y4m"), path("clip-out.y4m")
            made = shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=64x48:rate=5 -frames:v 5 -pix_fmt %s "
                         "-strict -1 -f yuv4mpegpipe '%s'" % (pix_fmt, clip))
            check(made.returncode == 0, made.stderr.decode())
            ovhost_ok("render", clip, out, "--set", "Highlights Saturation=40")
            fields, frames = media.read_y4m(out)
            check(tag in fields and len(frames) == 5, "header %r, %d frames" % (fields, len(frames)))
            probe = shell("ffprobe -v error -count_frames -show_entries stream=width,height,nb_read_frames "
                          "-of csv=p=0 '%s'" % out)
            check(probe.stdout.decode().strip() == "64,48,5", "ffprobe reads %r" % probe.stdout.decode())
            check(open(clip, "rb").read() != open(out, "rb").read(), "the setting changed nothing")
        run_case("ffmpeg: %s clip file in and out, read back by ffprobe" % pix_fmt, files)

    def png_to_y4m():
        media.write_png(path("p.png"), 20, 10, 3, 8, varied_rgb(20, 10, 3, 8))
        ovhost_ok("render", path("p.png"), path("p.y4m"))
        probe = shell("ffprobe -v error -count_frames -show_entries stream=width,height,pix_fmt,nb_read_frames "
                      "-of csv=p=0 '%s'" % path("p.y4m"))
        check(probe.stdout.decode().strip() == "20,10,yuv444p,1", "ffprobe reads %r" % probe.stdout.decode())
    run_case("ffmpeg: a PNG rendered to Y4M is a clip that ffprobe reads", png_to_y4m)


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


def group_pick():
    neutral_cases = [("grey", "128,128,128"), ("white", "255,255,255"), ("black", "0,0,0"),
                     ("grey", "64,64,64"), ("white", "200,200,200")]
    for which, colour in neutral_cases:
        def body(which=which, colour=colour):
            ramp = grey_ramp_png("ramp.png")
            ovhost_ok("render", ramp, path("ramp-out.png"), "--pick", "%s=%s" % (which, colour),
                      "--set", "Midtones Balance Gain=100", "--set", "Highlights Balance Gain=100",
                      "--set", "Shadows Balance Gain=100")
            out = media.read_png(path("ramp-out.png"))[4]
            bad = [g for g in range(256) if out[3 * g:3 * g + 3] != [g, g, g]]
            check(not bad, "greys changed: %r" % bad[:8])
        run_case("pick: a picked neutral %s (%s) leaves every grey as it was" % (which, colour), body)

    tinted_cases = [
        # balance, patch colour, gain parameter
        ("grey", (150, 126, 110), "Midtones Balance Gain"),
        ("grey", (110, 125, 150), "Midtones Balance Gain"),
        ("white", (235, 222, 200), "Highlights Balance Gain"),
        ("black", (30, 40, 52), "Shadows Balance Gain"),
    ]
    for which, patch, gain in tinted_cases:
        def body(which=which, patch=patch, gain=gain):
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
        run_case("pick: %s picked on a %r patch brings it closer to neutral" % (which, patch), body)

    def y4m_area_pick():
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
    run_case("pick: grey picked on a Y4M frame neutralises every frame of the clip", y4m_area_pick)

    def reset_undoes_pick():
        source = patch_picture("patch.png", (150, 126, 110))
        ovhost_ok("render", source, path("reset.png"), "--pick", "grey@10,10,10,10",
                  "--set", "Midtones Saturation=160", "--reset", "midtones")
        check(media.read_png(path("reset.png"))[4] == media.read_png(source)[4], "reset left a change")
    run_case("pick: --reset midtones after a pick gives the unchanged picture", reset_undoes_pick)


# ---------------------------------------------------------------- previews

MID_GREY = 128  # the tonal preview's midtone level, 0.5 in 8 bits


def group_previews():
    def tonal():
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
    run_case("previews: tonal shows black, grey and white by range, ramps between, alpha kept", tonal)

    impact_cases = [
        ("highlights", lambda g: g >= 187),
        ("midtones", lambda g: 69 < g < 187),
        ("shadows", lambda g: g <= 69),
    ]
    for name, inside in impact_cases:
        def body(name=name, inside=inside):
            ramp = grey_ramp_png("ramp-a.png", alpha=True)
            ovhost_ok("render", ramp, path("impact.png"), "--preview", name)
            out = media.read_png(path("impact.png"))[4]
            for g in range(256):
                r, gg, b, a = out[4 * g:4 * g + 4]
                expected = 255 if inside(g) else 0
                check((r, gg, b) == (expected,) * 3, "grey %d shows %r, expected %d" % (g, (r, gg, b), expected))
                check(a == alpha_sentinel(g), "grey %d: alpha changed" % g)
        run_case("previews: impact area %s shows only white inside it and black outside" % name, body)

    def colours_are_neutral():
        media.write_png(path("colours.png"), 23, 17, 3, 8, varied_rgb(23, 17, 3, 8))
        for preview in ("tonal", "highlights", "midtones", "shadows"):
            ovhost_ok("render", path("colours.png"), path("c-out.png"), "--preview", preview)
            out = media.read_png(path("c-out.png"))[4]
            values = set(out)
            neutral = all(out[i] == out[i + 1] == out[i + 2] for i in range(0, len(out), 3))
            check(neutral, "%s: a pixel keeps colour" % preview)
            if preview != "tonal":
                check(values <= {0, 255}, "%s: values %r" % (preview, sorted(values)[:8]))
    run_case("previews: coloured pixels show as neutral levels in every preview", colours_are_neutral)

    def y4m_impact():
        video_range_y4m("v.y4m", 19, 11, 8, 2)
        ovhost_ok("render", path("v.y4m"), path("v-out.y4m"), "--preview", "midtones")
        _, frames = media.read_y4m(path("v-out.y4m"))
        for y_plane, u_plane, v_plane in frames:
            check(set(y_plane) <= {16, 235}, "luma %r" % sorted(set(y_plane))[:8])
            check(set(u_plane) == {128} and set(v_plane) == {128}, "chroma not neutral")
    run_case("previews: impact preview of a Y4M clip is video black and white with neutral chroma", y4m_impact)

    def switching_another_preview_is_refused():
        ramp = grey_ramp_png("ramp.png")
        result = ovhost("render", ramp, path("two.png"), "--preview", "tonal", "--preview", "shadows")
        check(result.returncode == 2 and b"disabled while a preview is on" in result.stderr,
              "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    run_case("previews: a second preview is refused while one is on, as the host disables it",
             switching_another_preview_is_refused)


# ---------------------------------------------------------------- bad input

def truncated(source, name, keep):
    data = open(source, "rb").read()
    open(path(name), "wb").write(data[:keep(len(data))])
    return path(name)


def group_bad_input():
    good_png = path("good.png")
    media.write_png(good_png, 23, 17, 3, 8, varied_rgb(23, 17, 3, 8))
    good_y4m = video_range_y4m("good.y4m", 8, 4, 8, 3)
    png_data = open(good_png, "rb").read()
    idat = png_data.index(b"IDAT")
    open(path("crc.png"), "wb").write(png_data[:idat + 6] + bytes([png_data[idat + 6] ^ 0xFF]) + png_data[idat + 7:])
    open(path("text.png"), "wb").write(b"this is not a picture\n")
    open(path("empty.png"), "wb").write(b"")
    y4m_data = open(good_y4m, "rb").read()
    open(path("badframe.y4m"), "wb").write(y4m_data.replace(b"FRAME", b"FRAMX", 2))
    open(path("noc.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1\nFRAME\n" + bytes(8 * 4 * 3 // 2))
    open(path("p10.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1 C444p10\nFRAME\n" + bytes(8 * 4 * 6))
    open(path("huge.y4m"), "wb").write(b"YUV4MPEG2 W9000 H16 F25:1 C444\nFRAME\n" + bytes(64))
    open(path("nowidth.y4m"), "wb").write(b"YUV4MPEG2 H16 F25:1 C444\nFRAME\n" + bytes(64))
    open(path("noframes.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1 C444\n")
    open(path("huge.png"), "wb").write(media.png_bytes(1, 1, 3, 8, [0, 0, 0], ihdr_size=(8193, 4)))
    shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=32x16:rate=5 -frames:v 2 -pix_fmt yuv420p "
          "-f yuv4mpegpipe '%s'" % path("c420.y4m"))
    shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=32x16:rate=5 -frames:v 2 -pix_fmt yuv422p "
          "-f yuv4mpegpipe '%s'" % path("c422.y4m"))
    os.makedirs(path("folder.png"), exist_ok=True)
    truncated(good_png, "truncated.png", lambda n: n // 2)
    truncated(good_png, "header-only.png", lambda n: 20)
    truncated(good_y4m, "truncated.y4m", lambda n: n - 10)
    truncated(good_y4m, "cut-header.y4m", lambda n: 20)

    supported = "only 4:4:4 in 8 bits (C444) or 16 bits (C444p16) is supported"
    cases = [
        # name, arguments (OUT is the output path), exit code, message part
        ("missing input file", ["render", path("missing.png"), "OUT.png"], 3,
         "cannot open '%s': No such file or directory" % path("missing.png")),
        ("input is a folder", ["render", path("folder.png"), "OUT.png"], 3, "it is a folder"),
        ("empty file", ["render", path("empty.png"), "OUT.png"], 3, "empty file, not a PNG or Y4M file"),
        ("not a PNG or Y4M", ["render", path("text.png"), "OUT.png"], 3, "not a PNG or Y4M file"),
        ("truncated PNG", ["render", path("truncated.png"), "OUT.png"], 3, "damaged PNG file"),
        ("PNG cut inside its header", ["render", path("header-only.png"), "OUT.png"], 3, "damaged PNG file"),
        ("PNG with a bad checksum", ["render", path("crc.png"), "OUT.png"], 3, "damaged PNG file"),
        ("PNG above the size limit", ["render", path("huge.png"), "OUT.png"], 3,
         "8193x4 is larger than the limit of 8192x8192 pixels"),
        ("truncated Y4M frame", ["render", path("truncated.y4m"), "OUT.y4m"], 3,
         "truncated Y4M stream: frame 3 has"),
        ("Y4M cut inside its header", ["render", path("cut-header.y4m"), "OUT.y4m"], 3, "truncated Y4M header"),
        ("Y4M frame without FRAME", ["render", path("badframe.y4m"), "OUT.y4m"], 3,
         "frame 1 does not start with FRAME"),
        ("Y4M 4:2:0 from ffmpeg", ["render", path("c420.y4m"), "OUT.y4m"], 3,
         "unsupported Y4M chroma layout C420jpeg: " + supported),
        ("Y4M 4:2:2 from ffmpeg", ["render", path("c422.y4m"), "OUT.y4m"], 3,
         "unsupported Y4M chroma layout C422: " + supported),
        ("Y4M without colour space (4:2:0 by default)", ["render", path("noc.y4m"), "OUT.y4m"], 3,
         "unsupported Y4M chroma layout C420jpeg"),
        ("Y4M 10-bit", ["render", path("p10.y4m"), "OUT.y4m"], 3,
         "unsupported Y4M bit depth 10 (C444p10): " + supported),
        ("Y4M above the size limit", ["render", path("huge.y4m"), "OUT.y4m"], 3,
         "9000x16 is larger than the limit of 8192x8192 pixels"),
        ("Y4M without width", ["render", path("nowidth.y4m"), "OUT.y4m"], 3, "no width (W)"),
        ("Y4M without frames", ["render", path("noframes.y4m"), "OUT.y4m"], 3, "holds no frame"),
        ("unknown parameter, closest suggested", ["render", good_png, "OUT.png", "--set", "Midtone Saturation=150"],
         2, "unknown parameter 'Midtone Saturation'; did you mean 'Midtones Saturation'?"),
        ("unknown parameter, case and typo", ["render", good_png, "OUT.png", "--set", "shadows hue angel=5"],
         2, "did you mean 'Shadows Hue Angle'?"),
        ("ambiguous parameter name", ["render", good_png, "OUT.png", "--set", "Preview Impact Area=on"], 2,
         "'Midtones/Preview Impact Area', 'Highlights/Preview Impact Area', 'Shadows/Preview Impact Area'"),
        ("value not a number", ["render", good_png, "OUT.png", "--set", "Midtones Saturation=abc"], 2,
         "'abc' is not a number"),
        ("value nan", ["render", good_png, "OUT.png", "--set", "Midtones Saturation=nan"], 2,
         "'nan' is not a number"),
        ("angle not a number", ["render", good_png, "OUT.png", "--set", "Shadows Hue Angle=20deg"], 2,
         "'20deg' is not a number of degrees"),
        ("saturation above its range", ["render", good_png, "OUT.png", "--set", "Midtones Saturation=250"], 2,
         "Midtones Saturation must lie in its valid range 0 to 200"),
        ("gain below its range", ["render", good_png, "OUT.png", "--set", "Shadows Balance Gain=0.5"], 2,
         "Shadows Balance Gain must lie in its valid range 1 to 100"),
        ("magnitude below its range", ["render", good_png, "OUT.png", "--set", "Highlights Balance Magnitude=-1"],
         2, "valid range 0 to 100"),
        ("pick colour out of 0..255", ["render", good_png, "OUT.png", "--pick", "grey=256,0,0"], 2,
         "expected grey=R,G,B with whole numbers from 0 to 255"),
        ("pick area outside the frame", ["render", good_png, "OUT.png", "--pick", "grey@20,10,8,8"], 2,
         "the area does not lie inside the 23x17 input frame"),
        ("control disabled by a preview", ["render", good_png, "OUT.png", "--preview", "tonal",
                                           "--set", "Midtones Saturation=120"], 2,
         "'Midtones Saturation' is disabled while a preview is on"),
        ("unknown output kind", ["render", good_png, "OUT.jpg"], 2, "name it .png or .y4m"),
        ("clip into one PNG", ["render", good_y4m, "OUT.png"], 2, "the input has more than one frame"),
        ("unknown format", ["render", good_png, "OUT.png", "--format", "rgba"], 2,
         "'rgba' is not a registered pixel format"),
        ("unknown option", ["render", good_png, "OUT.png", "--sett", "x=1"], 2, "unknown option '--sett'"),
        ("no jobs", ["render", good_y4m, "OUT.y4m", "--jobs", "0"], 2,
         "--jobs 0: expected a whole number of threads from 1 to 64"),
        ("jobs not a number", ["render", good_y4m, "OUT.y4m", "--jobs", "four"], 2,
         "--jobs four: expected a whole number of threads from 1 to 64"),
        ("jobs negative", ["render", good_y4m, "OUT.y4m", "--jobs", "-3"], 2, "--jobs -3: expected a whole number"),
        ("jobs a fraction", ["render", good_y4m, "OUT.y4m", "--jobs", "2.5"], 2, "--jobs 2.5: expected a whole number"),
        ("jobs above the limit", ["render", good_y4m, "OUT.y4m", "--jobs", "65"], 2, "from 1 to 64"),
        ("jobs without a value", ["render", good_y4m, "OUT.y4m", "--jobs"], 2, "--jobs needs a value"),
        ("module missing", ["--module", path("no-module.so"), "render", good_png, "OUT.png"], 5,
         "cannot load the module"),
    ]
    for name, args, code, message in cases:
        def body(args=args, code=code, message=message):
            folder = path("bad-out")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            kind = args[args.index("OUT.png" if "OUT.png" in args else "OUT.y4m" if "OUT.y4m" in args
                                   else "OUT.jpg")]
            output = os.path.join(folder, kind)
            real_args = [output if a == kind else a for a in args]
            result = ovhost(*real_args)
            lines = result.stderr.decode().splitlines()
            check(result.returncode == code, "exit %d, expected %d: %r" % (result.returncode, code, lines))
            check(len(lines) == 1 and lines[0].startswith("ovhost: "), "stderr is not one line: %r" % lines)
            check(message in lines[0], "message %r lacks %r" % (lines[0], message))
            check(os.listdir(folder) == [], "left behind: %r" % os.listdir(folder))
        run_case("bad input: " + name, body)

    def old_output_survives():
        output = path("kept.png")
        open(output, "wb").write(b"old contents")
        result = ovhost("render", path("truncated.png"), output)
        check(result.returncode == 3, "exit %d" % result.returncode)
        check(open(output, "rb").read() == b"old contents", "the existing output was damaged")
        check(not [f for f in os.listdir(WORK) if ".ovhost-" in f], "a temporary file was left")
    run_case("bad input: a failed render leaves an existing output as it was", old_output_survives)

    def input_never_overwritten():
        before = open(good_png, "rb").read()
        result = ovhost("render", good_png, good_png, "--set", "Midtones Saturation=150")
        check(result.returncode == 2 and b"never overwrites its input" in result.stderr,
              "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
        check(open(good_png, "rb").read() == before, "the input changed")
    run_case("bad input: the output is the input: refused, the input kept", input_never_overwritten)

    def truncated_stdin():
        data = open(good_y4m, "rb").read()
        result = ovhost("render", "-", "-", stdin=data[:-5])
        check(result.returncode == 3 and b"truncated Y4M stream: frame 3" in result.stderr,
              "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    run_case("bad input: a truncated clip on standard input", truncated_stdin)


# ---------------------------------------------------------------- reports

def group_reports():
    def params_listing():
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
    run_case("reports: params lists the 43 parameters with types, defaults, ranges and nesting", params_listing)

    def stats_and_histogram():
        # Greys 30 (shadows), 128 (midtones) and 220 (highlights) in 2 : 3 : 1.
        pixels = []
        for i in range(60):
            g = 30 if i % 6 < 2 else (128 if i % 6 < 5 else 220)
            pixels += [g, g, g]
        pixels[:3] = [255, 255, 255]  # one shadow pixel made a clipped highlight
        media.write_png(path("tones.png"), 10, 6, 3, 8, pixels)
        ovhost_ok("render", path("tones.png"), path("tones-out.png"), "--stats", path("tones.json"),
                  "--histogram", path("tones.csv"))
        stats = json.load(open(path("tones.json")))
        frame = stats["frames"][0]
        counts = frame["counts"]
        check(len(counts) == 256 and sum(counts) == 60, "counts sum %d" % sum(counts))
        check(counts[30] == 19 and counts[128] == 30 and counts[220] == 10 and counts[255] == 1, "bins")
        check(frame["maxCount"] == 30, "maxCount %r" % frame["maxCount"])
        shares = frame["shares"]
        check(abs(shares["shadows"] - 19 / 60) < 1e-6 and abs(shares["midtones"] - 0.5) < 1e-6
              and abs(shares["highlights"] - 11 / 60) < 1e-6, "shares %r" % shares)
        check(frame["clippedPixels"] == 1, "clipped %r" % frame["clippedPixels"])
        rows = open(path("tones.csv")).read().splitlines()
        check(rows[0].split(",")[:3] == ["frame", "maxCount", "bin0"] and len(rows[0].split(",")) == 258, "header")
        check([int(v) for v in rows[1].split(",")[2:]] == counts, "CSV and JSON disagree")
    run_case("reports: --stats and --histogram CSV give the module's histogram, shares, clipped pixels",
             stats_and_histogram)

    def clip_reports():
        clip = video_range_y4m("r.y4m", 12, 8, 8, 3)
        for f in os.listdir(WORK):
            if f.startswith("plot-"):
                os.remove(path(f))
        ovhost_ok("render", clip, path("r-out.y4m"), "--stats", path("r.json"), "--histogram", path("plot.png"))
        frames = json.load(open(path("r.json")))["frames"]
        check([f["frame"] for f in frames] == [1, 2, 3], "frames %r" % [f["frame"] for f in frames])
        check(all(sum(f["counts"]) == 96 for f in frames), "counts")
        plots = sorted(f for f in os.listdir(WORK) if f.startswith("plot-"))
        check(plots == ["plot-000001.png", "plot-000002.png", "plot-000003.png"], "plots %r" % plots)
        check(media.read_png(path(plots[0]))[0] > 256, "plot is not a picture")
    run_case("reports: a clip gives one stats entry and one histogram plot per frame", clip_reports)

    def hashes():
        clip = video_range_y4m("h.y4m", 12, 8, 16, 3)
        first = ovhost_ok("render", clip, path("h1.y4m"), "--hash").stdout.decode().splitlines()
        second = ovhost_ok("render", clip, path("h2.y4m"), "--hash").stdout.decode().splitlines()
        changed = ovhost_ok("render", clip, path("h3.y4m"), "--hash",
                            "--set", "midtones hue angle=30").stdout.decode().splitlines()
        check(len(first) == 3 and all(line.startswith("frame %d " % (i + 1)) for i, line in enumerate(first)),
              "lines %r" % first)
        check(first == second, "two runs differ")
        check(all(a != b for a, b in zip(first, changed)), "a hue rotation left a digest unchanged")
        piped = ovhost("render", "-", "-", "--hash", stdin=open(clip, "rb").read())
        check(piped.stdout == open(path("h1.y4m"), "rb").read(), "digests mixed into the video on stdout")
        check([line for line in piped.stderr.decode().splitlines() if line.startswith("frame")] == first,
              "digests of a piped run differ or are missing")
    run_case("reports: --hash repeats across runs, follows the settings, goes to stderr when piping", hashes)

    def progress_on_terminal():
        clip = video_range_y4m("t.y4m", 12, 8, 8, 4)
        master, slave = pty.openpty()
        process = subprocess.Popen([OVHOST, "render", clip, path("t-out.y4m")], stderr=slave,
                                   stdout=subprocess.DEVNULL)
        os.close(slave)
        text = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            text += chunk
        process.wait()
        os.close(master)
        check(process.returncode == 0, "exit %d" % process.returncode)
        check(b"\rframe 1/4" in text.replace(b"\x1b[K", b""), "no progress line: %r" % text)
        check(b"ovhost: 4 frames 12x8" in text, "no summary line: %r" % text)
        quiet = ovhost_ok("render", clip, path("t-out.y4m"))
        check(b"frame 1/4" not in quiet.stderr and quiet.stderr.count(b"\n") == 1, "progress on a pipe")
    run_case("reports: a progress line on a terminal, only the summary otherwise", progress_on_terminal)

    def demo():
        folder = path("demo")
        shutil.rmtree(folder, ignore_errors=True)
        result = ovhost_ok("demo", "--out", folder)
        names = ["chart.png", "corrected.png", "preview-tonal-ranges.png", "preview-impact-highlights.png",
                 "preview-impact-midtones.png", "preview-impact-shadows.png", "histogram.png", "contact-sheet.png"]
        check(sorted(os.listdir(folder)) == sorted(names), "files %r" % os.listdir(folder))
        check(("contact sheet: %s/contact-sheet.png" % folder) in result.stdout.decode(), "path not printed")
        chart, corrected = media.read_png(os.path.join(folder, "chart.png")), \
            media.read_png(os.path.join(folder, "corrected.png"))
        check(chart[4] != corrected[4], "the look changed nothing")
        impact = set(media.read_png(os.path.join(folder, "preview-impact-shadows.png"))[4])
        check(impact == {0, 255}, "impact preview values %r" % sorted(impact)[:8])
    run_case("reports: demo writes every picture and the contact sheet and prints where", demo)


# ---------------------------------------------------------------- jobs

JOB_COUNTS = (1, 2, 4, 7)
CLIP_FRAMES = 17  # more than twice the largest job count: frames finish out of order


def reports_of_run(clip, out, jobs, actions, piped):
    """Everything a run leaves, for comparing runs: output bytes, digest lines, stats, histograms."""
    for f in os.listdir(WORK):
        if f.startswith("jobs-plot-"):
            os.remove(path(f))
    reports = ["--hash", "--stats", path("jobs.json"), "--histogram", path("jobs.csv")]
    if piped:
        result = ovhost("render", "-", "-", "--jobs", str(jobs), *(reports + actions), stdin=open(clip, "rb").read())
        check(result.returncode == 0, "jobs %d: exit %d: %s" % (jobs, result.returncode, result.stderr.decode()))
        video, digests = result.stdout, [l for l in result.stderr.decode().splitlines() if l.startswith("frame ")]
    else:
        result = ovhost_ok("render", clip, out, "--jobs", str(jobs), *(reports + actions))
        video, digests = open(out, "rb").read(), result.stdout.decode().splitlines()
    ovhost_ok("render", clip, path("plots.y4m"), "--jobs", str(jobs), "--histogram", path("jobs-plot.png"), *actions)
    plots = {f: open(path(f), "rb").read() for f in sorted(os.listdir(WORK)) if f.startswith("jobs-plot-")}
    return {"video": video, "digests": digests, "stats": open(path("jobs.json"), "rb").read(),
            "csv": open(path("jobs.csv"), "rb").read(), "plots": plots}


def group_jobs():
    cases = [
        # name, depth, changes of the controls, the clip's form: "file", "pipe", "tagged" (every
        # frame header carries a parameter of its own, which must stay with its frame)
        ("a saturation", 8, ["--set", "Midtones Saturation=120"], "file"),
        ("16 bits, a hue rotation and a gain", 16,
         ["--set", "Shadows Hue Angle=-25", "--set", "Highlights Balance Gain=60"], "file"),
        ("an area pick", 8, ["--pick", "grey@2,2,8,6", "--set", "Midtones Balance Gain=100"], "file"),
        ("a pick undone by a reset, then a saturation", 8,
         ["--pick", "white=240,220,200", "--reset", "highlights", "--set", "Highlights Saturation=150"], "file"),
        ("a preview", 8, ["--preview", "midtones"], "file"),
        ("another render format", 8, ["--format", "BGra", "--set", "Midtones Hue Angle=40"], "file"),
        ("a clip of unknown length on pipes", 8, ["--set", "Midtones Saturation=80"], "pipe"),
        ("a clip with a parameter in every frame header", 8, ["--set", "Midtones Saturation=80"], "tagged"),
    ]
    for name, depth, actions, form in cases:
        def body(depth=depth, actions=actions, form=form):
            clip = video_range_y4m("jobs.y4m", 24, 16, depth, CLIP_FRAMES)
            if form == "tagged":
                data = open(clip, "rb").read()
                header_end = data.index(b"\n") + 1
                size = len(b"FRAME\n") + 3 * 24 * 16 * depth // 8
                frames = [data[i:i + size] for i in range(header_end, len(data), size)]
                open(clip, "wb").write(data[:header_end] + b"".join(
                    b"FRAME Xframe=%d\n" % (n + 1) + f[len(b"FRAME\n"):] for n, f in enumerate(frames)))
            single = reports_of_run(clip, path("jobs-1.y4m"), 1, actions, form == "pipe")
            check(single["video"] != open(clip, "rb").read(), "the changes changed nothing")
            check(len(single["digests"]) == CLIP_FRAMES and len(single["plots"]) == CLIP_FRAMES,
                  "%d digests, %d plots" % (len(single["digests"]), len(single["plots"])))
            if form == "tagged":
                check(single["video"].count(b"FRAME Xframe=") == CLIP_FRAMES, "frame parameters lost")
            for jobs in JOB_COUNTS[1:]:
                several = reports_of_run(clip, path("jobs-%d.y4m" % jobs), jobs, actions, form == "pipe")
                differing = [k for k in single if single[k] != several[k]]
                check(not differing, "--jobs %d differs from --jobs 1 in %s" % (jobs, ", ".join(differing)))
        run_case("jobs: %s gives the same video and reports with --jobs %s" %
                 (name, ", ".join(str(j) for j in JOB_COUNTS)), body)

    failure_cases = [
        # name, how the clip is damaged, exit code, message part
        ("a clip whose frame 9 does not start with FRAME", lambda data, starts: data[:starts[8]] + b"FRAMX" + data[starts[8] + 5:], 3,
         "corrupt Y4M stream: frame 9 does not start with FRAME"),
        ("a clip cut inside frame 12", lambda data, starts: data[:starts[11] + 100], 3,
         "truncated Y4M stream: frame 12 has"),
    ]
    for name, damage, code, message in failure_cases:
        def body(damage=damage, code=code, message=message):
            clip = video_range_y4m("whole.y4m", 24, 16, 8, CLIP_FRAMES)
            data = open(clip, "rb").read()
            starts, at = [], data.index(b"FRAME")
            while at >= 0:
                starts.append(at)
                at = data.find(b"FRAME", at + 1)
            open(path("damaged.y4m"), "wb").write(damage(data, starts))
            folder = path("jobs-out")
            for jobs in JOB_COUNTS:
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                result = ovhost("render", path("damaged.y4m"), os.path.join(folder, "out.y4m"), "--jobs", str(jobs),
                                "--stats", os.path.join(folder, "out.json"), "--set", "Midtones Saturation=120")
                lines = result.stderr.decode().splitlines()
                check(result.returncode == code, "--jobs %d: exit %d: %r" % (jobs, result.returncode, lines))
                check(len(lines) == 1 and message in lines[0], "--jobs %d: stderr %r" % (jobs, lines))
                check(os.listdir(folder) == [], "--jobs %d left behind: %r" % (jobs, os.listdir(folder)))
        run_case("jobs: %s fails alike with --jobs %s, leaving no file" %
                 (name, ", ".join(str(j) for j in JOB_COUNTS)), body)

    def output_fails_while_input_waits():
        # Frames of 64 x 64 are written as they come, so the first one already meets the full
        # device, while the reading thread waits for a fourth frame that never comes.
        clip = open(video_range_y4m("waiting.y4m", 64, 64, 8, 3), "rb").read()
        with open("/dev/full", "wb") as full:
            run = subprocess.Popen([OVHOST, "render", "-", "-", "--jobs", "4"], stdin=subprocess.PIPE,
                                   stdout=full, stderr=subprocess.PIPE)
        try:
            run.stdin.write(clip)
            run.stdin.flush()
            try:
                run.wait(timeout=30)
            except subprocess.TimeoutExpired:
                run.kill()
                raise CaseFailure("still running 30 s after the write failed, its input still open")
        finally:
            try:
                run.stdin.close()
            except BrokenPipeError:
                pass
        lines = run.stderr.read().decode().splitlines()
        run.stderr.close()
        check(run.returncode == 4, "exit %d: %r" % (run.returncode, lines))
        check(lines == ["ovhost: cannot write standard output: No space left on device"], "stderr %r" % lines)
    run_case("jobs: a write that fails ends the run while the reading thread waits for input",
             output_fails_while_input_waits)

    def beyond_two_gib():
        # One good frame, then nothing but a hole up to 2.5 GiB: the file must open in the
        # 32-bit program, and the second frame, all zeros, is the failure.
        clip = path("beyond-2gib.y4m")
        with open(clip, "wb") as f:
            f.write(open(video_range_y4m("one.y4m", 8, 4, 8, 1), "rb").read())
            f.truncate(5 << 29)
        try:
            result = ovhost("render", clip, path("beyond.y4m"), "--jobs", "2")
        finally:
            os.remove(clip)
        lines = result.stderr.decode().splitlines()
        check(result.returncode == 3, "exit %d: %r" % (result.returncode, lines))
        check(len(lines) == 1 and "corrupt Y4M stream: frame 2 does not start with FRAME" in lines[0],
              "stderr %r" % lines)
        check(not os.path.exists(path("beyond.y4m")), "an output was left")
    run_case("jobs: a clip file beyond 2 GiB is read", beyond_two_gib)


GROUPS = {
    "identity": group_identity,
    "ffmpeg": group_ffmpeg,
    "pick": group_pick,
    "previews": group_previews,
    "bad_input": group_bad_input,
    "reports": group_reports,
    "jobs": group_jobs,
}


def main():
    global OVHOST, WORK
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--ovhost", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    OVHOST = os.path.abspath(options.ovhost)
    # A folder of this run's own: two runs of the same group (two ctest runs in one build
    # tree) must not remove each other's files. It is kept when a case failed.
    os.makedirs(options.work, exist_ok=True)
    WORK = tempfile.mkdtemp(prefix=options.group + "-", dir=os.path.abspath(options.work))
    GROUPS[options.group]()
    print("%d passed, %d failed" % (RESULTS["passed"], RESULTS["failed"]))
    if RESULTS["failed"]:
        print("files of the failed run: " + WORK)
        return 1
    shutil.rmtree(WORK, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
