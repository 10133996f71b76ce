#!/usr/bin/python3
"""End-to-end tests of ovhost's media: PNG and Y4M files and streams that come back as they
went in, clips from and to ffmpeg, inputs that cannot be read, and outputs that appear only
when complete.

usage: media_test.py GROUP --ovhost PATH --work DIR
Groups: identity, ffmpeg, bad_input.
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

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
    e2e.run_refusals([
        # name, arguments (OUT is the output path), exit code, message part
        ("missing input file", ["render", path("missing.png"), "OUT.png"], 3,
         "cannot open '%s': No such file or directory" % path("missing.png")),
        ("input is a folder", ["render", path("folder.png"), "OUT.png"], 3, "it is a folder"),
        ("empty file", ["render", path("empty.png"), "OUT.png"], 3, "empty file, not a PNG, JPEG or Y4M file"),
        ("not a PNG, JPEG or Y4M", ["render", path("text.png"), "OUT.png"], 3, "not a PNG, JPEG or Y4M file"),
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


GROUPS = {
    "identity": group_identity,
    "ffmpeg": group_ffmpeg,
    "bad_input": group_bad_input,
}


if __name__ == "__main__":
    sys.exit(e2e.main(GROUPS))
