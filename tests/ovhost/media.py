"""Small, independent PNG, JPEG and Y4M codecs for the end-to-end tests of ovhost.

They share no code with ovhost: pictures are written and read back here with zlib and
struct only, so that a fault in ovhost's own file handling cannot hide in both sides.
"""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS_OF_COLOUR_TYPE = {0: 1, 2: 3, 4: 2, 6: 4}
COLOUR_TYPE_OF_CHANNELS = {1: 0, 3: 2, 2: 4, 4: 6}


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, channels, depth, pixels, ihdr_size=None):
    """pixels: a flat list of samples, row by row, `channels` per pixel. Rows use filter 0.

    ihdr_size=(w, h) writes other dimensions into the header than the data has."""
    sample = ">H" if depth == 16 else "B"
    raw = bytearray()
    per_row = width * channels
    for y in range(height):
        raw.append(0)
        for value in pixels[y * per_row:(y + 1) * per_row]:
            raw += struct.pack(sample, value)
    w, h = ihdr_size or (width, height)
    header = struct.pack(">IIBBBBB", w, h, depth, COLOUR_TYPE_OF_CHANNELS[channels], 0, 0, 0)
    return PNG_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw))) + _chunk(b"IEND", b"")


# Adam7's passes: first column, first row, column step, row step.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def filtered_png_bytes(width, height, channels, depth, pixels, interlaced=False):
    """As png_bytes, with the rows of each pass filtered by the five filters in turn (none, sub,
    up, average, Paeth) and the passes of Adam7 when `interlaced`."""
    sample = ">H" if depth == 16 else "B"
    stride = channels * (2 if depth == 16 else 1)
    raw = bytearray()
    for x0, y0, dx, dy in (ADAM7 if interlaced else [(0, 0, 1, 1)]):
        columns = range(x0, width, dx)
        previous = None
        for index, y in enumerate(range(y0, height, dy)):
            if not columns:
                break
            row = bytearray()
            for x in columns:
                for value in pixels[(y * width + x) * channels:(y * width + x + 1) * channels]:
                    row += struct.pack(sample, value)
            above = previous or bytes(len(row))
            filter_type = index % 5
            out = bytearray([filter_type])
            for i, byte in enumerate(row):
                left = row[i - stride] if i >= stride else 0
                up_left = above[i - stride] if i >= stride else 0
                predicted = [0, left, above[i], (left + above[i]) // 2, _paeth(left, above[i], up_left)][filter_type]
                out.append((byte - predicted) & 0xFF)
            raw += out
            previous = row
    header = struct.pack(">IIBBBBB", width, height, depth, COLOUR_TYPE_OF_CHANNELS[channels], 0, 0, 1 if interlaced else 0)
    return PNG_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw))) + _chunk(b"IEND", b"")


def png_chunk(kind, data):
    return _chunk(kind, data)


def png_chunks(data):
    """The chunks of one PNG picture as (kind, body) pairs, in file order."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG")
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        chunks.append((data[pos + 4:pos + 8].decode("latin-1"), data[pos + 8:pos + 8 + length]))
        pos += 12 + length
        if chunks[-1][0] == "IEND":
            break
    return chunks


def png_with_chunks(picture, before_idat=b"", after_idat=b""):
    """`picture` (PNG bytes with one IDAT) with chunks put in before and after its image data."""
    idat = picture.index(b"IDAT") - 4
    iend = picture.rindex(b"IEND") - 4
    return picture[:idat] + before_idat + picture[idat:iend] + after_idat + picture[iend:]


def split_png_stream(data):
    """The PNG pictures of a stream of them, each as its bytes."""
    pictures, pos = [], 0
    while pos < len(data):
        start = pos
        if data[pos:pos + 8] != PNG_SIGNATURE:
            raise ValueError("bytes at %d do not begin a PNG picture" % pos)
        pos += 8
        while True:
            (length,) = struct.unpack(">I", data[pos:pos + 4])
            kind = data[pos + 4:pos + 8]
            pos += 12 + length
            if kind == b"IEND":
                break
        pictures.append(data[start:pos])
    return pictures


def write_png(path, width, height, channels, depth, pixels):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, channels, depth, pixels))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Returns (width, height, channels, depth, samples) of a non-interlaced grey/RGB(A) PNG."""
    return read_png_bytes(open(path, "rb").read(), path)


def read_png_bytes(data, name="the picture"):
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG: " + name)
    pos, idat = 8, bytearray()
    width = height = depth = colour = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace:
                raise ValueError("interlaced PNG not supported by the test reader")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = CHANNELS_OF_COLOUR_TYPE[colour]
    bpp = channels * depth // 8
    stride = width * bpp
    raw = zlib.decompress(bytes(idat))
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 0xFF
        out += line
        previous = line
    if depth == 16:
        samples = list(struct.unpack(">%dH" % (len(out) // 2), bytes(out)))
    else:
        samples = list(out)
    return width, height, channels, depth, samples


def y4m_bytes(width, height, depth, frames, colour_space=None, extra_fields="F25:1 Ip A1:1"):
    """frames: list of (Y, U, V) planes, each a flat list of width*height codes."""
    colour_space = colour_space or ("C444p16" if depth == 16 else "C444")
    out = bytearray(("YUV4MPEG2 W%d H%d %s %s\n" % (width, height, extra_fields, colour_space)).encode())
    fmt = "<%dH" if depth == 16 else "%dB"
    for planes in frames:
        out += b"FRAME\n"
        for plane in planes:
            out += struct.pack(fmt % len(plane), *plane)
    return bytes(out)


def write_y4m(path, width, height, depth, frames, **kwargs):
    with open(path, "wb") as f:
        f.write(y4m_bytes(width, height, depth, frames, **kwargs))


# Chroma samples per luma sample of each Y4M layout, as (horizontal, vertical) shifts.
Y4M_CHROMA_SHIFTS = {"444": (0, 0), "422": (1, 0), "420": (1, 1), "411": (2, 0)}


def y4m_layout(fields):
    """(width, height, depth, horizontal shift, vertical shift, full range) of a stream's header
    fields; a stream without a 'C' field is 4:2:0 in 8 bits."""
    width = int(next(f for f in fields if f[0] == "W")[1:])
    height = int(next(f for f in fields if f[0] == "H")[1:])
    tag = next((f[1:] for f in fields if f[0] == "C"), "420jpeg")
    shifts = Y4M_CHROMA_SHIFTS[tag[:3]]
    depth = int(tag.rsplit("p", 1)[1]) if "p" in tag[3:] and tag.rsplit("p", 1)[1].isdigit() else 8
    return width, height, depth, shifts[0], shifts[1], "XCOLORRANGE=FULL" in fields


def read_y4m(path):
    """Returns (header fields, frames as (Y, U, V) planes) of a stream in any layout and depth;
    chroma planes hold their own (subsampled) number of samples."""
    data = open(path, "rb").read()
    end = data.index(b"\n")
    fields = data[:end].decode().split(" ")[1:]
    width, height, depth, hshift, vshift, _ = y4m_layout(fields)
    sample = 2 if depth > 8 else 1
    chroma = ((width + (1 << hshift) - 1) >> hshift) * ((height + (1 << vshift) - 1) >> vshift)
    sizes = [width * height * sample, chroma * sample, chroma * sample]
    pos, frames = end + 1, []
    while pos < len(data):
        line_end = data.index(b"\n", pos)
        if not data[pos:line_end].startswith(b"FRAME"):
            raise ValueError("bad frame header")
        pos = line_end + 1
        planes = []
        for size in sizes:
            chunk = data[pos:pos + size]
            if len(chunk) < size:
                raise ValueError("truncated frame")
            pos += size
            planes.append(list(struct.unpack("<%dH" % (size // 2), chunk)) if sample == 2 else list(chunk))
        frames.append(tuple(planes))
    return fields, frames


def bt601_chroma(r, g, b):
    """Cb and Cr offsets from neutral of an RGB colour (0..255), as floats."""
    y = 0.299 * r + 0.587 * g + 0.114 * b
    return (b - y) / 1.772, (r - y) / 1.402


def jpeg_bytes(width, height, components, sof_size=None):
    """A baseline JPEG of flat mid-level blocks (every coefficient 0), 1 to 4 components, each
    sampled 1x1: with three components libjpeg reads it as YCbCr (the level is grey 128), with
    four as CMYK. sof_size=(w, h) writes other dimensions into the frame header than the data
    has. One Huffman code of one bit for the DC difference 0 and one for end-of-block: every
    block is the two bits 00."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body

    w, h = sof_size or (width, height)
    quant = segment(0xDB, bytes([0]) + bytes([1] * 64))
    sof = segment(0xC0, struct.pack(">BHHB", 8, h, w, components) +
                  b"".join(bytes([i + 1, 0x11, 0]) for i in range(components)))
    counts = bytes([1] + [0] * 15)
    huffman = segment(0xC4, bytes([0x00]) + counts + bytes([0]) + bytes([0x10]) + counts + bytes([0]))
    sos = segment(0xDA, bytes([components]) + b"".join(bytes([i + 1, 0x00]) for i in range(components)) +
                  bytes([0, 63, 0]))
    blocks = ((width + 7) // 8) * ((height + 7) // 8) * components
    bits = 2 * blocks
    data = bytes((bits + 7) // 8)
    if bits % 8:
        data = data[:-1] + bytes([(1 << (8 - bits % 8)) - 1])  # padded with one-bits
    return b"\xff\xd8" + quant + sof + huffman + sos + data + b"\xff\xd9"
