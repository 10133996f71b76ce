"""End-to-end tests of ovhost's media: PNG and Y4M files and streams that come back as they
went in, clips from and to ffmpeg, streams and numbered series of PNG pictures, JPEG stills,
the metadata of PNG pictures, inputs that cannot be read, clips that fail partway and keep the
frames before the fault, outputs that appear only when complete, and outputs to links, FIFOs
and devices, which keep what sits at their path.

Groups (conftest.py runs one): identity, ffmpeg, layouts, bad_input, output_paths, png_streams, jpeg, metadata.
"""

import json
import math
import os
import random
import select
import shutil
import stat
import struct
import subprocess
import zlib

import pytest

import end_to_end as e2e
import media
from end_to_end import (
    check, ovhost, ovhost_ok, path, cases, group, shell, varied_rgb, video_range_y4m)


# ---------------------------------------------------------------- identity

IDENTITY_PNG_CASES = [
    # name, channels, depth
    ("png 8-bit RGB", 3, 8),
    ("png 8-bit RGBA, alpha sentinels", 4, 8),
    ("png 16-bit RGB", 3, 16),
    ("png 16-bit RGBA, alpha sentinels", 4, 16),
]
IDENTITY_Y4M_CASES = [
    # name, depth, width, height, frames, through a pipe; a frame read from a file is read in
    # bands of rows by the thread that renders it, 2048-sample rows in bands of 32 (8 bits)
    # or 16 (16 bits) rows, so 70 rows end in a short band
    ("y4m 8-bit, 3 frames", 8, 19, 11, 3, False),
    ("y4m 16-bit, 3 frames", 16, 19, 11, 3, False),
    ("y4m 8-bit, frames of several bands", 8, 2048, 70, 2, False),
    ("y4m 16-bit, frames of several bands", 16, 2048, 70, 2, False),
    ("y4m 16-bit, frames of several bands, through pipes", 16, 2048, 70, 2, True),
]
# Through another registered format; exact where that format holds every input code.
IDENTITY_FORMAT_CASES = [
    ("png 8-bit through VUya", "png", "VUya"), ("png 8-bit through BGra", "png", "BGra"),
    ("png 8-bit through Argb", "png", "Argb"), ("png 8-bit through argb", "png", "argb"),
    ("y4m 8-bit through VUya", "y4m", "VUya"), ("y4m 8-bit through Vuya", "y4m", "Vuya"),
    ("y4m 8-bit through BGra", "y4m", "BGra"),
]


@group("identity")
@pytest.mark.parametrize("name, channels, depth", IDENTITY_PNG_CASES,
                         ids=["identity: " + name
                              for name, channels, depth in IDENTITY_PNG_CASES])
def test_png_comes_back_sample_for_sample(name, channels, depth):
    pixels = varied_rgb(23, 17, channels, depth)
    media.write_png(path("in.png"), 23, 17, channels, depth, pixels)
    ovhost_ok("render", path("in.png"), path("out.png"))
    w, h, out_channels, out_depth, out = media.read_png(path("out.png"))
    check((w, h, out_channels, out_depth) == (23, 17, channels, depth),
          "layout %r" % ((w, h, out_channels, out_depth),))
    diffs = [i for i, (a, b) in enumerate(zip(pixels, out)) if a != b]
    check(not diffs, "%d samples differ, first at %d: %d -> %d" % (
        len(diffs), diffs[0], pixels[diffs[0]], out[diffs[0]]) if diffs else "")


@group("identity")
def test_grey_png():
    """identity: png 8-bit grey comes back as the same greys in RGB"""
    pixels = [(i * 7) % 256 for i in range(16 * 9)]
    media.write_png(path("grey.png"), 16, 9, 1, 8, pixels)
    ovhost_ok("render", path("grey.png"), path("grey-out.png"))
    _, _, channels, _, out = media.read_png(path("grey-out.png"))
    check(channels == 3, "grey is written as RGB, got %d channels" % channels)
    check(out == [v for v in pixels for _ in range(3)], "greys changed")


@group("identity")
@pytest.mark.parametrize("name, depth, width, height, frames, piped", IDENTITY_Y4M_CASES,
                         ids=["identity: " + name + " is byte for byte the same file"
                              for name, depth, width, height, frames, piped in IDENTITY_Y4M_CASES])
def test_y4m_is_byte_for_byte_the_same_file(name, depth, width, height, frames, piped):
    source = video_range_y4m("in.y4m", width, height, depth, frames)
    data = open(source, "rb").read()
    if piped:
        result = ovhost("render", "-", "-", "--jobs", "2", stdin=data)
        check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
        check(result.stdout == data, "the output differs")
    else:
        ovhost_ok("render", source, path("out.y4m"), "--jobs", "2")
        check(data == open(path("out.y4m"), "rb").read(), "files differ")


@group("identity")
def test_y4m_below_black():
    """identity: y4m luma below video black becomes black (by design)"""
    # The renderer raises negative luma to 0 by design: luma codes under video black
    # become black; chroma is kept.
    planes = ([0, 10, 15, 16, 17], [128, 60, 200, 16, 240], [128, 70, 190, 240, 16])
    media.write_y4m(path("low.y4m"), 5, 1, 8, [planes])
    ovhost_ok("render", path("low.y4m"), path("low-out.y4m"))
    _, frames = media.read_y4m(path("low-out.y4m"))
    check(frames[0][0] == [16, 16, 16, 16, 17], "luma %r" % frames[0][0])
    check(frames[0][1:] == planes[1:], "chroma %r" % (frames[0][1:],))


@group("identity")
@pytest.mark.parametrize("name, kind, code", IDENTITY_FORMAT_CASES,
                         ids=["identity: " + name
                              for name, kind, code in IDENTITY_FORMAT_CASES])
def test_through_another_format(name, kind, code):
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


# ---------------------------------------------------------------- ffmpeg

# ffmpeg writes 16-bit Y4M only with -strict -1, as "C444p16".
FFMPEG_CASES = [("yuv444p", "C444"), ("yuv444p16le", "C444p16")]


@group("ffmpeg")
def test_png_to_y4m():
    """ffmpeg: a PNG rendered to Y4M is a clip that ffprobe reads"""
    media.write_png(path("p.png"), 20, 10, 3, 8, varied_rgb(20, 10, 3, 8))
    ovhost_ok("render", path("p.png"), path("p.y4m"))
    probe = shell("ffprobe -v error -count_frames -show_entries stream=width,height,pix_fmt,nb_read_frames "
                  "-of csv=p=0 '%s'" % path("p.y4m"))
    check(probe.stdout.decode().strip() == "20,10,yuv444p,1", "ffprobe reads %r" % probe.stdout.decode())

@group("ffmpeg")
@pytest.mark.parametrize("pix_fmt, tag", FFMPEG_CASES, ids=[p for p, _ in FFMPEG_CASES])
def test_clip_through_ovhost_on_pipes_keeps_5_frames_of_64x48(pix_fmt, tag):
    command = ("set -o pipefail; ffmpeg -v error -f lavfi -i testsrc2=size=64x48:rate=5 -frames:v 5 "
               "-pix_fmt %s -strict -1 -f yuv4mpegpipe - | '%s' render - - --set 'Midtones Saturation=150' "
               "--set 'Shadows Hue Angle=-20' | ffprobe -v error -count_frames -select_streams v:0 "
               "-show_entries stream=width,height,nb_read_frames,pix_fmt -of csv=p=0 -"
               % (pix_fmt, e2e.OVHOST))
    result = shell(command)
    check(result.returncode == 0, "pipeline failed: %s" % result.stderr.decode().strip())
    fields = result.stdout.decode().strip().split(",")
    check(fields == ["64", "48", pix_fmt, "5"], "ffprobe reads %r" % fields)


@group("ffmpeg")
@pytest.mark.parametrize("pix_fmt, tag", FFMPEG_CASES, ids=[p for p, _ in FFMPEG_CASES])
def test_clip_file_in_and_out_read_back_by_ffprobe(pix_fmt, tag):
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


# ---------------------------------------------------------------- PNG streams and series

def probe(target, input_format=None):
    """What ffprobe reads of a picture, stream or series: "width,height,pix_fmt,frames"."""
    forced = "-f %s " % input_format if input_format else ""
    result = shell("ffprobe -v error %s-count_frames -select_streams v:0 -show_entries "
                   "stream=width,height,pix_fmt,nb_read_frames -of csv=p=0 '%s'" % (forced, target))
    check(result.returncode == 0, "ffprobe cannot read %s: %s" % (target, result.stderr.decode().strip()))
    return result.stdout.decode().strip()


def ffmpeg_pictures(pix_fmt, frames, target, size="48x32", extra=""):
    """testsrc2 pictures from ffmpeg: a stream of PNGs (target ending in .pngs) or a series."""
    muxer = "-f image2pipe" if target.endswith(".pngs") else "-f image2"
    made = shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=%s:rate=5 -frames:v %d -pix_fmt %s -c:v png %s %s '%s'"
                 % (size, frames, pix_fmt, extra, muxer, target))
    check(made.returncode == 0, "ffmpeg: " + made.stderr.decode().strip())


def series_files(folder, prefix):
    return sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.startswith(prefix))


def decoded(pictures):
    """The samples of PNG pictures, given as bytes, with their layout."""
    out = []
    for data in pictures:
        w, h, channels, depth, samples = media.read_png_bytes(data)
        out.append(((w, h, channels, depth), samples))
    return out


def fresh_folder(name):
    folder = path(name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


# name, ffmpeg pix_fmt, input kind, output kind, first number of an input series
PNG_STREAMS_CASES = [
    ("8-bit RGB stream through pipes", "rgb24", "pipe", "pipe", None),
    ("8-bit RGBA stream through pipes", "rgba", "pipe", "pipe", None),
    ("16-bit RGB stream through pipes", "rgb48be", "pipe", "pipe", None),
    ("8-bit RGB stream file to standard output", "rgb24", "file", "pipe", None),
    ("stream to a series", "rgb24", "pipe", "series", None),
    ("series from 1 to a series from 1", "rgb24", "series", "series", 1),
    ("series from 0 to a series from 0", "rgba", "series", "series", 0),
    ("16-bit series to a stream", "rgb48be", "series", "pipe", 1),
]
# name, ffmpeg pix_fmt of the input, --depth, depth out, sample map from input to output
PNG_STREAMS_DEPTH_CASES = [
    ("8-bit stream --depth 16 repeats every byte", "rgb24", "16", 16, lambda v: v * 257),
    ("8-bit RGBA stream --depth 16 keeps alpha", "rgba", "16", 16, lambda v: v * 257),
    ("16-bit stream --depth 8 rounds to nearest", "rgb48be", "8", 8, lambda v: (v * 255 + 32895) >> 16),
]


@group("png_streams")
@pytest.mark.parametrize("name, pix_fmt, source_kind, target_kind, first", PNG_STREAMS_CASES,
                         ids=["png streams: %s gives back every picture" % name
                              for name, pix_fmt, source_kind, target_kind, first in PNG_STREAMS_CASES])
def test_png_stream_gives_back_every_picture(name, pix_fmt, source_kind, target_kind, first):
    frames = 5
    source_folder, target_folder = fresh_folder("in"), fresh_folder("out")
    if source_kind == "series":
        ffmpeg_pictures(pix_fmt, frames, os.path.join(source_folder, "f-%04d.png"),
                        extra="-start_number %d" % first)
        source = os.path.join(source_folder, "f-%04d.png")
        inputs = [open(f, "rb").read() for f in series_files(source_folder, "f-")]
        check(os.path.exists(os.path.join(source_folder, "f-%04d.png" % first)), "ffmpeg's numbering")
        source_probe = probe(source, "image2")
    else:
        stream = os.path.join(source_folder, "in.pngs")
        ffmpeg_pictures(pix_fmt, frames, stream)
        inputs = media.split_png_stream(open(stream, "rb").read())
        source = stream if source_kind == "file" else "-"
        source_probe = probe(stream, "png_pipe")
    check(source_probe.endswith(",%d" % frames), "ffmpeg made %r" % source_probe)
    stdin = open(os.path.join(source_folder, "in.pngs"), "rb").read() if source == "-" else None
    target = os.path.join(target_folder, "o-%03d.png") if target_kind == "series" else "-"
    result = ovhost("render", source, target, "--jobs", "3", stdin=stdin)
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    if target_kind == "series":
        start = first if first is not None else 1
        names = sorted(os.listdir(target_folder))
        check(names == ["o-%03d.png" % n for n in range(start, start + frames)], "files %r" % names)
        outputs = [open(os.path.join(target_folder, n), "rb").read() for n in names]
        target_probe = probe(os.path.join(target_folder, "o-%03d.png"), "image2")
    else:
        outputs = media.split_png_stream(result.stdout)
        open(os.path.join(target_folder, "out.pngs"), "wb").write(result.stdout)
        target_probe = probe(os.path.join(target_folder, "out.pngs"), "png_pipe")
    check(len(outputs) == frames, "%d pictures out of %d" % (len(outputs), frames))
    check(target_probe == source_probe, "ffprobe reads %r, the input was %r" % (target_probe, source_probe))
    for n, (a, b) in enumerate(zip(decoded(inputs), decoded(outputs))):
        check(a[0] == b[0], "picture %d: layout %r -> %r" % (n + 1, a[0], b[0]))
        check(a[1] == b[1], "picture %d: the samples differ" % (n + 1))


@group("png_streams")
@pytest.mark.parametrize("name, pix_fmt, depth, depth_out, expected", PNG_STREAMS_DEPTH_CASES,
                         ids=["png streams: " + name
                              for name, pix_fmt, depth, depth_out, expected in PNG_STREAMS_DEPTH_CASES])
def test_png_stream_depth(name, pix_fmt, depth, depth_out, expected):
    ffmpeg_pictures(pix_fmt, 2, path("d.pngs"))
    result = ovhost("render", "-", "-", "--depth", depth, stdin=open(path("d.pngs"), "rb").read())
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    inputs = decoded(media.split_png_stream(open(path("d.pngs"), "rb").read()))
    outputs = decoded(media.split_png_stream(result.stdout))
    check(len(outputs) == 2, "%d pictures" % len(outputs))
    for (layout_in, a), (layout_out, b) in zip(inputs, outputs):
        check(layout_out[3] == depth_out and layout_out[:3] == layout_in[:3], "layout %r" % (layout_out,))
        check([expected(v) for v in a] == b, "samples are not as expected")


@group("png_streams")
def test_photo_like_stream():
    """png streams: a look on a scene keeps its picked grey card neutral in every picture"""
    # A tinted scene around a neutral grey card: the card, picked as grey, stays neutral
    # in every picture while the look (richer midtones, warm highlights) changes the rest.
    card = (16, 12, 16, 8)
    ffmpeg_pictures("rgb24", 4, path("scene.pngs"), size="64x40",
                    extra="-vf 'colorchannelmixer=rr=0.9:bb=0.8,drawbox=x=16:y=12:w=16:h=8:color=0x808080:t=fill'")
    stream = open(path("scene.pngs"), "rb").read()
    result = ovhost("render", "-", "-", "--pick", "grey@16,12,16,8", "--set", "Midtones Balance Gain=100",
                    "--set", "Midtones Saturation=150", "--set", "Highlights Balance Angle=210",
                    "--set", "Highlights Balance Magnitude=50", "--set", "Highlights Balance Gain=40", stdin=stream)
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    inputs = decoded(media.split_png_stream(stream))
    outputs = decoded(media.split_png_stream(result.stdout))
    check(len(outputs) == 4, "%d pictures" % len(outputs))
    for n, ((_, a), (_, b)) in enumerate(zip(inputs, outputs)):
        x0, y0, w, h = card
        card_pixels = [b[(y * 64 + x) * 3:(y * 64 + x) * 3 + 3] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]
        check(all(max(p) - min(p) <= 1 for p in card_pixels), "picture %d: the grey card is tinted" % (n + 1))
        check(a != b, "picture %d: the look changed nothing" % (n + 1))


# ---------------------------------------------------------------- JPEG stills

def mean_and_max_difference(a, b):
    diffs = [abs(x - y) for x, y in zip(a, b)]
    return sum(diffs) / len(diffs), max(diffs)


# name, ffmpeg pix_fmt, mean and largest difference allowed from ffmpeg's own decoding:
# ffmpeg and libjpeg round the inverse DCT and the colour conversion each their own way, and
# upsample subsampled chroma differently at the edges that remain after the blur
JPEG_CASES = [
    ("4:4:4 JPEG", "yuvj444p", 0.25, 3),
    ("4:2:2 JPEG", "yuvj422p", 3.0, 24),
    ("4:2:0 JPEG", "yuvj420p", 3.0, 24),
]

@group("jpeg")
@pytest.mark.parametrize("name, pix_fmt, mean_allowed, largest", JPEG_CASES,
                         ids=["jpeg: %s from ffmpeg is read as ffmpeg reads it, and written as PNG" % name
                              for name, pix_fmt, mean_allowed, largest in JPEG_CASES])
def test_jpeg_read_as_ffmpeg_reads_it(name, pix_fmt, mean_allowed, largest):
    made = shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=48x32 -frames:v 1 -vf gblur=sigma=3 "
                 "-pix_fmt %s -q:v 2 '%s'" % (pix_fmt, path("still.jpg")))
    check(made.returncode == 0, made.stderr.decode())
    reference = shell("ffmpeg -v error -i '%s' -f rawvideo -pix_fmt rgb24 -" % path("still.jpg"))
    ovhost_ok("render", path("still.jpg"), path("still.png"))
    w, h, channels, depth, samples = media.read_png(path("still.png"))
    check((w, h, channels, depth) == (48, 32, 3, 8), "layout %r" % ((w, h, channels, depth),))
    mean, most = mean_and_max_difference(list(reference.stdout), samples)
    check(mean <= mean_allowed and most <= largest,
          "differs from ffmpeg's decoding by %.2f on average, %d at most" % (mean, most))
    check(probe(path("still.png")) == "48,32,rgb24,1", "ffprobe reads %r" % probe(path("still.png")))


# Made here, since ffmpeg writes no greyscale JPEG: flat mid-grey blocks, 128 in every sample.
@group("jpeg")
@pytest.mark.parametrize("name, components", [("greyscale", 1), ("YCbCr", 3)],
                         ids=["jpeg: a %s JPEG gives its grey in RGB" % name
                              for name, components in [("greyscale", 1), ("YCbCr", 3)]])
def test_flat_jpeg_gives_its_grey_in_rgb(name, components):
    open(path("flat.jpg"), "wb").write(media.jpeg_bytes(24, 16, components))
    ovhost_ok("render", path("flat.jpg"), path("flat.png"))
    w, h, channels, _, samples = media.read_png(path("flat.png"))
    check((w, h, channels) == (24, 16, 3) and set(samples) == {128}, "got %r" % set(samples))


@group("jpeg")
def test_by_signature():
    """jpeg: told by its signature, not its name, from a file or standard input"""
    shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=48x32 -frames:v 1 '%s'" % path("named.jpg"))
    os.replace(path("named.jpg"), path("actually-jpeg.png"))
    ovhost_ok("render", path("actually-jpeg.png"), path("a.png"))
    result = ovhost("render", "-", "-", stdin=open(path("actually-jpeg.png"), "rb").read())
    check(result.returncode == 0 and result.stdout == open(path("a.png"), "rb").read(),
          "standard input gives another picture: exit %d" % result.returncode)


@group("jpeg")
def test_depth_16():
    """jpeg: --depth 16 gives every sample times 257"""
    open(path("flat.jpg"), "wb").write(media.jpeg_bytes(16, 8, 3))
    ovhost_ok("render", path("flat.jpg"), path("flat.png"), "--depth", "16")
    w, h, channels, depth, samples = media.read_png(path("flat.png"))
    check((channels, depth) == (3, 16) and set(samples) == {128 * 257}, "got %d-bit %r" % (depth, set(samples)))


@group("jpeg")
def test_photo_like_still():
    """jpeg: a look on a scene keeps its picked grey card neutral"""
    # The card covers whole 8 x 8 blocks, so that the compression leaves it grey.
    made = shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=64x40 -frames:v 1 -vf "
                 "'colorchannelmixer=rr=0.9:bb=0.8,drawbox=x=16:y=16:w=24:h=16:color=0x808080:t=fill' "
                 "-pix_fmt yuvj444p -q:v 1 '%s'" % path("scene.jpg"))
    check(made.returncode == 0, made.stderr.decode())
    ovhost_ok("render", path("scene.jpg"), path("plain.png"))
    ovhost_ok("render", path("scene.jpg"), path("look.png"), "--pick", "grey@20,20,16,8",
              "--set", "Midtones Balance Gain=100", "--set", "Midtones Saturation=150")
    plain, look = media.read_png(path("plain.png"))[4], media.read_png(path("look.png"))[4]
    card = [(y * 64 + x) * 3 for y in range(20, 28) for x in range(20, 36)]
    tint = max(max(look[i:i + 3]) - min(look[i:i + 3]) for i in card)
    before = max(max(plain[i:i + 3]) - min(plain[i:i + 3]) for i in card)
    check(tint <= before, "the grey card is tinted by %d (by %d before)" % (tint, before))
    check(plain != look, "the look changed nothing")


# ---------------------------------------------------------------- PNG metadata

def ancillary(data):
    """The chunks other than the header and the image data, each with its side of IDAT."""
    chunks, side = [], "before"
    for kind, body in media.png_chunks(data):
        if kind == "IDAT":
            side = "after"
        elif kind not in ("IHDR", "IEND"):
            chunks.append((side, kind, body))
    return chunks


METADATA_BASE = media.png_bytes(6, 4, 3, 8, varied_rgb(6, 4, 3, 8))
# name, chunk, after the image data
METADATA_KEPT = [
    ("iCCP", media.png_chunk(b"iCCP", b"Display P3\x00\x00" + zlib.compress(b"profile bytes" * 9)), False),
    ("sRGB", media.png_chunk(b"sRGB", b"\x01"), False),
    ("gAMA", media.png_chunk(b"gAMA", struct.pack(">I", 45455)), False),
    ("cHRM", media.png_chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000,
                                                6000)), False),
    ("pHYs", media.png_chunk(b"pHYs", struct.pack(">IIB", 11811, 11811, 1)), False),
    ("tEXt", media.png_chunk(b"tEXt", b"Title\x00Harbour at dusk"), False),
    ("zTXt", media.png_chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"graded twice")), False),
    ("iTXt", media.png_chunk(b"iTXt", b"Author\x00\x00\x00fr\x00Auteur\x00Ren\xc3\xa9e"), False),
    ("tIME", media.png_chunk(b"tIME", struct.pack(">HBBBBB", 2026, 12, 31, 9, 30, 0)), False),
    ("tIME after the image data", media.png_chunk(b"tIME", struct.pack(">HBBBBB", 2025, 1, 2, 3, 4, 5)), True),
    ("tEXt after the image data", media.png_chunk(b"tEXt", b"Software\x00late"), True),
]

METADATA_EVERY = b"".join(chunk for _, chunk, after in METADATA_KEPT if not after)
METADATA_LATE = b"".join(chunk for _, chunk, after in METADATA_KEPT if after)
METADATA_ENCODING = media.png_chunk(b"bKGD", struct.pack(">HHH", 1, 2, 3)) + media.png_chunk(b"sBIT", b"\x05\x06\x05")

# name, arguments after the input and output, output kind
METADATA_TOGETHER = [
    ("a picture", [], "file"),
    ("a picture written in 16 bits", ["--depth", "16"], "file"),
    ("a stream, each picture its own", [], "stream"),
    ("a series, each file its own", [], "series"),
]


@group("metadata")
@pytest.mark.parametrize("name, chunk, after", METADATA_KEPT,
                         ids=["metadata: %s is kept as it was" % name
                              for name, chunk, after in METADATA_KEPT])
def test_chunk_is_kept_as_it_was(name, chunk, after):
    source = (media.png_with_chunks(METADATA_BASE, after_idat=chunk) if after
              else media.png_with_chunks(METADATA_BASE, chunk))
    open(path("meta.png"), "wb").write(source)
    ovhost_ok("render", path("meta.png"), path("meta-out.png"), "--set", "Midtones Saturation=150")
    got = open(path("meta-out.png"), "rb").read()
    check(ancillary(got) == ancillary(source), "chunks %r" % ancillary(got))


@group("metadata")
def test_as_many_as_allowed():
    """metadata: 1000 chunks, the most a picture may have, are all kept"""
    texts = b"".join(media.png_chunk(b"tEXt", b"k\x00%d" % n) for n in range(1000))
    source = media.png_with_chunks(METADATA_BASE, texts)
    open(path("texts.png"), "wb").write(source)
    ovhost_ok("render", path("texts.png"), path("texts-out.png"))
    check(ancillary(open(path("texts-out.png"), "rb").read()) == ancillary(source), "not every chunk kept")


@group("metadata")
@pytest.mark.parametrize("name, args, kind", METADATA_TOGETHER,
                         ids=["metadata: every kept chunk, in its order, and no encoding chunk, in " + name
                              for name, args, kind in METADATA_TOGETHER])
def test_every_kept_chunk_in_its_order_and_no_encoding_chunk(name, args, kind):
    pictures = [media.png_with_chunks(METADATA_BASE,
                                      METADATA_EVERY + METADATA_ENCODING + media.png_chunk(b"tEXt", b"Frame\x00%d" % n),
                                      METADATA_LATE) for n in range(1, 4 if kind != "file" else 2)]
    folder = fresh_folder("meta-out")
    if kind == "series":
        source_folder = fresh_folder("meta-in")
        for n, data in enumerate(pictures):
            open(os.path.join(source_folder, "m-%d.png" % (n + 1)), "wb").write(data)
        ovhost_ok("render", os.path.join(source_folder, "m-%d.png"), os.path.join(folder, "o-%d.png"), *args)
        outputs = [open(os.path.join(folder, "o-%d.png" % (n + 1)), "rb").read() for n in range(len(pictures))]
    elif kind == "stream":
        result = ovhost("render", "-", "-", *args, stdin=b"".join(pictures))
        check(result.returncode == 0, result.stderr.decode().strip())
        outputs = media.split_png_stream(result.stdout)
    else:
        open(path("all.png"), "wb").write(pictures[0])
        ovhost_ok("render", path("all.png"), os.path.join(folder, "o.png"), *args)
        outputs = [open(os.path.join(folder, "o.png"), "rb").read()]
    check(len(outputs) == len(pictures), "%d pictures" % len(outputs))
    for n, (a, b) in enumerate(zip(pictures, outputs)):
        wanted = [c for c in ancillary(a) if c[1] not in ("bKGD", "sBIT")]
        check(ancillary(b) == wanted, "picture %d: chunks %r" % (n + 1, [c[1] for c in ancillary(b)]))

# ---------------------------------------------------------------- Y4M layouts, depths and ranges

def ffmpeg_pix_fmt(layout, depth, full):
    """ffmpeg's name for a Y4M layout ("420") and depth; 8-bit full range has its own names,
    except 4:1:1, which ffmpeg writes to Y4M only as yuv411p."""
    if depth > 8:
        return "yuv%sp%dle" % (layout, depth)
    return "yuv%s%sp" % ("j" if full and layout != "411" else "", layout)


def ffmpeg_clip(name, width, height, frames, layout, depth, full, source="testsrc2", filters="", extra="",
                matrix=None):
    """A clip that ffmpeg makes in that layout, depth and range, of ffmpeg's default matrix
    (BT.601) or `matrix`; returns its path. The sources draw even sizes only: an odd size is
    cropped, in RGB, from the next even one."""
    out = path(name)
    made = shell("ffmpeg -v error -y -f lavfi -i %s%ssize=%dx%d:rate=5 -frames:v %d "
                 "-vf format=rgb24,crop=%d:%d:0:0,scale=out_range=%s%s%s -pix_fmt %s %s -strict -1 -f yuv4mpegpipe '%s'"
                 % (source, ":" if "=" in source else "=", width + width % 2, height + height % 2, frames,
                    width, height, "full" if full else "limited", ":out_color_matrix=" + matrix if matrix else "",
                    "," + filters if filters else "", ffmpeg_pix_fmt(layout, depth, full), extra, out))
    check(made.returncode == 0, "ffmpeg: " + made.stderr.decode().strip())
    check(media.y4m_layout(media.read_y4m(out)[0])[:2] == (width, height), "ffmpeg made another size")
    return out


def probe_clip(clip):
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


# Every layout and depth that ffmpeg writes to Y4M, in both ranges: neutral settings give
# back every byte, from a file (read at the frames' offsets, in bands of rows, by the jobs)
# and through pipes (read in order), and ffprobe reads the output as it read the input.
# 35 x 19 leaves part blocks of chroma at the right and bottom edges (ffmpeg writes the
# chroma rows of an odd width a byte short above 8 bits, so those are 34 wide); 2048-sample
# rows make several bands of a frame, the last one short and, at 69 rows, ending in half a
# block.
LAYOUTS_ROUND_TRIPS = [(layout, depth, full, 35 if depth == 8 else 34, 19) for layout in ("444", "422", "420")
                       for depth in (8, 10, 12, 16) for full in (False, True)]
LAYOUTS_ROUND_TRIPS += [("411", 8, False, 35, 19), ("411", 8, True, 35, 19), ("420", 10, False, 2048, 69),
                        ("422", 8, True, 2048, 69), ("411", 8, False, 2048, 69), ("444", 12, False, 2048, 69)]
# The 4:2:0 sitings that ffmpeg names, and the bare C420 and a header without C (4:2:0):
# the resampling ignores the siting, the output keeps the tag.
LAYOUTS_SITINGS = [("C420mpeg2", "-chroma_sample_location left", None),
                   ("C420paldv", "-chroma_sample_location topleft", None),
                   ("C420", "", b"C420"), ("no C field", "", b"")]
# The subsampled layouts, depths and ranges of the --chroma 444 and look cases.
LAYOUTS_TO_444 = [("420", 8, False), ("422", 10, False), ("411", 8, True), ("420", 16, True)]


@group("layouts")
@pytest.mark.parametrize("layout, depth, full, width, height", LAYOUTS_ROUND_TRIPS,
                         ids=["layouts: %s %d-bit %s range %dx%d comes back byte for byte"
                              % (layout, depth, "full" if full else "video", width, height)
                              for layout, depth, full, width, height in LAYOUTS_ROUND_TRIPS])
def test_layout_comes_back_byte_for_byte(layout, depth, full, width, height):
    clip = ffmpeg_clip("in.y4m", width, height, 3, layout, depth, full)
    data = open(clip, "rb").read()
    ovhost_ok("render", clip, path("out.y4m"), "--jobs", "2")
    check(open(path("out.y4m"), "rb").read() == data, "the file differs")
    piped = ovhost("render", "-", "-", "--jobs", "2", stdin=data)
    check(piped.returncode == 0, "exit %d: %s" % (piped.returncode, piped.stderr.decode().strip()))
    check(piped.stdout == data, "the piped output differs")
    expected = probe_clip(clip)
    got = probe_clip(path("out.y4m"))
    check(got == expected, "ffprobe reads %r, expected %r" % (got, expected))


# The other matrices, through ovhost's own conversion into the working format and back: every
# depth in both ranges, the layouts in turn; a clip of 720 lines is BT.709 without --matrix.
# ffmpeg's pictures lie inside RGB, where no luma falls below black, so every code comes back.
LAYOUTS_MATRICES = [(matrix, ("411" if depth == 8 and full else "444 422 420".split()[i % 3]), depth, full, 34, 19)
                    for i, (matrix, depth, full) in enumerate((matrix, depth, full) for matrix in ("bt709", "bt2020")
                                                              for depth in (8, 10, 12, 16) for full in (False, True))]
LAYOUTS_MATRICES += [(None, "420", 10, False, 16, 720)]


@group("layouts")
@pytest.mark.parametrize("matrix, layout, depth, full, width, height", LAYOUTS_MATRICES,
                         ids=["layouts: %s %s %d-bit %s range %dx%d comes back byte for byte"
                              % (matrix or "untagged", layout, depth, "full" if full else "video", width, height)
                              for matrix, layout, depth, full, width, height in LAYOUTS_MATRICES])
def test_matrix_comes_back_byte_for_byte(matrix, layout, depth, full, width, height):
    clip = ffmpeg_clip("in.y4m", width, height, 2, layout, depth, full, matrix=matrix or "bt709")
    data = open(clip, "rb").read()
    options = ["--matrix", matrix] if matrix else []
    result = ovhost_ok("render", clip, path("out.y4m"), "--stats", path("stats.json"), *options)
    check(open(path("out.y4m"), "rb").read() == data, "the file differs")
    named = "BT.2020" if matrix == "bt2020" else "BT.709"
    check(("(Y'CbCr %s)" % named).encode() in result.stderr, "the summary names no %s: %r" % (named, result.stderr))
    stats = json.load(open(path("stats.json"), encoding="utf-8"))
    check(stats.get("matrix") == named, "the stats name %r" % stats.get("matrix"))


# A deep clip's frames as stills: the shallowest still depth that keeps every bit, else the
# deepest the format holds, said in one line. (name, clip depth, output, depth written, the line)
LAYOUTS_TO_STILLS = [
    ("10-bit to PNG is 16-bit", 10, "png", 16, None),
    ("12-bit to TIFF is 16-bit", 12, "tif", 16, None),
    ("8-bit to PNG stays 8-bit", 8, "png", 8, None),
    ("10-bit to JPEG is 8-bit, said", 10, "jpg", 8, "holds 8-bit samples at most: rendered and written as 8-bit, not 10-bit"),
]


@group("layouts")
@pytest.mark.parametrize("depth, output, written, said", cases(LAYOUTS_TO_STILLS))
def test_clip_frame_to_still_keeps_its_bits(depth, output, written, said):
    clip = ffmpeg_clip("deep.y4m", 34, 20, 1, "444", depth, False)
    out = path("frame." + output)
    result = ovhost_ok("render", clip, out)
    check((said is None) == (b"at most" not in result.stderr) and (said is None or said.encode() in result.stderr),
          "stderr: %s" % result.stderr.decode())
    if output == "png":
        _, _, _, got, samples = media.read_png(out)
        check(got == written, "written in %d bits" % got)
        if written == 16:
            check(any(v % 257 for v in samples), "the 16-bit samples are 8-bit ones widened")
    elif output == "tif":
        info = shell("tiffinfo '%s'" % out).stdout.decode()
        check("Bits/Sample: %d" % written in info, "tiffinfo: %s" % info)


@group("layouts")
@pytest.mark.parametrize("name, option, replacement", LAYOUTS_SITINGS,
                         ids=["layouts: 4:2:0 %s comes back byte for byte" % name
                              for name, option, replacement in LAYOUTS_SITINGS])
def test_420_siting_comes_back_byte_for_byte(name, option, replacement):
    clip = ffmpeg_clip("sited.y4m", 35, 19, 2, "420", 8, False, extra=option)
    data = open(clip, "rb").read()
    if replacement is not None:
        data = data.replace(b" C420jpeg", b" " + replacement if replacement else b"", 1)
        open(clip, "wb").write(data)
    ovhost_ok("render", clip, path("sited-out.y4m"))
    check(open(path("sited-out.y4m"), "rb").read() == data, "the file differs")


# --chroma 444: the same luma, each chroma sample over its block, ffprobe reads 4:4:4 of the
# input's depth and range.
@group("layouts")
@pytest.mark.parametrize("layout, depth, full", LAYOUTS_TO_444,
                         ids=["layouts: %s %d-bit %s range with --chroma 444 is that picture in 4:4:4"
                              % (layout, depth, "full" if full else "video")
                              for layout, depth, full in LAYOUTS_TO_444])
def test_chroma_444_is_that_picture_in_444(layout, depth, full):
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
    probed = probe_clip(path("full.y4m")).split(",")
    expected = probe_clip(clip).split(",")  # width, height, pix_fmt, range, frames
    expected[2] = expected[2].replace(layout, "444")
    check(probed == expected, "ffprobe reads %r, expected %r" % (probed, expected))
    check(len(frames_out) == 2 and media.y4m_layout(fields_out)[3:] == (0, 0, full), "header %r" % fields_out)


# Under a look, each chroma sample written is the mean of its block, rounded to nearest
# with ties upward, of the chroma that the same look gives at full resolution; luma is the
# same either way.
@group("layouts")
@pytest.mark.parametrize("layout, depth, full", LAYOUTS_TO_444,
                         ids=["layouts: %s %d-bit %s range under a look: chroma is the mean of each block of the 4:4:4 render"
                              % (layout, depth, "full" if full else "video")
                              for layout, depth, full in LAYOUTS_TO_444])
def test_chroma_under_a_look_is_the_mean_of_each_block(layout, depth, full):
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


# A full-range clip and the video-range clip of the same picture give the same picture
# under the same look. The two are made here from one float RGB picture; at 10 bits and
# more their codes hold it to well within a code of 8-bit RGB, so the rendered pair,
# converted to RGB, must agree within one 8-bit code.
@group("layouts")
@pytest.mark.parametrize("depth", (10, 12, 16),
                         ids=["layouts: %d-bit full and video range of one picture look the same under a look" % depth
                              for depth in (10, 12, 16)])
def test_full_and_video_range_look_the_same_under_a_look(depth):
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


# Footage-like: a warm grey with grain in 4:2:0, the grey picked from the first frame and
# the balance at full gain: every frame's grey comes out near neutral, in both ranges.
@group("layouts")
@pytest.mark.parametrize("depth, full", ((10, False), (8, True)),
                         ids=["layouts: grey picked on a warm 4:2:0 %d-bit %s-range clip comes out near neutral"
                              % (depth, "full" if full else "video")
                              for depth, full in ((10, False), (8, True))])
def test_grey_picked_on_a_warm_clip_comes_out_near_neutral(depth, full):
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

# Every code of every depth in both ranges comes back: luma, U and V each run through all
# codes (in video range luma from video black up, since the effect raises luma below black
# to black by design).
@group("layouts")
@pytest.mark.parametrize("full", [False, True], ids=["video range", "full range"])
@pytest.mark.parametrize("depth", [8, 10, 12, 16], ids=["%d-bit" % d for d in (8, 10, 12, 16)])
def test_every_code_comes_back(depth, full):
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


# Deep video-range rows are unpacked and packed in vector blocks of eight pixels: every width
# from one pixel to past two blocks, and one that ends in a part block, with codes above the
# depth's top code in the 16-bit words. At neutral settings each code comes back clamped to the
# top, and luma below black as black; one effect instance, and the render in the clip's own
# format, in place, give the same file.
DEEP_ROW_WIDTHS = (1, 3, 7, 8, 9, 13, 17, 99)
DEEP_ROW_CASES = [(layout, depth) for layout in ("444", "422", "420") for depth in (10, 12, 16)]


@group("layouts")
@pytest.mark.parametrize("layout, depth", DEEP_ROW_CASES,
                         ids=["layouts: %s %d-bit video range, widths %s, codes above the top come back clamped"
                              % (layout, depth, ",".join(str(w) for w in DEEP_ROW_WIDTHS))
                              for layout, depth in DEEP_ROW_CASES])
def test_deep_rows_of_every_width_come_back_clamped(layout, depth):
    rng = random.Random(depth * 1000 + int(layout))
    top, black = (1 << depth) - 1, 16 << (depth - 8)
    code = lambda: rng.randrange(1 << 16) if rng.random() < 0.2 else rng.randrange(1 << depth)
    for width in DEEP_ROW_WIDTHS:
        height = 5
        chroma_width = width if layout == "444" else (width + 1) // 2
        chroma_height = (height + 1) // 2 if layout == "420" else height
        planes = ([code() for _ in range(width * height)],
                  [code() for _ in range(chroma_width * chroma_height)],
                  [code() for _ in range(chroma_width * chroma_height)])
        media.write_y4m(path("deep.y4m"), width, height, 16, [planes], colour_space="C%sp%d" % (layout, depth),
                        extra_fields="F25:1 Ip A1:1")
        outputs = []
        for extra in ([], ["--jobs", "1"], ["--format", "Vuya"]):
            ovhost_ok("render", path("deep.y4m"), path("deep-out.y4m"), *extra)
            outputs.append(open(path("deep-out.y4m"), "rb").read())
        check(outputs[1] == outputs[0], "width %d: --jobs 1 gives another file" % width)
        check(outputs[2] == outputs[0], "width %d: the render in the clip's own format gives another file" % width)
        _, frames = media.read_y4m(path("deep-out.y4m"))
        wanted = [[min(max(c, black), top) for c in planes[0]]]
        if layout == "444":  # subsampled chroma goes through the resampling, which has its own cases
            wanted += [[min(c, top) for c in plane] for plane in planes[1:]]
        for name, want, got in zip("YUV", wanted, frames[0]):
            wrong = [i for i, (a, b) in enumerate(zip(want, got)) if a != b]
            check(not wrong, "width %d: %d %s codes wrong, first %d -> %d" % (
                width, len(wrong), name, want[wrong[0]], got[wrong[0]]) if wrong else "")


# ---------------------------------------------------------------- bad input

def truncated(source, name, keep):
    data = open(source, "rb").read()
    open(path(name), "wb").write(data[:keep(len(data))])
    return path(name)


BAD_INPUT_REFUSED_PATTERN = "a series is named with exactly one %d or %0Nd for the frame number"

BAD_INPUT_REFUSALS = [
    ("PNG whose kept chunk is damaged", ["render", "WORK/crc-text.png", "OUT.png"], 3,
     "cannot keep the PNG metadata: tEXt: CRC error"),
    ("PNG with more kept chunks than the limit", ["render", "WORK/many-texts.png", "OUT.png"], 3,
     "cannot keep the PNG metadata: tEXt: no space in chunk cache (at most 1000 chunks"),
    ("PNG with a kept chunk above the limit", ["render", "WORK/huge-icc.png", "OUT.png"], 3,
     "cannot keep the PNG metadata: iCCP: chunk data is too large (at most 1000 chunks of at most 16 MiB each)"),
    ("truncated JPEG", ["render", "WORK/cut.jpg", "OUT.png"], 3, "damaged JPEG file"),
    ("CMYK JPEG", ["render", "WORK/cmyk.jpg", "OUT.png"], 3, "CMYK JPEG is not supported"),
    ("JPEG above the size limit", ["render", "WORK/bomb.jpg", "OUT.png"], 3,
     "9000x16 is larger than the limit of 8192x8192 pixels"),
    ("JPEG with a header that lies about the size", ["render", "WORK/lying.jpg", "OUT.png"], 3,
     "damaged JPEG file"),
    ("JPEG without a picture", ["render", "WORK/noimage.jpg", "OUT.png"], 3, "damaged JPEG file"),
    ("two JPEG pictures in one file", ["render", "WORK/two.jpg", "OUT.png"], 3, "more than one JPEG picture"),
    ("series that matches no file", ["render", "WORK/series/none-%04d.png", "OUT.png"], 3,
     "no file matches 'WORK/series/none-%04d.png'"),
    ("series with a missing number", ["render", "WORK/series/gap-%02d.png", "OUT.y4m"], 3,
     "'WORK/series/gap-03.png' is missing from the series"),
    ("series of a Y4M clip", ["render", "WORK/series/clip-%d.png", "OUT.y4m"], 3,
     "a series holds PNG, JPEG, OpenEXR or TIFF files"),
    ("series pattern with %s", ["render", "WORK/series/%s-%04d.png", "OUT.png"], 2,
     "'%s' is not allowed: " + BAD_INPUT_REFUSED_PATTERN),
    ("series pattern with %n", ["render", "WORK/series/gap-%02d%n.png", "OUT.png"], 2,
     "'%n' is not allowed: " + BAD_INPUT_REFUSED_PATTERN),
    ("series pattern with two numbers", ["render", "WORK/series/%d-%02d.png", "OUT.png"], 2,
     "more than one frame number"),
    ("series pattern padded with spaces", ["render", "WORK/series/gap-%2d.png", "OUT.png"], 2,
     "'%2d' is not allowed"),
    ("series pattern with the number in a folder", ["render", "WORK/s%02d/f.png", "OUT.png"], 2,
     "the frame number must be in the file name"),
    ("--depth for a Y4M output", ["render", "WORK/good.y4m", "OUT.y4m", "--depth", "16"], 2,
     "--depth 16: sets the depth of a still output"),

    # name, arguments (OUT is the output path), exit code, message part
    ("missing input file", ["render", "WORK/missing.png", "OUT.png"], 3,
     "cannot open 'WORK/missing.png': No such file or directory"),
    ("input is a folder", ["render", "WORK/folder.png", "OUT.png"], 3, "it is a folder"),
    ("empty file", ["render", "WORK/empty.png", "OUT.png"], 3,
     "empty file, not a PNG, JPEG, Y4M, OpenEXR or TIFF file"),
    ("not a still or a clip", ["render", "WORK/text.png", "OUT.png"], 3, "not a PNG, JPEG, Y4M, OpenEXR or TIFF file"),
    ("truncated PNG", ["render", "WORK/truncated.png", "OUT.png"], 3, "damaged PNG file"),
    ("PNG cut inside its header", ["render", "WORK/header-only.png", "OUT.png"], 3, "damaged PNG file"),
    ("PNG with a bad checksum", ["render", "WORK/crc.png", "OUT.png"], 3, "damaged PNG file"),
    ("PNG above the size limit", ["render", "WORK/huge.png", "OUT.png"], 3,
     "8193x4 is larger than the limit of 8192x8192 pixels"),
    ("Y4M cut inside its header", ["render", "WORK/cut-header.y4m", "OUT.y4m"], 3, "truncated Y4M header"),
    ("Y4M frame without FRAME", ["render", "WORK/badframe.y4m", "OUT.y4m"], 3,
     "frame 1 does not start with FRAME"),
    ("Y4M 4:2:0 10-bit header larger than its frames", ["render", "WORK/lying.y4m", "OUT.y4m"], 3,
     "truncated Y4M stream: frame 1 has 96 of 192 bytes"),
    ("Y4M 4:2:0 10-bit above the size limit", ["render", "WORK/huge420.y4m", "OUT.y4m"], 3,
     "8x8193 is larger than the limit of 8192x8192 pixels"),
    # The forms that stay unsupported name the ffmpeg -pix_fmt that converts the clip.
    ("Y4M grey from ffmpeg (full range)", ["render", "WORK/grey.y4m", "OUT.y4m"], 3,
     "Cmono (grey only) is not supported"),
    ("Y4M grey converted to full-range 4:4:4", ["render", "WORK/grey.y4m", "OUT.y4m"], 3,
     "convert the clip with ffmpeg -pix_fmt yuvj444p -f yuv4mpegpipe"),
    ("Y4M 16-bit grey", ["render", "WORK/grey16.y4m", "OUT.y4m"], 3,
     "convert the clip with ffmpeg -pix_fmt yuv444p16le -strict -1 -f yuv4mpegpipe"),
    ("Y4M with alpha", ["render", "WORK/alpha.y4m", "OUT.y4m"], 3,
     "C444alpha (with alpha) is not supported"),
    ("Y4M 9-bit", ["render", "WORK/c420p9.y4m", "OUT.y4m"], 3,
     "C420p9 (9 bits) is not supported"),
    ("Y4M 9-bit converted to 10 bits", ["render", "WORK/c420p9.y4m", "OUT.y4m"], 3,
     "-pix_fmt yuv420p10le -strict -1"),
    ("Y4M 14-bit", ["render", "WORK/p14.y4m", "OUT.y4m"], 3, "-pix_fmt yuv422p16le -strict -1"),
    ("Y4M interlaced 4:2:0", ["render", "WORK/fields.y4m", "OUT.y4m"], 3,
     "C420jpeg with interlaced fields (It) is not supported"),
    ("Y4M interlaced 4:2:0 converted to 4:2:2", ["render", "WORK/fields.y4m", "OUT.y4m"], 3,
     "-vf scale=interl=1 -pix_fmt yuv422p -f yuv4mpegpipe"),
    ("Y4M colour space of an unknown spelling", ["render", "WORK/odd.y4m", "OUT.y4m"], 3,
     "Y4M colour space C420p10jpeg is not supported (supported: C444, C422, C420jpeg, C420mpeg2, C420paldv, "
     "C420, C411, in 8 bits or with p10, p12, p16 after the layout)"),
    ("Y4M above the size limit", ["render", "WORK/huge.y4m", "OUT.y4m"], 3,
     "9000x16 is larger than the limit of 8192x8192 pixels"),
    ("Y4M without width", ["render", "WORK/nowidth.y4m", "OUT.y4m"], 3, "no width (W)"),
    ("Y4M without frames", ["render", "WORK/noframes.y4m", "OUT.y4m"], 3, "holds no frame"),
]
# Faults after the first picture, written to a series: the run fails with the fault's
# frame named, and what it leaves is the series up to that frame, each file whole.
BAD_INPUT_AFTER_FIRST = [
    # name, input, message part
    ("PNG stream cut inside its second picture", "WORK/cut.pngs",
     "'WORK/cut.pngs', picture 2: damaged PNG file"),
    ("PNG stream with bytes after a picture", "WORK/garbage.pngs",
     "after picture 1, bytes that do not begin a PNG picture"),
    ("PNG stream whose pictures differ in size", "WORK/sizes.pngs",
     "picture 2: 6x8 8-bit, but the first picture is 8x6 8-bit"),
    ("PNG stream with a picture above the size limit", "WORK/bomb.pngs",
     "picture 2: 8193x4 is larger than the limit of 8192x8192 pixels"),
    ("PNG stream with a header that lies about the size", "WORK/lying.pngs", "picture 2: damaged PNG file"),
    ("series whose pictures differ in size", "WORK/series/mixed-%d.png",
     "'WORK/series/mixed-2.png': 6x8 8-bit, but the first picture is 8x6 8-bit"),
]


@pytest.fixture(scope="module")
def bad_inputs(good_inputs):
    """The damaged and unreadable inputs of the refusals, in the work folder; returns the
    picture that the PNG streams and series begin with."""
    good_png, good_y4m = good_inputs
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
    truncated(good_y4m, "cut-header.y4m", lambda n: 20)

    # PNG streams and series, JPEG stills, metadata.
    picture = media.png_bytes(8, 6, 3, 8, varied_rgb(8, 6, 3, 8))
    other_size = media.png_bytes(6, 8, 3, 8, varied_rgb(6, 8, 3, 8))
    bomb = media.png_bytes(1, 1, 3, 8, [0, 0, 0], ihdr_size=(8193, 4))
    lying = media.png_bytes(8, 6, 3, 8, varied_rgb(8, 6, 3, 8), ihdr_size=(8, 60))
    streams = {
        "cut.pngs": picture + picture[:len(picture) // 2],
        "garbage.pngs": picture + b"GIF89a and more",
        "sizes.pngs": picture + other_size,
        "bomb.pngs": picture + bomb,
        "lying.pngs": picture + lying,
        "crc-text.png": media.png_with_chunks(picture, media.png_chunk(b"tEXt", b"Title\x00x")[:-1] + b"\x00"),
        "many-texts.png": media.png_with_chunks(picture, b"".join(media.png_chunk(b"tEXt", b"k\x00%d" % n)
                                                                 for n in range(1001))),
        "huge-icc.png": media.png_with_chunks(picture, media.png_chunk(b"iCCP", b"p\x00\x00" + bytes(16 << 20))),
    }
    for name, data in streams.items():
        open(path(name), "wb").write(data)
    jpeg = shell("ffmpeg -v error -y -f lavfi -i testsrc2=size=48x32 -frames:v 1 -f mjpeg -")
    jpegs = {
        "cut.jpg": jpeg.stdout[:len(jpeg.stdout) // 2],
        "cmyk.jpg": media.jpeg_bytes(16, 8, 4),
        "bomb.jpg": media.jpeg_bytes(16, 8, 3, sof_size=(9000, 16)),
        "lying.jpg": media.jpeg_bytes(16, 8, 3, sof_size=(64, 64)),
        "two.jpg": jpeg.stdout + jpeg.stdout,
        "noimage.jpg": jpeg.stdout[:2] + b"\xff\xd9",
    }
    for name, data in jpegs.items():
        open(path(name), "wb").write(data)
    series = path("series")
    os.makedirs(series, exist_ok=True)
    for n, data in [(1, picture), (2, picture), (4, picture)]:
        open(os.path.join(series, "gap-%02d.png" % n), "wb").write(data)
    for n, data in [(1, picture), (2, other_size)]:
        open(os.path.join(series, "mixed-%d.png" % n), "wb").write(data)
    open(os.path.join(series, "clip-1.png"), "wb").write(open(good_y4m, "rb").read())
    return picture


@group("bad_input")
@pytest.mark.parametrize("args, code, message", cases(BAD_INPUT_REFUSALS))
def test_bad_input_refused(bad_inputs, args, code, message):
    e2e.refused(args, code, message)


@group("bad_input")
@pytest.mark.parametrize("name, source, message", BAD_INPUT_AFTER_FIRST,
                         ids=["bad input: " + name
                              for name, source, message in BAD_INPUT_AFTER_FIRST])
def test_bad_input_after_the_first_picture(bad_inputs, name, source, message):
    source, message = e2e.in_work([source])[0], message.replace("WORK/", path(""))
    folder = fresh_folder("partial")
    result = ovhost("render", source, os.path.join(folder, "o-%d.png"), "--jobs", "2")
    lines = result.stderr.decode().splitlines()
    check(result.returncode == 3, "exit %d: %r" % (result.returncode, lines))
    check(len(lines) == 1 and message in lines[0], "message %r lacks %r" % (lines, message))
    names = sorted(os.listdir(folder))
    check(names == ["o-1.png"], "left behind: %r" % names)
    first = media.read_png_bytes(bad_inputs)[4]
    check(media.read_png(os.path.join(folder, "o-1.png"))[4] == first, "frame 1 is not whole")


@group("bad_input")
def test_output_series_not_png(good_inputs):
    """bad input: an output series that is not of stills"""
    good_png, _ = good_inputs
    folder = fresh_folder("not-png")
    result = ovhost("render", good_png, os.path.join(folder, "o-%03d.y4m"))
    check(result.returncode == 2 and b"a numbered series is written as still files" in result.stderr,
          "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    check(os.listdir(folder) == [], "left behind: %r" % os.listdir(folder))


@group("bad_input")
def test_old_output_survives(bad_inputs):
    """bad input: a failed render leaves an existing output as it was"""
    output = path("kept.png")
    open(output, "wb").write(b"old contents")
    result = ovhost("render", path("truncated.png"), output)
    check(result.returncode == 3, "exit %d" % result.returncode)
    check(open(output, "rb").read() == b"old contents", "the existing output was damaged")
    check(not [f for f in os.listdir(e2e.WORK) if ".ovhost-" in f], "a temporary file was left")


# A clip that breaks off keeps the frames before the fault, from a file as from a pipe.
@pytest.fixture(scope="module")
def five_frames(work):
    """A clip of five frames, where each frame starts, and its render."""
    clip = video_range_y4m("five.y4m", 8, 4, 8, 5)
    clip_data = open(clip, "rb").read()
    starts, at = [], clip_data.index(b"FRAME")
    while at >= 0:
        starts.append(at)
        at = clip_data.find(b"FRAME", at + 1)
    reference = path("five-out.y4m")
    ovhost_ok("render", clip, reference, "--set", "Midtones Saturation=120")
    return clip_data, starts, open(reference, "rb").read()


FRAME_BYTES = 6 + 8 * 4 * 3
TRUNCATIONS = [
    # name, bytes kept of the clip (of the frames' starts and its size), frames kept in the
    # output, message part
    ("inside the FRAME tag of frame 3", lambda starts, size: starts[2] + 3, 2,
     "truncated Y4M stream: frame 3 is incomplete"),
    ("after the header line of frame 2", lambda starts, size: starts[1] + 5, 1,
     "truncated Y4M stream: frame 2 is incomplete"),
    ("right after frame 4's header, before its data", lambda starts, size: starts[3] + 6, 3,
     "truncated Y4M stream: frame 4 has 0 of 96 bytes"),
    ("in the middle of frame 4's data", lambda starts, size: starts[3] + 6 + 50, 3,
     "truncated Y4M stream: frame 4 has 50 of 96 bytes"),
    ("one byte before the end of frame 5", lambda starts, size: size - 1, 4,
     "truncated Y4M stream: frame 5 has 95 of 96 bytes"),
    ("in the middle of frame 1's data", lambda starts, size: starts[0] + 6 + 10, 0,
     "truncated Y4M stream: frame 1 has 10 of 96 bytes"),
]


@group("bad_input")
@pytest.mark.parametrize("piped", [False, True], ids=["from a file", "from standard input"])
@pytest.mark.parametrize("name, keep, frames_kept, message", TRUNCATIONS, ids=[t[0] for t in TRUNCATIONS])
def test_failed_clip_keeps_the_frames_before_it(five_frames, name, keep, frames_kept, message, piped):
    clip_data, starts, reference_data = five_frames
    keep = keep(starts, len(clip_data))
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
    check(kept == reference_data[:header_end + frames_kept * FRAME_BYTES],
          "the output is not the header and the first %d rendered frames" % frames_kept)
    probe = shell("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 '%s'"
                  % out)
    check(probe.stdout.decode().strip() == str(frames_kept), "ffprobe counts %r" % probe.stdout.decode())
    numbers = [f["frame"] for f in json.load(open(stats))["frames"]]
    check(numbers == list(range(1, frames_kept + 1)), "stats of frames %r" % numbers)


@group("bad_input")
def test_truncated_stdin(good_inputs):
    """bad input: a truncated clip on standard input"""
    _, good_y4m = good_inputs
    data = open(good_y4m, "rb").read()
    result = ovhost("render", "-", "-", stdin=data[:-5])
    check(result.returncode == 3 and b"truncated Y4M stream: frame 3" in result.stderr,
          "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))


# A subsampled clip cut in its third frame keeps its first two, in its own layout.
@group("bad_input")
@pytest.mark.parametrize("piped", [True, False], ids=["on standard input", "from a file"])
def test_truncated_420_keeps_the_frames_before_the_fault(bad_inputs, piped):
    data = open(path("truncated420.y4m"), "rb").read()
    out = path("kept420.y4m")
    if os.path.exists(out):
        os.remove(out)
    if piped:
        result = ovhost("render", "-", "-", "--jobs", "2", stdin=data)
        kept = result.stdout
    else:
        result = ovhost("render", path("truncated420.y4m"), out, "--jobs", "2")
        kept = open(out, "rb").read() if os.path.exists(out) else b""
    lines = result.stderr.decode().splitlines()
    check(result.returncode == 3 and len(lines) == 1 and
          lines[0].startswith("ovhost: frame 3: ") and
          "truncated Y4M stream: frame 3 has 1436 of 1536 bytes; the 2 frames before it are in " in lines[0],
          "exit %d: %r" % (result.returncode, lines))
    check(kept == data[:len(data) - 1436 - len(b"FRAME\n")], "the output is not the header and the first 2 frames")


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


OUTPUT_PATHS_WRITTEN = [
    # name, how the path is made, returns (the path given, the file that must hold the output)
    ("a new file", make_new_file),
    ("an existing regular file", make_regular_file),
    ("a symlink to a file", make_link_to_file),
    ("a symlink to a symlink to a file in another folder", make_link_chain),
    ("a dangling symlink, its target created", make_dangling_link),
]


@pytest.fixture(scope="module")
def output_inputs(work):
    """The clip and the picture that every output path's run renders, and what each output
    holds when written to a new file: what every other path must end up holding, or its
    reader must get."""
    clip = video_range_y4m("paths-clip.y4m", 12, 8, 8, 3)
    image = path("paths-image.png")
    media.write_png(image, 23, 17, 3, 8, varied_rgb(23, 17, 3, 8))
    inputs = {"CLIP": clip, "IMAGE": image}
    expected = {}
    for role, role_args, extension in OUTPUT_ROLES:
        folder = path("paths-reference")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        result = run_for_path(inputs, role_args, os.path.join(folder, "out" + extension), folder)
        check(result.returncode == 0, "the reference run of %s failed: %s" % (role, result.stderr.decode()))
        expected[role] = open(os.path.join(folder, "out" + extension), "rb").read()
    return inputs, expected


def run_for_path(inputs, role_args, output, folder, extra=(), stdout=subprocess.PIPE):
    args = [inputs.get(a, "P" if a == "P" else a.replace("KEEP", os.path.join(folder, "keep"))) for a in role_args]
    args = [output if a == "P" else a for a in args]
    return subprocess.run([e2e.OVHOST] + list(extra) + args + ["--set", "Midtones Saturation=130"], stdout=stdout,
                          stderr=subprocess.PIPE, timeout=60)


def paths_folder():
    folder = path("paths")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def null_device(folder):
    """A null device to write to. As root, one of the case's own (the numbers of /dev/null):
    a fault that replaced the device node replaces that one, not the machine's. Any other user
    gets /dev/null itself, which it cannot replace."""
    if os.geteuid() != 0:
        return "/dev/null"
    node = os.path.join(folder, "null")
    os.mknod(node, stat.S_IFCHR | 0o666, os.makedev(1, 3))
    return node


ROLE_IDS = [role for role, _, _ in OUTPUT_ROLES]


@group("output_paths")
@pytest.mark.parametrize("role, role_args, extension", OUTPUT_ROLES, ids=ROLE_IDS)
@pytest.mark.parametrize("kind, make", OUTPUT_PATHS_WRITTEN, ids=[kind for kind, _ in OUTPUT_PATHS_WRITTEN])
def test_written_what_sits_there_keeps_its_kind(output_inputs, kind, make, role, role_args, extension):
    """output paths: the output as each kind of path is written, what sits there keeps its kind"""
    inputs, expected = output_inputs
    folder = paths_folder()
    given, target = make(folder, "out" + extension)
    before = snapshot(folder)
    result = run_for_path(inputs, role_args, given, folder)
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    after = snapshot(folder)
    links = {k: v for k, v in before.items() if v[0] == "link"}
    check(all(after.get(k) == v for k, v in links.items()), "a link changed: %r" % after)
    relative = os.path.relpath(target, folder)
    check(after.get(relative, ("missing",))[0] == "file", "%s is %r" % (relative, after.get(relative)))
    check(after[relative][1] == expected[role], "%s does not hold the output" % relative)
    check(not [k for k in after if ".ovhost-" in k], "a temporary file was left: %r" % sorted(after))


@group("output_paths")
@pytest.mark.parametrize("role, role_args, extension", OUTPUT_ROLES, ids=ROLE_IDS)
def test_to_a_fifo_goes_to_its_reader_the_fifo_stays(output_inputs, role, role_args, extension):
    inputs, expected = output_inputs
    folder = paths_folder()
    given, _ = make_fifo(folder, "out" + extension)
    # Should the FIFO be replaced, the reader never sees a writer and gives up.
    reader = subprocess.Popen(["timeout", "20", "cat", given], stdout=subprocess.PIPE)
    try:
        result = run_for_path(inputs, role_args, given, folder)
    finally:
        got = reader.communicate(timeout=60)[0]
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    check(stat.S_ISFIFO(os.lstat(given).st_mode), "the FIFO was replaced")
    check(got == expected[role], "the reader got %d bytes, not the %d of the output" % (
        len(got), len(expected[role])))
    check(not [k for k in snapshot(folder) if ".ovhost-" in k], "a temporary file was left")


@group("output_paths")
@pytest.mark.parametrize("role, role_args, extension", OUTPUT_ROLES, ids=ROLE_IDS)
def test_to_a_null_device_is_written_to_the_device_which_stays(output_inputs, role, role_args, extension):
    inputs, _ = output_inputs
    folder = paths_folder()
    device = null_device(folder)
    result = run_for_path(inputs, role_args, device, folder)
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    check(stat.S_ISCHR(os.lstat(device).st_mode), "%s is no longer a character device" % device)


# A plot is asked for by a name ending in .png, which these paths lack: they get the CSV.
TEXT_ROLES = [r for r in OUTPUT_ROLES if r[0] != "the histogram plot"]


@group("output_paths")
@pytest.mark.parametrize("role, role_args, extension", TEXT_ROLES, ids=[r[0] for r in TEXT_ROLES])
@pytest.mark.parametrize("descriptor", ["/dev/stdout", "/dev/fd/1"])
def test_standard_output_appending_to_a_file_is_appended(output_inputs, descriptor, role, role_args, extension):
    # Standard output appends to a log: the output must follow what is there, in the same
    # file, as a shell's redirection means it.
    inputs, expected = output_inputs
    folder = paths_folder()
    log = os.path.join(folder, "run.log")
    open(log, "wb").write(b"earlier lines\n")
    inode = os.stat(log).st_ino
    with open(log, "ab") as appending:
        result = run_for_path(inputs, role_args, descriptor, folder, stdout=appending)
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr.decode().strip()))
    check(os.stat(log).st_ino == inode, "the log was replaced")
    check(open(log, "rb").read() == b"earlier lines\n" + expected[role],
          "the log does not hold its earlier lines and then the output")
    check(not [k for k in snapshot(folder) if ".ovhost-" in k], "a temporary file was left")


EARLY_FAILURES = [
    # name, what is added to the run's arguments, exit code
    ("an unknown parameter", ["--set", "Midtones Saturaton=120"], 2),
    ("a module that is not there", ["--module", "WORK/no-module.so"], 5),
]


@group("output_paths")
@pytest.mark.parametrize("role, role_args, extension", OUTPUT_ROLES, ids=ROLE_IDS)
@pytest.mark.parametrize("failure, extra, code", EARLY_FAILURES, ids=[f[0] for f in EARLY_FAILURES])
def test_to_a_fifo_the_run_failing_before_any_output_the_reader_is_told(output_inputs, failure, extra, code,
                                                                          role, role_args, extension):
    inputs, _ = output_inputs
    folder = paths_folder()
    given, _ = make_fifo(folder, "out" + extension)
    # The reader waits before the run starts; it must see the end of the stream once the run
    # has failed, instead of a FIFO that no writer ever opens. (On Linux a FIFO hangs up only
    # after a writer has come and gone.)
    reader = os.open(given, os.O_RDONLY | os.O_NONBLOCK)
    try:
        result = run_for_path(inputs, role_args, given, folder, extra=e2e.in_work(extra))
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


REFUSED_PATHS = [
    # name, how the path is made
    ("a folder", make_folder),
    ("a symlink to a folder", make_link_to_folder),
]


@group("output_paths")
@pytest.mark.parametrize("role, role_args, extension", OUTPUT_ROLES, ids=ROLE_IDS)
@pytest.mark.parametrize("kind, make", REFUSED_PATHS, ids=[kind for kind, _ in REFUSED_PATHS])
def test_refused_nothing_written(output_inputs, kind, make, role, role_args, extension):
    inputs, _ = output_inputs
    folder = paths_folder()
    given, _ = make(folder, "out" + extension)
    before = snapshot(folder)
    result = run_for_path(inputs, role_args, given, folder)
    lines = result.stderr.decode().splitlines()
    check(result.returncode == 4, "exit %d: %r" % (result.returncode, lines))
    check(lines == ["ovhost: cannot write '%s': it is a folder" % given], "stderr %r" % lines)
    check(snapshot(folder) == before, "the folder changed: %r" % snapshot(folder))
