"""Small, independent OpenEXR and TIFF codecs for the end-to-end tests of ovhost's stills.

Uncompressed files only, written and read back with struct and zlib: the tiled, compressed and
planar files of the cases are made from these by OpenEXR's and libtiff's own tools
(exrmaketiled, exrstdattr, tiffcp), so that a fault in ovhost's use of either library cannot
hide in both sides.
"""

import struct
import zlib

EXR_MAGIC = b"\x76\x2f\x31\x01"
EXR_HALF, EXR_FLOAT = 1, 2
EXR_SAMPLE = {EXR_HALF: "<H", EXR_FLOAT: "<I"}  # samples as their bits
EXR_SAMPLE_BYTES = {EXR_HALF: 2, EXR_FLOAT: 4}


def _attribute(name, kind, value):
    return name.encode() + b"\0" + kind.encode() + b"\0" + struct.pack("<i", len(value)) + value


def exr_bytes(width, height, channels, kind, samples, origin=(0, 0)):
    """A scanline OpenEXR file without compression. channels: names such as "RGBA"; samples: a
    dict of each channel's samples as bits (16 for half, 32 for float), row by row."""
    names = sorted(channels)
    chlist = b"".join(n.encode() + b"\0" + struct.pack("<iB3xii", kind, 0, 1, 1) for n in names) + b"\0"
    x0, y0 = origin
    window = struct.pack("<iiii", x0, y0, x0 + width - 1, y0 + height - 1)
    header = (EXR_MAGIC + struct.pack("<I", 2) +
              _attribute("channels", "chlist", chlist) +
              _attribute("compression", "compression", b"\0") +
              _attribute("dataWindow", "box2i", window) +
              _attribute("displayWindow", "box2i", window) +
              _attribute("lineOrder", "lineOrder", b"\0") +
              _attribute("pixelAspectRatio", "float", struct.pack("<f", 1.0)) +
              _attribute("screenWindowCenter", "v2f", struct.pack("<ff", 0, 0)) +
              _attribute("screenWindowWidth", "float", struct.pack("<f", 1.0)) + b"\0")
    lines = []
    for y in range(height):
        data = b"".join(struct.pack("<%d%s" % (width, EXR_SAMPLE[kind][1]), *samples[n][y * width:(y + 1) * width])
                        for n in names)
        lines.append(struct.pack("<ii", y0 + y, len(data)) + data)
    offset = len(header) + 8 * height
    table = b""
    for line in lines:
        table += struct.pack("<Q", offset)
        offset += len(line)
    return header + table + b"".join(lines)


def read_exr(path):
    """(width, height, {channel: (kind, samples as bits)}, {attribute: (type, bytes)}) of an
    uncompressed OpenEXR file, scanline or of one level of tiles."""
    data = open(path, "rb").read()
    if data[:4] != EXR_MAGIC:
        raise ValueError("not an OpenEXR file: " + path)
    pos, attributes = 8, {}
    while data[pos] != 0:
        end = data.index(b"\0", pos)
        name = data[pos:end].decode()
        type_end = data.index(b"\0", end + 1)
        kind = data[end + 1:type_end].decode()
        (size,) = struct.unpack("<i", data[type_end + 1:type_end + 5])
        attributes[name] = (kind, data[type_end + 5:type_end + 5 + size])
        pos = type_end + 5 + size
    pos += 1
    if attributes["compression"][1] != b"\0":
        raise ValueError("compressed: " + path)
    x0, y0, x1, y1 = struct.unpack("<iiii", attributes["dataWindow"][1])
    width, height = x1 - x0 + 1, y1 - y0 + 1
    chlist, channels, at = attributes["channels"][1], [], 0
    while chlist[at] != 0:
        end = chlist.index(b"\0", at)
        (kind,) = struct.unpack("<i", chlist[end + 1:end + 5])
        channels.append((chlist[at:end].decode(), kind))
        at = end + 17
    samples = {name: (kind, [0] * (width * height)) for name, kind in channels}
    if "tiles" in attributes:
        # One level of tiles, each its coordinates and level, its size, then its lines.
        tile_w, tile_h, _ = struct.unpack("<IIB", attributes["tiles"][1])
        count = -(-width // tile_w) * -(-height // tile_h)
        for offset in struct.unpack("<%dQ" % count, data[pos:pos + 8 * count]):
            tx, ty, _, _, _ = struct.unpack("<iiiii", data[offset:offset + 20])
            at = offset + 20
            columns = min(tile_w, width - tx * tile_w)
            for row in range(min(tile_h, height - ty * tile_h)):
                first = (ty * tile_h + row) * width + tx * tile_w
                for name, kind in channels:
                    size = EXR_SAMPLE_BYTES[kind]
                    values = struct.unpack("<%d%s" % (columns, EXR_SAMPLE[kind][1]), data[at:at + size * columns])
                    samples[name][1][first:first + columns] = values
                    at += size * columns
        return width, height, samples, attributes
    offsets = struct.unpack("<%dQ" % height, data[pos:pos + 8 * height])
    for offset in offsets:
        y, _ = struct.unpack("<ii", data[offset:offset + 8])
        at = offset + 8
        for name, kind in channels:
            size = EXR_SAMPLE_BYTES[kind]
            row = struct.unpack("<%d%s" % (width, EXR_SAMPLE[kind][1]), data[at:at + size * width])
            samples[name][1][(y - y0) * width:(y - y0 + 1) * width] = row
            at += size * width
    return width, height, samples, attributes


TIFF_TYPES = {1: "B", 2: "s", 3: "H", 4: "I", 5: "II", 7: "B", 11: "f"}
TIFF_TAG = {"description": 270, "artist": 315, "copyright": 33432, "date": 306, "icc": 34675,
            "xres": 282, "yres": 283, "unit": 296}


def tiff_bytes(width, height, channels, depth, samples, tags=None, planar=False, extra=()):
    """A little-endian, uncompressed TIFF in one strip (one per plane when planar), of samples
    given pixel by pixel. depth 8, 16 or 32 (float, samples as bits); tags: {name of TIFF_TAG:
    str, bytes (the ICC profile) or a rational (n, d)}; extra: more (tag, type, values)."""
    sample = {8: "B", 16: "H", 32: "I"}[depth]
    planes = [samples[k::channels] for k in range(channels)] if planar else [samples]
    strips = [struct.pack("<%d%s" % (len(p), sample), *p) for p in planes]
    pixels = b"".join(strips)
    entries = [(256, 4, [width]), (257, 4, [height]), (258, 3, [depth] * channels), (259, 3, [1]),
               (262, 3, [2]), (273, 4, [0] * len(strips)), (277, 3, [channels]), (278, 4, [height]),
               (279, 4, [len(s) for s in strips]), (284, 3, [2 if planar else 1]),
               (339, 3, [3 if depth == 32 else 1] * channels)] + list(extra)
    if channels == 4:
        entries.append((338, 3, [2]))
    for name, value in (tags or {}).items():
        if isinstance(value, str):
            entries.append((TIFF_TAG[name], 2, value.encode() + b"\0"))
        elif isinstance(value, bytes):
            entries.append((TIFF_TAG[name], 7, value))
        elif isinstance(value, tuple):
            entries.append((TIFF_TAG[name], 5, list(value)))
        else:
            entries.append((TIFF_TAG[name], 3, [value]))
    entries.sort()
    ifd_at = 8
    extra_at = ifd_at + 2 + 12 * len(entries) + 4
    extra, ifd = b"", struct.pack("<H", len(entries))
    values = []
    for tag, kind, value in entries:
        raw = value if isinstance(value, bytes) else struct.pack("<%d%s" % (len(value), TIFF_TYPES[kind][0]), *value)
        count = len(raw) if kind in (2, 7) else len(value) // (2 if kind == 5 else 1)
        values.append((tag, kind, count, raw))
    pixels_at = extra_at + sum((len(raw) + 1) & ~1 for _, _, _, raw in values if len(raw) > 4)
    for tag, kind, count, raw in values:
        if tag == 273:
            starts = [pixels_at + sum(len(s) for s in strips[:k]) for k in range(len(strips))]
            raw = struct.pack("<%dI" % len(starts), *starts)
        if len(raw) <= 4:
            ifd += struct.pack("<HHI", tag, kind, count) + raw.ljust(4, b"\0")
        else:
            ifd += struct.pack("<HHII", tag, kind, count, extra_at + len(extra))
            extra += raw + (b"\0" if len(raw) % 2 else b"")
    return b"II*\0" + struct.pack("<I", ifd_at) + ifd + struct.pack("<I", 0) + extra + pixels


def read_tiff(path):
    """(width, height, channels, depth, samples pixel by pixel, {tag: raw bytes}) of a
    little-endian TIFF in strips, contiguous or planar, uncompressed or Deflate without a
    predictor."""
    data = open(path, "rb").read()
    if data[:4] != b"II*\0":
        raise ValueError("not a little-endian TIFF: " + path)
    (ifd,) = struct.unpack("<I", data[4:8])
    (count,) = struct.unpack("<H", data[ifd:ifd + 2])
    tags = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack("<HHII", data[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        size = n * {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 7: 1, 11: 4, 12: 8, 16: 8}[kind]
        raw = data[ifd + 10 + 12 * i:ifd + 10 + 12 * i + size] if size <= 4 else data[value:value + size]
        tags[tag] = (kind, n, raw)

    def numbers(tag):
        kind, n, raw = tags[tag]
        return struct.unpack("<%d%s" % (n, TIFF_TYPES[kind][0]), raw)

    width, height = numbers(256)[0], numbers(257)[0]
    channels, depth = numbers(277)[0], numbers(258)[0]
    if 317 in tags and numbers(317)[0] != 1:
        raise ValueError("predicted: " + path)
    compression = numbers(259)[0]
    pixels = b""
    for offset, size in zip(numbers(273), numbers(279)):
        strip = data[offset:offset + size]
        pixels += zlib.decompress(strip) if compression in (8, 32946) else strip
        if compression not in (1, 8, 32946):
            raise ValueError("compression %d: %s" % (compression, path))
    sample = {8: "B", 16: "H", 32: "I"}[depth]
    total = width * height * channels
    samples = list(struct.unpack("<%d%s" % (total, sample), pixels[:total * depth // 8]))
    if numbers(284)[0] == 2:
        plane = width * height
        samples = [samples[k * plane + i] for i in range(plane) for k in range(channels)]
    return width, height, channels, depth, samples, {tag: raw for tag, (_, _, raw) in tags.items()}
