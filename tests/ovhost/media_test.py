#!/usr/bin/python3
"""End-to-end tests of ovhost's media: PNG and Y4M files and streams that come back as they
went in, clips from and to ffmpeg, inputs that cannot be read, clips that fail partway and
keep the frames before the fault, outputs that appear only when complete, and outputs to links,
FIFOs and devices, which keep what sits at their path.

usage: media_test.py GROUP --ovhost PATH --work DIR
Groups: identity, ffmpeg, bad_input, output_paths.
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

import json
import os
import select
import shutil
import stat
import subprocess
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
    truncated(good_y4m, "cut-header.y4m", lambda n: 20)

    supported = "only 4:4:4 in 8 bits (C444) or 16 bits (C444p16) is supported"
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

    # A clip that breaks off keeps the frames before the fault, from a file as from a pipe.
    clip = video_range_y4m("five.y4m", 8, 4, 8, 5)
    clip_data = open(clip, "rb").read()
    starts, at = [], clip_data.index(b"FRAME")
    while at >= 0:
        starts.append(at)
        at = clip_data.find(b"FRAME", at + 1)
    frame_bytes = 6 + 8 * 4 * 3
    reference = path("five-out.y4m")
    ovhost_ok("render", clip, reference, "--set", "Midtones Saturation=120")
    reference_data = open(reference, "rb").read()
    truncations = [
        # name, bytes kept of the clip, frames kept in the output, message part
        ("inside the FRAME tag of frame 3", starts[2] + 3, 2, "truncated Y4M stream: frame 3 is incomplete"),
        ("after the header line of frame 2", starts[1] + 5, 1, "truncated Y4M stream: frame 2 is incomplete"),
        ("right after frame 4's header, before its data", starts[3] + 6, 3,
         "truncated Y4M stream: frame 4 has 0 of 96 bytes"),
        ("in the middle of frame 4's data", starts[3] + 6 + 50, 3, "truncated Y4M stream: frame 4 has 50 of 96 bytes"),
        ("one byte before the end of frame 5", len(clip_data) - 1, 4,
         "truncated Y4M stream: frame 5 has 95 of 96 bytes"),
        ("in the middle of frame 1's data", starts[0] + 6 + 10, 0, "truncated Y4M stream: frame 1 has 10 of 96 bytes"),
    ]
    for name, keep, frames_kept, message in truncations:
        for piped in (False, True):
            def body(keep=keep, frames_kept=frames_kept, message=message, piped=piped):
                folder = path("cut-out")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                open(path("cut.y4m"), "wb").write(clip_data[:keep])
                out, stats = os.path.join(folder, "out.y4m"), os.path.join(folder, "out.json")
                args = ["render", "-" if piped else path("cut.y4m"), out, "--stats", stats,
                        "--set", "Midtones Saturation=120"]
                result = ovhost(*args, stdin=clip_data[:keep] if piped else None)
                lines = result.stderr.decode().splitlines()
                check(result.returncode == 3, "exit %d: %r" % (result.returncode, lines))
                check(len(lines) == 1 and message in lines[0], "stderr %r" % lines)
                if frames_kept == 0:
                    check(os.listdir(folder) == [], "left behind: %r" % os.listdir(folder))
                    return
                failed = frames_kept + 1
                check(lines[0].startswith("ovhost: frame %d: " % failed), "the message does not start with frame %d"
                      % failed)
                check(sorted(os.listdir(folder)) == ["out.json", "out.y4m"], "files %r" % os.listdir(folder))
                kept = open(out, "rb").read()
                header_end = reference_data.index(b"\n") + 1
                check(kept == reference_data[:header_end + frames_kept * frame_bytes],
                      "the output is not the header and the first %d rendered frames" % frames_kept)
                probe = shell("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 '%s'"
                              % out)
                check(probe.stdout.decode().strip() == str(frames_kept), "ffprobe counts %r" % probe.stdout.decode())
                numbers = [f["frame"] for f in json.load(open(stats))["frames"]]
                check(numbers == list(range(1, frames_kept + 1)), "stats of frames %r" % numbers)
            run_case("failed clip: cut %s, from %s, keeps the frames before it" % (
                name, "standard input" if piped else "a file"), body)

    def truncated_stdin():
        data = open(good_y4m, "rb").read()
        result = ovhost("render", "-", "-", stdin=data[:-5])
        check(result.returncode == 3 and b"truncated Y4M stream: frame 3" in result.stderr,
              "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    run_case("bad input: a truncated clip on standard input", truncated_stdin)


# ---------------------------------------------------------------- output paths

# Each output of a render, as (name, the arguments with P for the output path under test and
# KEEP for a plain file beside it, the extension of P). The clip and the image are the run's
# output; the reports go beside a plain output.
OUTPUT_ROLES = [
    ("the clip", ["render", "CLIP", "P"], ".y4m"),
    ("the image", ["render", "IMAGE", "P"], ".png"),
    ("the histogram CSV", ["render", "CLIP", "KEEP.y4m", "--histogram", "P"], ".csv"),
    ("the histogram plot", ["render", "IMAGE", "KEEP.png", "--histogram", "P"], ".png"),
    ("the stats", ["render", "CLIP", "KEEP.y4m", "--stats", "P"], ".json"),
]


def make_new_file(folder, name):
    return os.path.join(folder, name), os.path.join(folder, name)


def make_regular_file(folder, name):
    target = os.path.join(folder, name)
    open(target, "wb").write(b"the old contents")
    return target, target


def make_link_to_file(folder, name):
    target = os.path.join(folder, "real-" + name)
    open(target, "wb").write(b"the old contents")
    os.symlink("real-" + name, os.path.join(folder, name))
    return os.path.join(folder, name), target


def make_link_chain(folder, name):
    # A relative link to an absolute link to a file in another folder.
    other = os.path.join(folder, "other")
    os.makedirs(other)
    target = os.path.join(other, "real-" + name)
    open(target, "wb").write(b"the old contents")
    os.symlink(target, os.path.join(folder, "middle-" + name))
    os.symlink("middle-" + name, os.path.join(folder, name))
    return os.path.join(folder, name), target


def make_dangling_link(folder, name):
    os.makedirs(os.path.join(folder, "made"))
    os.symlink(os.path.join("made", "new-" + name), os.path.join(folder, name))
    return os.path.join(folder, name), os.path.join(folder, "made", "new-" + name)


def make_fifo(folder, name):
    os.mkfifo(os.path.join(folder, name))
    return os.path.join(folder, name), None


def make_folder(folder, name):
    os.makedirs(os.path.join(folder, name))
    return os.path.join(folder, name), None


def make_link_to_folder(folder, name):
    os.makedirs(os.path.join(folder, "real-" + name))
    os.symlink("real-" + name, os.path.join(folder, name))
    return os.path.join(folder, name), None


def snapshot(folder):
    """Every path under `folder` with its kind, a link's target and a file's contents."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            full = os.path.join(root, name)
            relative = os.path.relpath(full, folder)
            if os.path.islink(full):
                found[relative] = ("link", os.readlink(full))
            elif stat.S_ISFIFO(os.lstat(full).st_mode):
                found[relative] = ("fifo",)
            elif os.path.isdir(full):
                found[relative] = ("folder",)
            else:
                found[relative] = ("file", open(full, "rb").read())
    return found


def group_output_paths():
    clip = video_range_y4m("paths-clip.y4m", 12, 8, 8, 3)
    image = path("paths-image.png")
    media.write_png(image, 23, 17, 3, 8, varied_rgb(23, 17, 3, 8))

    def arguments(role_args, output, folder):
        return [{"CLIP": clip, "IMAGE": image, "P": output}.get(a, a.replace("KEEP", os.path.join(folder, "keep")))
                for a in role_args]

    def run(args, unprivileged=False, stdout=subprocess.PIPE):
        # As root, a fault that replaced a device node would replace it for the whole machine;
        # run as a user to whom /dev is not writable, such a fault fails the case instead.
        drop = {"user": 65534, "group": 65534, "extra_groups": []} if unprivileged and os.geteuid() == 0 else {}
        return subprocess.run([e2e.OVHOST] + args + ["--set", "Midtones Saturation=130"], stdout=stdout,
                              stderr=subprocess.PIPE, timeout=60, **drop)

    # What each output holds when written to a new file: what every other path must end up
    # holding, or its reader must get.
    expected = {}
    for role, role_args, extension in OUTPUT_ROLES:
        folder = path("paths-reference")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        result = run(arguments(role_args, os.path.join(folder, "out" + extension), folder))
        if result.returncode != 0:
            raise SystemExit("the reference run of %s failed: %s" % (role, result.stderr.decode()))
        expected[role] = open(os.path.join(folder, "out" + extension), "rb").read()

    written = [
        # name, how the path is made, returns (the path given, the file that must hold the output)
        ("a new file", make_new_file),
        ("an existing regular file", make_regular_file),
        ("a symlink to a file", make_link_to_file),
        ("a symlink to a symlink to a file in another folder", make_link_chain),
        ("a dangling symlink, its target created", make_dangling_link),
    ]
    for kind, make in written:
        for role, role_args, extension in OUTPUT_ROLES:
            def body(make=make, role=role, role_args=role_args, extension=extension):
                folder = path("paths")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                given, target = make(folder, "out" + extension)
                before = snapshot(folder)
                result = run(arguments(role_args, given, folder))
                check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
                after = snapshot(folder)
                links = {k: v for k, v in before.items() if v[0] == "link"}
                check(all(after.get(k) == v for k, v in links.items()), "a link changed: %r" % after)
                relative = os.path.relpath(target, folder)
                check(after.get(relative, ("missing",))[0] == "file", "%s is %r" % (relative, after.get(relative)))
                check(after[relative][1] == expected[role], "%s does not hold the output" % relative)
                check(not [k for k in after if ".ovhost-" in k], "a temporary file was left: %r" % sorted(after))
            run_case("output paths: %s as %s is written, what sits there keeps its kind" % (role, kind), body)

    for role, role_args, extension in OUTPUT_ROLES:
        def fifo(role=role, role_args=role_args, extension=extension):
            folder = path("paths")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            given, _ = make_fifo(folder, "out" + extension)
            # Should the FIFO be replaced, the reader never sees a writer and gives up.
            reader = subprocess.Popen(["timeout", "20", "cat", given], stdout=subprocess.PIPE)
            try:
                result = run(arguments(role_args, given, folder))
            finally:
                got = reader.communicate(timeout=60)[0]
            check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
            check(stat.S_ISFIFO(os.lstat(given).st_mode), "the FIFO was replaced")
            check(got == expected[role], "the reader got %d bytes, not the %d of the output" % (
                len(got), len(expected[role])))
            check(not [k for k in snapshot(folder) if ".ovhost-" in k], "a temporary file was left")
        run_case("output paths: %s to a FIFO goes to its reader, the FIFO stays" % role, fifo)

        def device(role=role, role_args=role_args):
            # Writing to /dev/null changes nothing; the device must still be there afterwards.
            folder = path("paths")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            os.chmod(e2e.WORK, 0o755)
            os.chmod(folder, 0o777)
            result = run(arguments(role_args, "/dev/null", folder), unprivileged=True)
            check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
            check(stat.S_ISCHR(os.lstat("/dev/null").st_mode), "/dev/null is no longer a character device")
        run_case("output paths: %s to /dev/null is written to the device, which stays" % role, device)

    for descriptor in ("/dev/stdout", "/dev/fd/1"):
        # A plot is asked for by a name ending in .png, which these paths lack: they get the CSV.
        for role, role_args, extension in [r for r in OUTPUT_ROLES if r[0] != "the histogram plot"]:
            def redirected(descriptor=descriptor, role=role, role_args=role_args):
                # Standard output appends to a log: the output must follow what is there, in
                # the same file, as a shell's redirection means it.
                folder = path("paths")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                log = os.path.join(folder, "run.log")
                open(log, "wb").write(b"earlier lines\n")
                inode = os.stat(log).st_ino
                with open(log, "ab") as appending:
                    result = run(arguments(role_args, descriptor, folder), stdout=appending)
                check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
                check(os.stat(log).st_ino == inode, "the log was replaced")
                check(open(log, "rb").read() == b"earlier lines\n" + expected[role],
                      "the log does not hold its earlier lines and then the output")
                check(not [k for k in snapshot(folder) if ".ovhost-" in k], "a temporary file was left")
            run_case("output paths: %s to %s, standard output appending to a file, is appended" % (role, descriptor),
                     redirected)

    early_failures = [
        # name, what is added to the run's arguments, exit code
        ("an unknown parameter", ["--set", "Midtones Saturaton=120"], 2),
        ("a module that is not there", ["--module", path("no-module.so")], 5),
    ]
    for failure, extra, code in early_failures:
        for role, role_args, extension in OUTPUT_ROLES:
            def told(role_args=role_args, extension=extension, extra=extra, code=code):
                folder = path("paths")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                given, _ = make_fifo(folder, "out" + extension)
                # The reader waits before the run starts; it must see the end of the stream once
                # the run has failed, instead of a FIFO that no writer ever opens. (On Linux a
                # FIFO hangs up only after a writer has come and gone.)
                reader = os.open(given, os.O_RDONLY | os.O_NONBLOCK)
                try:
                    result = run(extra + arguments(role_args, given, folder))
                    poller = select.poll()
                    poller.register(reader, select.POLLIN | select.POLLHUP)
                    events = poller.poll(10000)
                    got = os.read(reader, 1 << 16) if events else b""
                finally:
                    os.close(reader)
                check(result.returncode == code, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
                check(any(e & select.POLLHUP for _, e in events), "the reader was left waiting for a writer")
                check(got == b"", "the reader got %d bytes" % len(got))
                check(stat.S_ISFIFO(os.lstat(given).st_mode), "the FIFO was replaced")
            run_case("output paths: %s to a FIFO, the run failing at %s before any output: the reader is told" %
                     (role, failure), told)

    refused = [
        # name, how the path is made
        ("a folder", make_folder),
        ("a symlink to a folder", make_link_to_folder),
    ]
    for kind, make in refused:
        for role, role_args, extension in OUTPUT_ROLES:
            def body(make=make, role_args=role_args, extension=extension):
                folder = path("paths")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                given, _ = make(folder, "out" + extension)
                before = snapshot(folder)
                result = run(arguments(role_args, given, folder))
                lines = result.stderr.decode().splitlines()
                check(result.returncode == 4, "exit %d: %r" % (result.returncode, lines))
                check(lines == ["ovhost: cannot write '%s': it is a folder" % given], "stderr %r" % lines)
                check(snapshot(folder) == before, "the folder changed: %r" % snapshot(folder))
            run_case("output paths: %s as %s is refused, nothing written" % (role, kind), body)


GROUPS = {
    "identity": group_identity,
    "ffmpeg": group_ffmpeg,
    "bad_input": group_bad_input,
    "output_paths": group_output_paths,
}


if __name__ == "__main__":
    sys.exit(e2e.main(GROUPS))
