#!/usr/bin/python3
"""End-to-end tests of ovhost's media: PNG and Y4M files and streams that come back as they
went in, clips from and to ffmpeg, inputs that cannot be read, and outputs that appear only
when complete.

usage: media_test.py GROUP --ovhost PATH --work DIR
Groups: identity, ffmpeg, layouts, bad_input.
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import end_to_end as e2e  # noqa: E402
import media  # noqa: E402
from end_to_end import (  # noqa: E402
    check, ovhost, ovhost_ok, path, run_case, shell, varied_rgb, video_range_y4m)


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
                       % (pix_fmt, e2e.OVHOST))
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


# ---------------------------------------------------------------- Y4M layouts, depths and ranges

def ffmpeg_pix_fmt(layout, depth, full):
    """ffmpeg's name for a Y4M layout ("420") and depth; 8-bit full range has its own names,
    except 4:1:1, which ffmpeg writes to Y4M only as yuv411p."""
    if depth > 8:
        return "yuv%sp%dle" % (layout, depth)
    return "yuv%s%sp" % ("j" if full and layout != "411" else "", layout)


def ffmpeg_clip(name, width, height, frames, layout, depth, full, source="testsrc2", filters="", extra=""):
    """A clip that ffmpeg makes in that layout, depth and range; returns its path. The sources
    draw even sizes only: an odd size is cropped, in RGB, from the next even one."""
    out = path(name)
    made = shell("ffmpeg -v error -y -f lavfi -i %s%ssize=%dx%d:rate=5 -frames:v %d "
                 "-vf format=rgb24,crop=%d:%d:0:0,scale=out_range=%s%s -pix_fmt %s %s -strict -1 -f yuv4mpegpipe '%s'"
                 % (source, ":" if "=" in source else "=", width + width % 2, height + height % 2, frames,
                    width, height, "full" if full else "limited", "," + filters if filters else "",
                    ffmpeg_pix_fmt(layout, depth, full), extra, out))
    check(made.returncode == 0, "ffmpeg: " + made.stderr.decode().strip())
    check(media.y4m_layout(media.read_y4m(out)[0])[:2] == (width, height), "ffmpeg made another size")
    return out


def probe(clip):
    """What ffprobe reads of a clip: pixel format, colour range, size and frame count."""
    result = shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                   "stream=pix_fmt,color_range,width,height,nb_read_frames -of csv=p=0 '%s'" % clip)
    check(result.returncode == 0, "ffprobe: " + result.stderr.decode().strip())
    return result.stdout.decode().strip()


def replicated(plane, width, height, hshift, vshift):
    """A chroma plane at full resolution, each sample over its block."""
    chroma_width = (width + (1 << hshift) - 1) >> hshift
    return [plane[(y >> vshift) * chroma_width + (x >> hshift)] for y in range(height) for x in range(width)]


def bt601_rgb_of_frame(planes, fields):
    """Float R, G, B (0..1) of every pixel of a 4:4:4 frame, by its range and depth."""
    _, _, depth, _, _, full = media.y4m_layout(fields)
    top, half, scale = (1 << depth) - 1, 1 << (depth - 1), 1 << (depth - 8)
    out = []
    for y, u, v in zip(*planes):
        if full:
            luma, cb, cr = y / top, (u - half) / top, (v - half) / top
        else:
            luma, cb, cr = (y / scale - 16) / 219, (u / scale - 128) / 224, (v / scale - 128) / 224
        r, b = luma + 1.402 * cr, luma + 1.772 * cb
        out.append((r, (luma - 0.299 * r - 0.114 * b) / 0.587, b))
    return out


def bt601_codes(rgb, depth, full):
    """Y, U, V codes of float R, G, B pixels, rounded to nearest."""
    top, half, scale = (1 << depth) - 1, 1 << (depth - 1), 1 << (depth - 8)
    planes = ([], [], [])
    for r, g, b in rgb:
        luma = 0.299 * r + 0.587 * g + 0.114 * b
        cb, cr = (b - luma) / 1.772, (r - luma) / 1.402
        if full:
            codes = (luma * top, half + cb * top, half + cr * top)
        else:
            codes = ((16 + 219 * luma) * scale, (128 + 224 * cb) * scale, (128 + 224 * cr) * scale)
        for plane, code in zip(planes, codes):
            plane.append(int(code + 0.5))
    return planes


LOOK = ["--set", "Midtones Saturation=150", "--set", "Shadows Hue Angle=-20",
        "--set", "Highlights Balance Magnitude=40", "--set", "Highlights Balance Angle=200"]


def group_layouts():
    # Every layout and depth that ffmpeg writes to Y4M, in both ranges: neutral settings give
    # back every byte, from a file (read at the frames' offsets, in bands of rows, by the jobs)
    # and through pipes (read in order), and ffprobe reads the output as it read the input.
    # 35 x 19 leaves part blocks of chroma at the right and bottom edges (ffmpeg writes the
    # chroma rows of an odd width a byte short above 8 bits, so those are 34 wide); 2048-sample
    # rows make several bands of a frame, the last one short and, at 69 rows, ending in half a
    # block.
    round_trips = [(layout, depth, full, 35 if depth == 8 else 34, 19) for layout in ("444", "422", "420")
                   for depth in (8, 10, 12, 16) for full in (False, True)]
    round_trips += [("411", 8, False, 35, 19), ("411", 8, True, 35, 19), ("420", 10, False, 2048, 69),
                    ("422", 8, True, 2048, 69), ("411", 8, False, 2048, 69), ("444", 12, False, 2048, 69)]
    for layout, depth, full, width, height in round_trips:
        def body(layout=layout, depth=depth, full=full, width=width, height=height):
            clip = ffmpeg_clip("in.y4m", width, height, 3, layout, depth, full)
            data = open(clip, "rb").read()
            ovhost_ok("render", clip, path("out.y4m"), "--jobs", "2")
            check(open(path("out.y4m"), "rb").read() == data, "the file differs")
            piped = ovhost("render", "-", "-", "--jobs", "2", stdin=data)
            check(piped.returncode == 0, "exit %d: %s" % (piped.returncode, piped.stderr.decode().strip()))
            check(piped.stdout == data, "the piped output differs")
            expected = probe(clip)
            check(probe(path("out.y4m")) == expected, "ffprobe reads %r, expected %r" % (probe(path("out.y4m")), expected))
        run_case("layouts: %s %d-bit %s range %dx%d comes back byte for byte"
                 % (layout, depth, "full" if full else "video", width, height), body)

    # Every code of every depth in both ranges comes back: luma, U and V each run through all
    # codes (in video range luma from video black up, since the effect raises luma below black
    # to black by design).
    for depth in (8, 10, 12, 16):
        for full in (False, True):
            def body(depth=depth, full=full):
                codes = list(range(1 << depth))
                black = 0 if full else 16 << (depth - 8)
                planes = ([max(c, black) for c in codes], codes, codes[::-1])
                width, height = 256, len(codes) // 256
                tag = "C444" if depth == 8 else "C444p%d" % depth
                media.write_y4m(path("codes.y4m"), width, height, 8 if depth == 8 else 16, [planes], colour_space=tag,
                                extra_fields="F25:1 Ip A1:1" + (" XCOLORRANGE=FULL" if full else ""))
                ovhost_ok("render", path("codes.y4m"), path("codes-out.y4m"))
                _, frames = media.read_y4m(path("codes-out.y4m"))
                for name, before, after in zip("YUV", planes, frames[0]):
                    wrong = [c for c, (a, b) in enumerate(zip(before, after)) if a != b]
                    check(not wrong, "%s: %d codes change, first %d -> %d" % (
                        name, len(wrong), before[wrong[0]], after[wrong[0]]) if wrong else "")
            run_case("layouts: every %d-bit %s-range code comes back" % (depth, "full" if full else "video"), body)

    # The 4:2:0 sitings that ffmpeg names, and the bare C420 and a header without C (4:2:0):
    # the resampling ignores the siting, the output keeps the tag.
    sitings = [("C420mpeg2", "-chroma_sample_location left", None), ("C420paldv", "-chroma_sample_location topleft", None),
               ("C420", "", b"C420"), ("no C field", "", b"")]
    for name, option, replacement in sitings:
        def body(option=option, replacement=replacement):
            clip = ffmpeg_clip("sited.y4m", 35, 19, 2, "420", 8, False, extra=option)
            data = open(clip, "rb").read()
            if replacement is not None:
                data = data.replace(b" C420jpeg", b" " + replacement if replacement else b"", 1)
                open(clip, "wb").write(data)
            ovhost_ok("render", clip, path("sited-out.y4m"))
            check(open(path("sited-out.y4m"), "rb").read() == data, "the file differs")
        run_case("layouts: 4:2:0 %s comes back byte for byte" % name, body)

    # --chroma 444: the same luma, each chroma sample over its block, ffprobe reads 4:4:4 of the
    # input's depth and range.
    to_444 = [("420", 8, False), ("422", 10, False), ("411", 8, True), ("420", 16, True)]
    for layout, depth, full in to_444:
        def body(layout=layout, depth=depth, full=full):
            width, height = 35 if depth == 8 else 34, 19
            clip = ffmpeg_clip("sub.y4m", width, height, 2, layout, depth, full)
            ovhost_ok("render", clip, path("full.y4m"), "--chroma", "444")
            fields_in, frames_in = media.read_y4m(clip)
            fields_out, frames_out = media.read_y4m(path("full.y4m"))
            hshift, vshift = media.y4m_layout(fields_in)[3:5]
            for before, after in zip(frames_in, frames_out):
                check(after[0] == before[0], "luma changed")
                for plane in (1, 2):
                    check(after[plane] == replicated(before[plane], width, height, hshift, vshift),
                          "chroma %d" % plane)
            probed = probe(path("full.y4m")).split(",")
            expected = probe(clip).split(",")  # width, height, pix_fmt, range, frames
            expected[2] = expected[2].replace(layout, "444")
            check(probed == expected, "ffprobe reads %r, expected %r" % (probed, expected))
            check(len(frames_out) == 2 and media.y4m_layout(fields_out)[3:] == (0, 0, full), "header %r" % fields_out)
        run_case("layouts: %s %d-bit %s range with --chroma 444 is that picture in 4:4:4"
                 % (layout, depth, "full" if full else "video"), body)

    # Under a look, each chroma sample written is the mean of its block, rounded to nearest
    # with ties upward, of the chroma that the same look gives at full resolution; luma is the
    # same either way.
    for layout, depth, full in to_444:
        def body(layout=layout, depth=depth, full=full):
            width, height = 35 if depth == 8 else 34, 19
            clip = ffmpeg_clip("look.y4m", width, height, 2, layout, depth, full)
            ovhost_ok("render", clip, path("look-444.y4m"), "--chroma", "444", *LOOK)
            ovhost_ok("render", clip, path("look-sub.y4m"), *LOOK)
            fields, frames_sub = media.read_y4m(path("look-sub.y4m"))
            _, frames_444 = media.read_y4m(path("look-444.y4m"))
            hshift, vshift = media.y4m_layout(fields)[3:5]
            check(frames_sub[0] != media.read_y4m(clip)[1][0], "the look changed nothing")
            for sub, full_res in zip(frames_sub, frames_444):
                check(sub[0] == full_res[0], "luma differs")
                for plane in (1, 2):
                    means = []
                    for cy in range((height + (1 << vshift) - 1) >> vshift):
                        for cx in range((width + (1 << hshift) - 1) >> hshift):
                            block = [full_res[plane][y * width + x]
                                     for y in range(cy << vshift, min(height, (cy + 1) << vshift))
                                     for x in range(cx << hshift, min(width, (cx + 1) << hshift))]
                            means.append((sum(block) + len(block) // 2) // len(block))
                    wrong = [i for i, (a, b) in enumerate(zip(sub[plane], means)) if a != b]
                    check(not wrong, "chroma %d: %d samples are not their block's mean, first %d: %d, expected %d"
                          % (plane, len(wrong), wrong[0], sub[plane][wrong[0]], means[wrong[0]]) if wrong else "")
        run_case("layouts: %s %d-bit %s range under a look: chroma is the mean of each block of the 4:4:4 render"
                 % (layout, depth, "full" if full else "video"), body)

    # A full-range clip and the video-range clip of the same picture give the same picture
    # under the same look. The two are made here from one float RGB picture; at 10 bits and
    # more their codes hold it to well within a code of 8-bit RGB, so the rendered pair,
    # converted to RGB, must agree within one 8-bit code.
    for depth in (10, 12, 16):
        def body(depth=depth):
            width, height = 48, 32
            rgb = [(0.04 + 0.9 * x / (width - 1), 0.06 + 0.88 * y / (height - 1), 0.5 + 0.42 * math.sin(x * 0.3 + y * 0.2))
                   for y in range(height) for x in range(width)]
            results = []
            for full in (False, True):
                tag = "C444p%d" % depth
                media.write_y4m(path("range.y4m"), width, height, 16, [bt601_codes(rgb, depth, full)], colour_space=tag,
                                extra_fields="F25:1 Ip A1:1" + (" XCOLORRANGE=FULL" if full else ""))
                ovhost_ok("render", path("range.y4m"), path("range-out.y4m"), *LOOK)
                fields, frames = media.read_y4m(path("range-out.y4m"))
                check(("XCOLORRANGE=FULL" in fields) == full, "range tag %r" % fields)
                results.append([tuple(int(min(max(c, 0.0), 1.0) * 255 + 0.5) for c in p)
                                for p in bt601_rgb_of_frame(frames[0], fields)])
            worst = max(abs(a - b) for p, q in zip(*results) for a, b in zip(p, q))
            check(worst <= 1, "8-bit RGB of the two renders differs by up to %d" % worst)
        run_case("layouts: %d-bit full and video range of one picture look the same under a look" % depth, body)

    # Footage-like: a warm grey with grain in 4:2:0, the grey picked from the first frame and
    # the balance at full gain: every frame's grey comes out near neutral, in both ranges.
    for depth, full in ((10, False), (8, True)):
        def body(depth=depth, full=full):
            clip = ffmpeg_clip("warm.y4m", 64, 48, 3, "420", depth, full, source="color=c=0x9a8470",
                               filters="noise=alls=14:allf=t")
            ovhost_ok("render", clip, path("warm-out.y4m"), "--pick", "grey@8,8,48,32",
                      "--set", "Midtones Balance Gain=100")
            fields, frames_in = media.read_y4m(clip)
            _, frames_out = media.read_y4m(path("warm-out.y4m"))
            centre = 1 << (depth - 1)

            def tint(planes):
                return math.hypot(*(sum(p) / len(p) - centre for p in planes[1:]))
            for before, after in zip(frames_in, frames_out):
                check(tint(before) > 8 << (depth - 8), "the clip is not tinted: %.1f" % tint(before))
                check(tint(after) < tint(before) * 0.2, "tint %.1f -> %.1f" % (tint(before), tint(after)))
        run_case("layouts: grey picked on a warm 4:2:0 %d-bit %s-range clip comes out near neutral"
                 % (depth, "full" if full else "video"), body)


# ---------------------------------------------------------------- bad input

def truncated(source, name, keep):
    data = open(source, "rb").read()
    open(path(name), "wb").write(data[:keep(len(data))])
    return path(name)


def group_bad_input():
    good_png, good_y4m = e2e.good_inputs()
    png_data = open(good_png, "rb").read()
    idat = png_data.index(b"IDAT")
    open(path("crc.png"), "wb").write(png_data[:idat + 6] + bytes([png_data[idat + 6] ^ 0xFF]) + png_data[idat + 7:])
    open(path("text.png"), "wb").write(b"this is not a picture\n")
    open(path("empty.png"), "wb").write(b"")
    y4m_data = open(good_y4m, "rb").read()
    open(path("badframe.y4m"), "wb").write(y4m_data.replace(b"FRAME", b"FRAMX", 2))
    # A 4:2:0 10-bit frame of 8 x 4 holds 32 + 2 x 8 samples of 2 bytes.
    open(path("lying.y4m"), "wb").write(b"YUV4MPEG2 W16 H4 F25:1 C420p10\nFRAME\n" + bytes(96))
    open(path("huge420.y4m"), "wb").write(b"YUV4MPEG2 W8 H8193 F25:1 C420p10\nFRAME\n" + bytes(64))
    open(path("p14.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1 C422p14\nFRAME\n" + bytes(8 * 4 * 4))
    open(path("fields.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1 It C420jpeg\nFRAME\n" + bytes(48))
    open(path("odd.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1 C420p10jpeg\nFRAME\n" + bytes(96))
    open(path("huge.y4m"), "wb").write(b"YUV4MPEG2 W9000 H16 F25:1 C444\nFRAME\n" + bytes(64))
    open(path("nowidth.y4m"), "wb").write(b"YUV4MPEG2 H16 F25:1 C444\nFRAME\n" + bytes(64))
    open(path("noframes.y4m"), "wb").write(b"YUV4MPEG2 W8 H4 F25:1 C444\n")
    open(path("huge.png"), "wb").write(media.png_bytes(1, 1, 3, 8, [0, 0, 0], ihdr_size=(8193, 4)))
    for name, pix_fmt in (("c420p10", "yuv420p10le"), ("grey", "gray"), ("grey16", "gray16le"),
                          ("alpha", "yuva444p"), ("c420p9", "yuv420p9le")):
        shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=32x16:rate=5 -frames:v 3 -pix_fmt %s -strict -1 "
              "-f yuv4mpegpipe '%s'" % (pix_fmt, path(name + ".y4m")))
    truncated(path("c420p10.y4m"), "truncated420.y4m", lambda n: n - 100)
    os.makedirs(path("folder.png"), exist_ok=True)
    truncated(good_png, "truncated.png", lambda n: n // 2)
    truncated(good_png, "header-only.png", lambda n: 20)
    truncated(good_y4m, "truncated.y4m", lambda n: n - 10)
    truncated(good_y4m, "cut-header.y4m", lambda n: 20)

    e2e.run_refusals([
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
        ("truncated Y4M 4:2:0 10-bit frame", ["render", path("truncated420.y4m"), "OUT.y4m"], 3,
         "truncated Y4M stream: frame 3 has 1436 of 1536 bytes"),
        ("Y4M 4:2:0 10-bit header larger than its frames", ["render", path("lying.y4m"), "OUT.y4m"], 3,
         "truncated Y4M stream: frame 1 has 96 of 192 bytes"),
        ("Y4M 4:2:0 10-bit above the size limit", ["render", path("huge420.y4m"), "OUT.y4m"], 3,
         "8x8193 is larger than the limit of 8192x8192 pixels"),
        # The forms that stay unsupported name the ffmpeg -pix_fmt that converts the clip.
        ("Y4M grey from ffmpeg (full range)", ["render", path("grey.y4m"), "OUT.y4m"], 3,
         "Cmono (grey only) is not supported"),
        ("Y4M grey converted to full-range 4:4:4", ["render", path("grey.y4m"), "OUT.y4m"], 3,
         "convert the clip with ffmpeg -pix_fmt yuvj444p -f yuv4mpegpipe"),
        ("Y4M 16-bit grey", ["render", path("grey16.y4m"), "OUT.y4m"], 3,
         "convert the clip with ffmpeg -pix_fmt yuv444p16le -strict -1 -f yuv4mpegpipe"),
        ("Y4M with alpha", ["render", path("alpha.y4m"), "OUT.y4m"], 3,
         "C444alpha (with alpha) is not supported"),
        ("Y4M 9-bit", ["render", path("c420p9.y4m"), "OUT.y4m"], 3,
         "C420p9 (9 bits) is not supported"),
        ("Y4M 9-bit converted to 10 bits", ["render", path("c420p9.y4m"), "OUT.y4m"], 3,
         "-pix_fmt yuv420p10le -strict -1"),
        ("Y4M 14-bit", ["render", path("p14.y4m"), "OUT.y4m"], 3, "-pix_fmt yuv422p16le -strict -1"),
        ("Y4M interlaced 4:2:0", ["render", path("fields.y4m"), "OUT.y4m"], 3,
         "C420jpeg with interlaced fields (It) is not supported"),
        ("Y4M interlaced 4:2:0 converted to 4:2:2", ["render", path("fields.y4m"), "OUT.y4m"], 3,
         "-vf scale=interl=1 -pix_fmt yuv422p -f yuv4mpegpipe"),
        ("Y4M colour space of an unknown spelling", ["render", path("odd.y4m"), "OUT.y4m"], 3,
         "Y4M colour space C420p10jpeg is not supported (supported: C444, C422, C420jpeg, C420mpeg2, C420paldv, "
         "C420, C411, in 8 bits or with p10, p12, p16 after the layout)"),
        ("Y4M above the size limit", ["render", path("huge.y4m"), "OUT.y4m"], 3,
         "9000x16 is larger than the limit of 8192x8192 pixels"),
        ("Y4M without width", ["render", path("nowidth.y4m"), "OUT.y4m"], 3, "no width (W)"),
        ("Y4M without frames", ["render", path("noframes.y4m"), "OUT.y4m"], 3, "holds no frame"),
    ])

    def old_output_survives():
        output = path("kept.png")
        open(output, "wb").write(b"old contents")
        result = ovhost("render", path("truncated.png"), output)
        check(result.returncode == 3, "exit %d" % result.returncode)
        check(open(output, "rb").read() == b"old contents", "the existing output was damaged")
        check(not [f for f in os.listdir(e2e.WORK) if ".ovhost-" in f], "a temporary file was left")
    run_case("bad input: a failed render leaves an existing output as it was", old_output_survives)

    def truncated_stdin():
        data = open(good_y4m, "rb").read()
        result = ovhost("render", "-", "-", stdin=data[:-5])
        check(result.returncode == 3 and b"truncated Y4M stream: frame 3" in result.stderr,
              "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    run_case("bad input: a truncated clip on standard input", truncated_stdin)

    def truncated_420_stdin():
        data = open(path("truncated420.y4m"), "rb").read()
        result = ovhost("render", "-", "-", "--jobs", "2", stdin=data)
        lines = result.stderr.decode().splitlines()
        check(result.returncode == 3 and lines == ["ovhost: standard input: truncated Y4M stream: frame 3 has "
                                                   "1436 of 1536 bytes"], "exit %d: %r" % (result.returncode, lines))
    run_case("bad input: a truncated 4:2:0 10-bit clip on standard input", truncated_420_stdin)


GROUPS = {
    "identity": group_identity,
    "ffmpeg": group_ffmpeg,
    "layouts": group_layouts,
    "bad_input": group_bad_input,
}


if __name__ == "__main__":
    sys.exit(e2e.main(GROUPS))
