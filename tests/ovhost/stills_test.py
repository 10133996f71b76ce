"""End-to-end tests of ovhost's stills beyond PNG: OpenEXR and TIFF in and out, JPEG out, and
the metadata that goes from any still format to any other. Inputs are made by still_codecs.py
and media.py, their tiled, compressed and planar forms by OpenEXR's and libtiff's own tools.

Groups (conftest.py runs one): exr, tiff, jpeg_out, graded_stills, still_metadata, bad_stills.
"""

import math
import os
import random
import re
import struct
import subprocess
import zlib

import pytest

import media
import still_codecs as codecs
from end_to_end import check, ovhost, ovhost_ok, path, cases, group, varied_rgb


def tool(*args):
    result = subprocess.run(list(args), capture_output=True)
    check(result.returncode == 0, "%s failed: %s" % (args[0], result.stderr.decode().strip()))
    return result.stdout.decode()


def exr_compression(file):
    return re.search(r"compression \(type compression\): (\w+)", tool("exrheader", file)).group(1)


# Every kind of value that a file can hold. At neutral settings the effect gives a grey pixel
# (R = G = B) back bit for bit when it is finite and not negative, above 1.0, the largest value
# and subnormals included; its luma is raised to 0 when negative (-0 too), and an infinity
# meets itself in the chroma and comes back as NaN. A coloured pixel goes through the working
# format's chroma and back, within a few units in the last place of its largest component.
HALF_VALUES = [0x0000, 0x8000, 0x3C00, 0x4100, 0xB800, 0x7BFF, 0xFBFF, 0x7C00, 0xFC00, 0x0001, 0x03FF, 0x8001,
               0x3555, 0x5A00]
FLOAT_VALUES = [0x00000000, 0x80000000, 0x3F800000, 0x40200000, 0xBF000000, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000,
                0xFF800000, 0x00000001, 0x007FFFFF, 0x80000001, 0x3EAAAAAB, 0x47000000]
WIDTH, HEIGHT = 7, 5
HALF, FLOAT = codecs.EXR_HALF, codecs.EXR_FLOAT


def value_of(kind, bits):
    if kind == HALF:
        return struct.unpack("<e", struct.pack("<H", bits))[0]
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def neutral_result(kind, bits):
    """What the effect gives back for a grey of `bits` at neutral settings: the bits, 0, or None
    for NaN."""
    value = value_of(kind, bits)
    if math.isinf(value):
        return None
    return 0 if value < 0 or bits == (0x8000 if kind == HALF else 0x80000000) else bits


def colour_values(kind):
    """Finite, non-negative values, for the coloured pixels."""
    return [v for v in (HALF_VALUES if kind == HALF else FLOAT_VALUES) if neutral_result(kind, v) == v]


def exr_samples(kind, channels):
    """Row 0 and 1: a grey of every value; below, coloured pixels of the finite, non-negative ones."""
    values = HALF_VALUES if kind == HALF else FLOAT_VALUES
    colours = colour_values(kind)
    one = 0x3C00 if kind == HALF else 0x3F800000
    samples = {c: [] for c in "RGB"}
    for i in range(WIDTH * HEIGHT):
        for k, c in enumerate("RGB"):
            grey = i < len(values)
            samples[c].append(values[i] if grey else colours[(i * 5 + k * 3) % len(colours)])
    if "A" in channels:
        samples["A"] = [values[(i * 7 + 1) % len(values)] if i % 3 else one for i in range(WIDTH * HEIGHT)]
    return samples


def check_neutral(kind, got, sent):
    """`got` is what the effect gives back for `sent` (exr_samples), {channel: samples as bits},
    at neutral settings."""
    greys = len(HALF_VALUES if kind == HALF else FLOAT_VALUES)
    for channel in sent:
        for i, (out, bits) in enumerate(zip(got[channel], sent[channel])):
            where = "channel %s, pixel %d: %#x for %#x" % (channel, i, out, bits)
            if channel == "A":
                check(out == bits, where)
            elif i < greys:
                expected = neutral_result(kind, bits)
                check(out == expected or (expected is None and math.isnan(value_of(kind, out))), where)
            else:
                largest = max(value_of(kind, sent[c][i]) for c in "RGB")
                value = value_of(kind, bits)
                room = 4 * 2.0 ** -23 * largest + (2.0 ** -11 * value + 2.0 ** -24 if kind == HALF else 0)
                check(abs(value_of(kind, out) - value) <= room, where)


def exr_input(name, kind, channels, variant):
    """An OpenEXR input: scanline without compression, or made from one by exrmaketiled."""
    plain = path(name + "-plain.exr")
    samples = exr_samples(kind, channels)
    with open(plain, "wb") as f:
        f.write(codecs.exr_bytes(WIDTH, HEIGHT, channels, kind, samples))
    if variant == "scanline":
        return plain, samples
    compression = {"tiled": "none", "tiled zip": "zip", "tiled piz": "piz"}[variant]
    tiled = path(name + ".exr")
    tool("exrmaketiled", "-t", "4", "2", "-z", compression, plain, tiled)
    return tiled, samples


def readable_exr(file):
    """The file as still_codecs reads it: tiled and uncompressed, by OpenEXR's own tool."""
    if exr_compression(file) == "none":
        return codecs.read_exr(file)
    tiled = file + "-tiled.exr"
    tool("exrmaketiled", "-t", "3", "3", "-z", "none", file, tiled)
    return codecs.read_exr(tiled)


EXR_ROUND_TRIPS = [
    # name, channel type, channels, variant
    ("half RGB scanline", codecs.EXR_HALF, "RGB", "scanline"),
    ("half RGBA scanline", codecs.EXR_HALF, "RGBA", "scanline"),
    ("float RGB scanline", codecs.EXR_FLOAT, "RGB", "scanline"),
    ("float RGBA tiled", codecs.EXR_FLOAT, "RGBA", "tiled"),
    ("half RGBA tiled zip", codecs.EXR_HALF, "RGBA", "tiled zip"),
    ("float RGB tiled piz", codecs.EXR_FLOAT, "RGB", "tiled piz"),
]


@group("exr")
@pytest.mark.parametrize("kind, channels, variant", cases(EXR_ROUND_TRIPS))
def test_exr_values_come_back_bit_for_bit(kind, channels, variant):
    name = "rt-%d-%s-%s" % (kind, channels, variant.replace(" ", "-"))
    source, samples = exr_input(name, kind, channels, variant)
    out = path(name + "-out.exr")
    ovhost_ok("render", source, out)
    check(exr_compression(out) == exr_compression(source), "the compression changed")
    width, height, got, _ = readable_exr(out)
    check((width, height) == (WIDTH, HEIGHT), "size %dx%d" % (width, height))
    check(sorted(got) == sorted(channels), "channels %s" % sorted(got))
    for channel in channels:
        check(got[channel][0] == kind, "channel %s changed its type" % channel)
    check_neutral(kind, {c: got[c][1] for c in channels}, samples)


@group("exr")
def test_exr_series_is_rendered_file_by_file():
    for n in (1, 2):
        samples = exr_samples(codecs.EXR_HALF, "RGB")
        if n == 2:
            samples["R"], samples["B"] = samples["B"], samples["R"]
        with open(path("plate.%04d.exr" % n), "wb") as f:
            f.write(codecs.exr_bytes(WIDTH, HEIGHT, "RGB", codecs.EXR_HALF, samples))
    ovhost_ok("render", path("plate.%04d.exr"), path("graded.%04d.exr"), "--quiet")
    for n in (1, 2):
        sent = {c: v[1] for c, v in codecs.read_exr(path("plate.%04d.exr" % n))[2].items()}
        check_neutral(HALF, {c: v[1] for c, v in codecs.read_exr(path("graded.%04d.exr" % n))[2].items()}, sent)


# ---------------------------------------------------------------- TIFF

def tiff_samples(channels, depth):
    if depth != 32:
        return varied_rgb(WIDTH, HEIGHT, channels, depth)
    planes = exr_samples(FLOAT, "RGBA"[:channels])
    return [planes[c][i] for i in range(WIDTH * HEIGHT) for c in "RGBA"[:channels]]


def planes_of(samples, channels):
    return {c: samples[k::channels] for k, c in enumerate("RGBA"[:channels])}


def tiff_input(name, channels, depth, variant, tags=None):
    plain = path(name + "-plain.tif")
    samples = tiff_samples(channels, depth)
    with open(plain, "wb") as f:
        f.write(codecs.tiff_bytes(WIDTH, HEIGHT, channels, depth, samples, tags))
    if variant == "plain":
        return plain, samples
    if variant.startswith("planar"):
        with open(plain, "wb") as f:
            f.write(codecs.tiff_bytes(WIDTH, HEIGHT, channels, depth, samples, tags, planar=True))
    options = {"lzw": ["-c", "lzw"], "planar zip": ["-c", "zip"],
               "tiled": ["-t", "-w", "16", "-l", "16"], "packbits": ["-c", "packbits"]}[variant]
    made = path(name + ".tif")
    tool("tiffcp", *options, plain, made)
    return made, samples


def tiff_compression(file):
    return re.search(r"Compression Scheme: (\S+)", tool("tiffinfo", file)).group(1)


def readable_tiff(file):
    """The file as still_codecs reads it: uncompressed, by libtiff's own tool."""
    plain = file + "-plain.tif"
    tool("tiffcp", "-c", "none", "-s", "-r", "1000000", file, plain)
    return codecs.read_tiff(plain)


TIFF_ROUND_TRIPS = [
    # name, channels, depth, variant
    ("8-bit RGB", 3, 8, "plain"),
    ("8-bit RGBA LZW", 4, 8, "lzw"),
    ("16-bit RGB planar Deflate", 3, 16, "planar zip"),
    ("16-bit RGBA tiled", 4, 16, "tiled"),
    ("float RGB", 3, 32, "plain"),
    ("float RGBA planar Deflate", 4, 32, "planar zip"),
    ("8-bit RGB PackBits", 3, 8, "packbits"),
]


@group("tiff")
@pytest.mark.parametrize("channels, depth, variant", cases(TIFF_ROUND_TRIPS))
def test_tiff_samples_come_back(channels, depth, variant):
    name = "rt-%d-%d-%s" % (channels, depth, variant.replace(" ", "-"))
    source, samples = tiff_input(name, channels, depth, variant)
    out = path(name + "-out.tif")
    ovhost_ok("render", source, out)
    check(tiff_compression(out) == tiff_compression(source), "compression %s, not %s" % (
        tiff_compression(out), tiff_compression(source)))
    width, height, got_channels, got_depth, got, _ = readable_tiff(out)
    check((width, height, got_channels, got_depth) == (WIDTH, HEIGHT, channels, depth),
          "%dx%d, %d channels of %d bits" % (width, height, got_channels, got_depth))
    if depth == 32:
        check_neutral(FLOAT, planes_of(got, channels), planes_of(samples, channels))
    else:
        wrong = [(i, a, b) for i, (a, b) in enumerate(zip(got, samples)) if a != b]
        check(not wrong, "(index, out, in) %s" % wrong[:4])


STILL_TO_STILL = [
    # name, input depth, output, the depth it is written in, the line that says so
    ("16-bit TIFF to PNG keeps 16 bits", 16, "png", 16, None),
    ("float TIFF to PNG is written in 16 bits", 32, "png", 16, "holds 16-bit samples at most"),
    ("8-bit TIFF to OpenEXR is float", 8, "exr", 32, None),
    ("float TIFF to OpenEXR", 32, "exr", 32, None),
]


@group("tiff")
@pytest.mark.parametrize("depth, output, written, said", cases(STILL_TO_STILL))
def test_still_to_still_in_the_deepest_format_both_carry(depth, output, written, said):
    source, samples = tiff_input("any-%d" % depth, 3, depth, "plain")
    out = path("any-%d.%s" % (depth, output))
    result = ovhost_ok("render", source, out)
    check((said is None) == (b"at most" not in result.stderr) and (said is None or said.encode() in result.stderr),
          "stderr: %s" % result.stderr.decode())
    if output == "png":
        got = media.read_png(out)
        check(got[3] == written, "a %d-bit PNG" % got[3])
        if depth == 16:
            check(got[4] == samples, "the samples changed")
        return
    channels = readable_exr(out)[2]
    check(all(channels[c][0] == FLOAT for c in "RGB"), "the channels are not float")
    got = {c: list(channels[c][1]) for c in "RGB"}
    if depth == 32:
        check_neutral(FLOAT, got, planes_of(samples, 3))
    else:
        # An 8-bit sample v is v / 255 in float, within the working format's rounding.
        worst = max(abs(value_of(FLOAT, b) * 255 - v) for c in "RGB" for b, v in zip(got[c], planes_of(samples, 3)[c]))
        check(worst < 1e-3, "a sample is %g of an 8-bit code away" % worst)


# ---------------------------------------------------------------- JPEG out

def jpeg_segments(data):
    """(marker, body) of each segment before the scan."""
    pos, segments = 2, []
    while data[pos] == 0xFF and data[pos + 1] != 0xDA:
        (length,) = struct.unpack(">H", data[pos + 2:pos + 4])
        segments.append((data[pos + 1], data[pos + 4:pos + 2 + length]))
        pos += 2 + length
    return segments


def luma_sampling(data):
    body = dict(jpeg_segments(data))[0xC0]
    return body[7]


def first_luma_quantiser(data):
    return [body for marker, body in jpeg_segments(data) if marker == 0xDB][0][1]


def smooth_png(name, depth=8):
    top = (1 << depth) - 1
    pixels = []
    for y in range(16):
        for x in range(16):
            pixels += [top * x // 15, top * y // 15, top * (30 - x - y) // 30]
    media.write_png(path(name), 16, 16, 3, depth, pixels)
    return path(name), pixels


def decoded(jpeg):
    png = jpeg + ".png"
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", jpeg, "-pix_fmt", "rgb24", png], check=True)
    return media.read_png(png)[4]


JPEG_SETTINGS = [
    # name, options, luma sampling (h << 4 | v), first luma quantiser (libjpeg's scaled table)
    ("default: quality 95, 4:4:4", [], 0x11, 2),
    ("quality 50", ["--quality", "50"], 0x11, 16),
    ("quality 100 with 4:2:0", ["--quality", "100", "--chroma", "420"], 0x22, 1),
]


@group("jpeg_out")
@pytest.mark.parametrize("options, sampling, quantiser", cases(JPEG_SETTINGS))
def test_jpeg_output_settings(options, sampling, quantiser):
    source, pixels = smooth_png("smooth.png")
    out = path("out-%s.jpg" % "-".join(options))
    ovhost_ok("render", source, out, *options)
    data = open(out, "rb").read()
    check(luma_sampling(data) == sampling, "luma sampling %#x" % luma_sampling(data))
    check(first_luma_quantiser(data) == quantiser, "first quantiser %d" % first_luma_quantiser(data))
    worst = max(abs(a - b) for a, b in zip(decoded(out), pixels))
    check(worst <= (40 if options else 8), "a sample is %d away" % worst)


@group("jpeg_out")
def test_jpeg_output_takes_16_bits_in_8_and_says_so():
    source, pixels = smooth_png("smooth16.png", 16)
    result = ovhost_ok("render", source, path("from16.jpg"))
    check(b"holds 8-bit samples at most" in result.stderr, result.stderr.decode())
    worst = max(abs(a - (b * 255 + 32767) // 65535) for a, b in zip(decoded(path("from16.jpg")), pixels))
    check(worst <= 8, "a sample is %d away" % worst)


# ---------------------------------------------------------------- graded: the same as 16-bit PNG

GRADE = ["--set", "Midtones Saturation=150", "--set", "Shadows Hue Angle=-20", "--pick", "white=250,240,225"]


def graded_png_reference(depth):
    source, pixels = smooth_png("grade-src-%d.png" % depth, depth)
    ovhost_ok("render", source, path("grade-ref-%d.png" % depth), "--quiet", *GRADE)
    return pixels, media.read_png(path("grade-ref-%d.png" % depth))[4]


def graded_exr(pixels):
    floats = [struct.unpack("<I", struct.pack("<f", v / 65535.0))[0] for v in pixels]
    with open(path("grade-src.exr"), "wb") as f:
        f.write(codecs.exr_bytes(16, 16, "RGB", codecs.EXR_FLOAT, {c: floats[k::3] for k, c in enumerate("RGB")}))
    ovhost_ok("render", path("grade-src.exr"), path("grade-out.exr"), "--quiet", *GRADE)
    channels = codecs.read_exr(path("grade-out.exr"))[2]
    out = []
    for i in range(256):
        out += [struct.unpack("<f", struct.pack("<I", channels[c][1][i]))[0] * 65535 for c in "RGB"]
    # Float keeps what the 16-bit output clips at its ends.
    return [min(max(v, 0), 65535) for v in out], 1.5


def graded_tiff(pixels):
    with open(path("grade-src.tif"), "wb") as f:
        f.write(codecs.tiff_bytes(16, 16, 3, 16, pixels))
    ovhost_ok("render", path("grade-src.tif"), path("grade-out.tif"), "--quiet", *GRADE)
    return codecs.read_tiff(path("grade-out.tif"))[4], 0


def graded_jpeg(pixels):
    media.write_png(path("grade-src8.png"), 16, 16, 3, 16, pixels)
    ovhost_ok("render", path("grade-src8.png"), path("grade-out.jpg"), "--quiet", "--quality", "100", *GRADE)
    return [v * 257 for v in decoded(path("grade-out.jpg"))], 6 * 257


GRADED_ROUTES = [
    # name, the route: its output as 16-bit codes, and how far that output's own quantisation
    # lets it be from the 16-bit PNG's
    ("float OpenEXR", graded_exr),
    ("16-bit TIFF", graded_tiff),
    ("JPEG", graded_jpeg),
]


@group("graded_stills")
@pytest.mark.parametrize("route", cases(GRADED_ROUTES))
def test_graded_stills_match_the_16_bit_png_route(route):
    pixels, reference = graded_png_reference(16)
    out, tolerance = route(pixels)
    worst = max(abs(a - b) for a, b in zip(out, reference))
    check(worst <= tolerance, "a sample is %.2f codes from the 16-bit PNG's (at most %s)" % (worst, tolerance))


# ---------------------------------------------------------------- metadata

PROFILE = bytes(random.Random(25).randrange(256) for _ in range(70000))  # two APP2 segments
ICC_HEADER = b"ICC_PROFILE\0"


def app(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def exif_with_orientation(orientation):
    ifd = struct.pack("<H", 1) + struct.pack("<HHII", 0x0112, 3, 1, orientation) + struct.pack("<I", 0)
    return b"Exif\0\0" + b"II*\0" + struct.pack("<I", 8) + ifd


def jpeg_with(segments):
    data = media.jpeg_bytes(16, 8, 3)
    return data[:2] + b"".join(app(marker, body) for marker, body in segments) + data[2:]


def icc_segments(profile, order=None, count=None):
    parts = [profile[i:i + 65519] for i in range(0, len(profile), 65519)]
    total = count or len(parts)
    numbered = [(0xE2, ICC_HEADER + bytes([i + 1, total]) + part) for i, part in enumerate(parts)]
    return [numbered[i] for i in (order or range(len(numbered)))]


def png_profile(file):
    chunk = dict(media.png_chunks(open(file, "rb").read())).get("iCCP")
    if chunk is None:
        return None
    name_end = chunk.index(b"\0")
    return zlib.decompress(chunk[name_end + 2:])


def jpeg_profile(file):
    parts = [body for marker, body in jpeg_segments(open(file, "rb").read())
             if marker == 0xE2 and body.startswith(ICC_HEADER)]
    return b"".join(body[14:] for body in parts) if parts else None


def tiff_profile(file):
    return codecs.read_tiff(file)[5].get(34675)


def profiled_jpeg(name):
    with open(path(name), "wb") as f:
        f.write(jpeg_with(icc_segments(PROFILE) + [(0xE1, exif_with_orientation(1))]))


def profiled_png(name):
    iccp = b"ICC profile\0\0" + zlib.compress(PROFILE)
    picture = media.png_bytes(4, 3, 3, 8, varied_rgb(4, 3, 3, 8))
    with open(path(name), "wb") as f:
        f.write(media.png_with_chunks(picture, before_idat=media.png_chunk(b"iCCP", iccp)))


def profiled_tiff(name):
    with open(path(name), "wb") as f:
        f.write(codecs.tiff_bytes(4, 3, 3, 16, varied_rgb(4, 3, 3, 16), {"icc": PROFILE}))


PROFILE_INPUTS = [("JPEG", "jpg", profiled_jpeg), ("PNG", "png", profiled_png), ("TIFF", "tif", profiled_tiff)]
PROFILE_OUTPUTS = [("PNG as iCCP", "png", png_profile), ("JPEG as APP2", "jpg", jpeg_profile),
                   ("TIFF as its ICC tag", "tif", tiff_profile)]
PROFILE_ROUTES = [("%s to %s" % (source, target), source_extension, make, extension, profile_of)
                  for source, source_extension, make in PROFILE_INPUTS
                  for target, extension, profile_of in PROFILE_OUTPUTS]


@group("still_metadata")
@pytest.mark.parametrize("source_extension, make, extension, profile_of", cases(PROFILE_ROUTES))
def test_profile_survives_byte_for_byte(source_extension, make, extension, profile_of):
    source = "icc-in." + source_extension
    make(source)
    out = path("icc-out-%s.%s" % (source_extension, extension))
    result = ovhost_ok("render", path(source), out)
    check(b"warning" not in result.stderr, result.stderr.decode())
    check(profile_of(out) == PROFILE, "the profile changed")


BROKEN_PROFILES = [
    ("a segment missing", dict(order=[0])),
    ("out of order", dict(order=[1, 0])),
    ("counted wrong", dict(count=3)),
]


@group("still_metadata")
@pytest.mark.parametrize("arrangement", cases(BROKEN_PROFILES))
def test_broken_jpeg_profile_is_a_warning_and_no_iccp(arrangement):
    with open(path("broken-icc.jpg"), "wb") as f:
        f.write(jpeg_with(icc_segments(PROFILE, **arrangement)))
    result = ovhost_ok("render", path("broken-icc.jpg"), path("broken-icc.png"))
    check(b"incomplete or out of order" in result.stderr, result.stderr.decode())
    check(png_profile(path("broken-icc.png")) is None, "an iCCP chunk was written")
    media.read_png(path("broken-icc.png"))


@group("still_metadata")
def test_exif_orientation_is_warned_about_unless_the_exif_is_carried():
    with open(path("turned.jpg"), "wb") as f:
        f.write(jpeg_with([(0xE1, exif_with_orientation(6))]))
    result = ovhost_ok("render", path("turned.jpg"), path("turned.png"))
    check(b"Exif orientation is 6" in result.stderr and b"unrotated" in result.stderr, result.stderr.decode())
    result = ovhost_ok("render", path("turned.jpg"), path("turned-out.jpg"))
    check(b"warning" not in result.stderr, result.stderr.decode())
    exif = [body for marker, body in jpeg_segments(open(path("turned-out.jpg"), "rb").read()) if marker == 0xE1]
    check(exif == [exif_with_orientation(6)], "the Exif block changed")


TIFF_TAGS = {"description": "plate 12, take 3", "artist": "A. Grader", "copyright": "(c) 2027 the studio",
             "date": "2027:01:03 08:00:00", "icc": PROFILE[:3000], "xres": (300, 1), "yres": (300, 1), "unit": 2}


def png_texts(file):
    return {body.split(b"\0")[0].decode(): body.split(b"\0", 1)[1].decode()
            for kind, body in media.png_chunks(open(file, "rb").read()) if kind == "tEXt"}


def exr_attribute(file, name):
    """The attribute's value as exrheader shows it, with its indented lines."""
    match = re.search(r"^%s \(type \w+\):[ ]?(.*(?:\n[ ]+.*)*)" % name, tool("exrheader", file), re.M)
    return match.group(1) if match else None


@group("still_metadata")
def test_tiff_tags_go_to_every_still_format():
    source, _ = tiff_input("tagged", 3, 16, "plain", TIFF_TAGS)
    for extension in ("tif", "png", "exr", "jpg"):
        ovhost_ok("render", source, path("tagged-out." + extension), "--quiet")
    tags = codecs.read_tiff(path("tagged-out.tif"))[5]
    original = codecs.read_tiff(source)[5]
    for tag in (270, 315, 33432, 306, 34675, 282, 283, 296):
        check(tags.get(tag) == original[tag], "TIFF tag %d changed" % tag)
    check(png_profile(path("tagged-out.png")) == TIFF_TAGS["icc"], "no iCCP in the PNG")
    check(png_texts(path("tagged-out.png")) == {"Description": TIFF_TAGS["description"], "Author": TIFF_TAGS["artist"],
                                                 "Copyright": TIFF_TAGS["copyright"], "Creation Time": TIFF_TAGS["date"]},
          "PNG texts %s" % png_texts(path("tagged-out.png")))
    check(dict(media.png_chunks(open(path("tagged-out.png"), "rb").read()))["pHYs"] == struct.pack(">IIB", 11811, 11811, 1),
          "the PNG's pixel size")
    check(exr_attribute(path("tagged-out.exr"), "comments") == '"%s"' % TIFF_TAGS["description"], "EXR comments")
    check(exr_attribute(path("tagged-out.exr"), "owner") == '"%s"' % TIFF_TAGS["copyright"], "EXR owner")
    check(exr_attribute(path("tagged-out.exr"), "capDate") == '"%s"' % TIFF_TAGS["date"], "EXR capDate")
    check(jpeg_profile(path("tagged-out.jpg")) == TIFF_TAGS["icc"], "no profile in the JPEG")


EXR_ATTRIBUTES = [
    ("chromaticities", ["-chromaticities", "0.64", "0.33", "0.3", "0.6", "0.15", "0.06", "0.3127", "0.329"]),
    ("whiteLuminance", ["-whiteLuminance", "100"]),
    ("owner", ["-owner", "the studio"]),
    ("comments", ["-comments", "plate 12"]),
    ("capDate", ["-capDate", "2027:01:03 08:00:00"]),
    ("framesPerSecond", ["-framesPerSecond", "24000", "1001"]),
    ("timeCode", ["-timeCode", "0x01020304", "0"]),
]


@group("still_metadata")
def test_exr_attributes_and_windows_are_kept():
    samples = exr_samples(codecs.EXR_HALF, "RGB")
    with open(path("windowed.exr"), "wb") as f:
        f.write(codecs.exr_bytes(WIDTH, HEIGHT, "RGB", codecs.EXR_HALF, samples, origin=(-3, 10)))
    options = [word for _, words in EXR_ATTRIBUTES for word in words]
    tool("exrstdattr", *options, path("windowed.exr"), path("attributed.exr"))
    for extension in ("exr", "tif"):
        ovhost_ok("render", path("attributed.exr"), path("attributed-out." + extension), "--quiet")
    for name, _ in EXR_ATTRIBUTES + [("dataWindow", None), ("displayWindow", None)]:
        before = exr_attribute(path("attributed.exr"), name)
        check(before is not None and exr_attribute(path("attributed-out.exr"), name) == before,
              "%s: %s, not %s" % (name, exr_attribute(path("attributed-out.exr"), name), before))
    tags = codecs.read_tiff(path("attributed-out.tif"))[5]
    check(tags.get(270) == b"plate 12\0" and tags.get(33432) == b"the studio\0", "TIFF tags %s" % sorted(tags))


# ---------------------------------------------------------------- bad input

def exr_with(header_change=None, flags=0, cut=None):
    data = bytearray(codecs.exr_bytes(WIDTH, HEIGHT, "RGB", codecs.EXR_FLOAT, exr_samples(codecs.EXR_FLOAT, "RGB")))
    data[4:8] = struct.pack("<I", 2 | flags)
    if header_change:
        data = header_change(data)
    return bytes(data[:cut] if cut else data)


def lying_window(data):
    at = data.index(b"dataWindow\0box2i\0") + len(b"dataWindow\0box2i\0") + 4
    data[at:at + 16] = struct.pack("<iiii", 0, 0, 99999, 4)
    return data


def subsampled(data):
    at = data.index(b"G\0", data.index(b"chlist")) + 2
    data[at + 8:at + 12] = struct.pack("<i", 2)
    return data


def corrupt_offsets(data):
    at = data.index(b"\0\0", data.index(b"screenWindowWidth")) + 1
    data[at + 8:at + 16] = struct.pack("<Q", 1 << 40)
    return data


def tiff_with(photometric=2, channels=3, pages=1, width=WIDTH, cut=None):
    samples = [v % 256 for v in range(WIDTH * HEIGHT * channels)]
    extra = [(320, 3, list(range(0, 65536, 256)) * 3)] if photometric == 3 else []
    data = bytearray(codecs.tiff_bytes(WIDTH, HEIGHT, channels, 8, samples, extra=extra))

    def put(tag, value, kind):
        count = struct.unpack("<H", data[8:10])[0]
        for i in range(count):
            at = 10 + 12 * i
            if struct.unpack("<H", data[at:at + 2])[0] == tag:
                data[at + 8:at + 12] = struct.pack("<I" if kind == 4 else "<H2x", value)
    put(262, photometric, 3)
    put(256, width, 4)
    if pages > 1:
        # The page links to itself as its next: a second page, which libtiff counts once.
        page = data
        count = struct.unpack("<H", page[8:10])[0]
        link = 10 + 12 * count
        second = len(page)
        page += page[8:link] + struct.pack("<I", 0)
        page[link:link + 4] = struct.pack("<I", second)
    return bytes(data[:cut] if cut else data)


BAD_STILLS = [
    # name, the file's bytes, its name, the message
    ("truncated OpenEXR", lambda: exr_with(cut=400), "cut.exr", "damaged OpenEXR file"),
    ("OpenEXR cut in its header", lambda: exr_with(cut=60), "head.exr", "damaged OpenEXR file"),
    ("OpenEXR whose offsets point nowhere", lambda: exr_with(corrupt_offsets), "offsets.exr", "damaged OpenEXR file"),
    ("OpenEXR header that lies about its size", lambda: exr_with(lying_window), "huge.exr", "8192"),
    ("multi-part OpenEXR", lambda: exr_with(flags=0x1000), "parts.exr", "multi-part OpenEXR files are not supported"),
    ("deep OpenEXR", lambda: exr_with(flags=0x800), "deep.exr", "deep OpenEXR files are not supported"),
    ("subsampled OpenEXR", lambda: exr_with(subsampled), "sub.exr", "is subsampled"),
    ("truncated TIFF", lambda: tiff_with(cut=150), "cut.tif", "damaged TIFF file"),
    ("TIFF header that lies about its size", lambda: tiff_with(width=100000), "huge.tif", "8192"),
    ("CMYK TIFF", lambda: tiff_with(photometric=5, channels=4), "cmyk.tif", "a CMYK TIFF file is not supported"),
    ("palette TIFF", lambda: tiff_with(photometric=3, channels=1), "palette.tif", "a palette TIFF file is not supported"),
    ("multi-page TIFF", lambda: tiff_with(pages=2), "pages.tif", "multi-page TIFF"),
]


@group("bad_stills")
@pytest.mark.parametrize("make, name, message", cases(BAD_STILLS))
def test_bad_still_is_one_line_and_exit_3(make, name, message):
    with open(path(name), "wb") as f:
        f.write(make())
    result = ovhost("render", path(name), path(name + ".png"))
    lines = result.stderr.decode().strip().splitlines()
    check(result.returncode == 3, "exit %d: %s" % (result.returncode, lines))
    check(len(lines) == 1 and message in lines[0], "stderr: %s" % lines)
    check(not os.path.exists(path(name + ".png")), "an output was written")


@group("bad_stills")
def test_series_pattern_that_matches_nothing():
    result = ovhost("render", path("nothing.%04d.exr"), path("out.%04d.tif"))
    check(result.returncode == 3 and len(result.stderr.splitlines()) == 1, result.stderr.decode())
