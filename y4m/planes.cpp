/*
 * Moves a frame between the stream's planes (Y, then U, then V) and interleaved pixels in memory
 * order V, U, Y, A, in both directions. The header picks one of three paths: 4:4:4 samples that
 * are the pixels are copied, other codes that need no matrix are shifted or copied row by row, and
 * the rest goes through rows of codes and Y4mSampleCoding. unpackY4mPlanes() takes a whole frame
 * from memory, while readY4mPlanesAt() reads it in bands, and they share the row code. Working
 * buffers belong to the thread and are kept between calls.
 */
#include "y4m/planes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "y4m/chroma_resampler.h"
#include "y4m/vector_rows.h"
#include "y4m/refusal.h"

namespace y4m {

namespace {

// `samples` pixels from the three planes' samples into `out`, in memory order V, U, Y, A, each
// sample as wide as the stream's, alpha opaque: 4:4:4 video range in 8 or 16 bits, whose
// samples are the frame's own.
void unpackSamples(int bitDepth, const unsigned char* yPlane, const unsigned char* uPlane,
                   const unsigned char* vPlane, std::size_t samples, unsigned char* out) {
    if (bitDepth == 8) {
        // Whole pixels as little-endian words, a form the compiler turns into vector code.
        for (std::size_t i = 0; i < samples; ++i, out += 4) {
            // Built with V in the low byte, so that the bytes land as V, U, Y, A on a
            // little-endian machine: V 0x80, U 0x70 and Y 0x10 make 0xFF107080.
            const std::uint32_t pixel = std::uint32_t{vPlane[i]} | std::uint32_t{uPlane[i]} << 8 |
                                        std::uint32_t{yPlane[i]} << 16 | 0xFF000000u;
            std::memcpy(out, &pixel, 4);
        }
    } else {
        for (std::size_t i = 0; i < samples; ++i, out += 8) {
            std::memcpy(out + 0, vPlane + 2 * i, 2);
            std::memcpy(out + 2, uPlane + 2 * i, 2);
            std::memcpy(out + 4, yPlane + 2 * i, 2);
            out[6] = 0xFF;
            out[7] = 0xFF;
        }
    }
}

// Decides for both directions whether planes can be copied sample by sample. 10 and 12 bits are
// left out, as their codes must be shifted to fill 16 bits, and so are subsampled layouts, whose
// chroma has to be spread over its block.
bool samplesAreThePixels(const Y4mStreamHeader& header) {
    return header.chroma == ChromaLayout::C444 && header.sampleCoding().codesArePixels() &&
           (header.bitDepth == 8 || header.bitDepth == 16);
}

void loadCodes(const unsigned char* samples, int count, std::size_t sampleBytes, std::uint16_t* codes) {
    if (sampleBytes == 1) {
        for (int i = 0; i < count; ++i) codes[i] = samples[i];
    } else {
        for (int i = 0; i < count; ++i) codes[i] = static_cast<std::uint16_t>(samples[2 * i] | samples[2 * i + 1] << 8);
    }
}

void storeCodes(const std::uint16_t* codes, int count, std::size_t sampleBytes, unsigned char* samples) {
    if (sampleBytes == 1) {
        for (int i = 0; i < count; ++i) samples[i] = static_cast<unsigned char>(codes[i]);
    } else {
        for (int i = 0; i < count; ++i) {
            samples[2 * i] = static_cast<unsigned char>(codes[i]);
            samples[2 * i + 1] = static_cast<unsigned char>(codes[i] >> 8);
        }
    }
}

// The sizes of a stream's rows, luma and chroma, as stored.
struct PlaneGeometry {
    // The members are initialised in the order of their declaration below, not of this list, so
    // sampleBytes and chromaWidth have to stay declared ahead of the row sizes computed from them.
    explicit PlaneGeometry(const Y4mStreamHeader& header)
        : layout(chromaLayoutInfo(header.chroma)),
          sampleBytes(header.sampleBytes()),
          chromaWidth(header.chromaWidth()),
          lumaRowBytes(static_cast<std::size_t>(header.width) * sampleBytes),
          chromaRowBytes(static_cast<std::size_t>(chromaWidth) * sampleBytes) {}

    const ChromaLayoutInfo& layout;
    std::size_t sampleBytes;
    int chromaWidth;
    std::size_t lumaRowBytes;
    std::size_t chromaRowBytes;
};

// The planes of a run of whole rows: the luma rows from `firstRow` on and the chroma rows that
// cover them, each plane's rows packed.
struct PlaneRows {
    // Pointers to the first row of the run in each plane, not owned. A chroma row is therefore
    // counted from the run's start and not from the frame's.
    const unsigned char* y;
    const unsigned char* u;
    const unsigned char* v;
    int firstRow;  // a multiple of the chroma block's height
    int rows;
};

// A "vuya" row of 8-bit video-range samples, each chroma sample over its block's width:
// the codes are the frame's own, so they go straight into the pixels.
template <int HorizontalShift>
void unpack8BitRowOf(const unsigned char* y, const unsigned char* u, const unsigned char* v, int width,
                     unsigned char* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const int c = x >> HorizontalShift;
        const std::uint32_t pixel =
            std::uint32_t{v[c]} | std::uint32_t{u[c]} << 8 | std::uint32_t{y[x]} << 16 | 0xFF000000u;
        std::memcpy(out, &pixel, 4);
    }
}

void unpack8BitRow(int horizontalShift, const unsigned char* y, const unsigned char* u, const unsigned char* v,
                   int width, unsigned char* out) {
    switch (horizontalShift) {
        case 0: unpack8BitRowOf<0>(y, u, v, width, out); break;
        case 1: unpack8BitRowOf<1>(y, u, v, width, out); break;
        default: unpack8BitRowOf<2>(y, u, v, width, out); break;
    }
}

// A 10- to 16-bit code as stored: two bytes, little-endian.
unsigned loadCode16(const unsigned char* at) { return static_cast<unsigned>(at[0]) | static_cast<unsigned>(at[1]) << 8; }

void storeCode16(unsigned code, unsigned char* at) {
    at[0] = static_cast<unsigned char>(code);
    at[1] = static_cast<unsigned char>(code >> 8);
}

// A "Vuya" row of 10- to 16-bit video-range samples, each chroma sample over its block's
// width: each code, taken as at most `top`, shifted up to 16 bits straight into the pixels.
template <int HorizontalShift>
void unpackDeepRowOf(const unsigned char* y, const unsigned char* u, const unsigned char* v, int width,
                     unsigned shift, unsigned top, unsigned char* out) {
    constexpr int kBlock = 1 << HorizontalShift;
    const auto pixelCode = [&](const unsigned char* at) {
        // The limit comes before the shift, because two stored bytes can hold more than the depth
        // allows: at 10 bits, 1100 << 6 is 70400, which would wrap to 4864 in 16 bits, where the
        // limited 1023 << 6 gives 65472.
        return static_cast<std::uint16_t>(std::min(loadCode16(at), top) << shift);
    };
    // Walks block by block, so that each chroma code is limited and shifted once for its block.
    // The last block ends at the width, and a width of 0, left when the vector routine did the
    // whole row, does nothing.
    for (int x0 = 0, c = 0; x0 < width; x0 += kBlock, ++c) {
        const std::uint16_t vCode = pixelCode(v + 2 * c);
        const std::uint16_t uCode = pixelCode(u + 2 * c);
        const int end = std::min(width, x0 + kBlock);
        for (int x = x0; x < end; ++x, out += 8) {
            const std::uint16_t pixel[4] = {vCode, uCode, pixelCode(y + 2 * x), 0xFFFF};
            std::memcpy(out, pixel, sizeof pixel);
        }
    }
}

void unpackDeepRow(int horizontalShift, const unsigned char* y, const unsigned char* u, const unsigned char* v,
                   int width, unsigned shift, unsigned top, unsigned char* out) {
    switch (horizontalShift) {
        case 0: unpackDeepRowOf<0>(y, u, v, width, shift, top, out); break;
        case 1: unpackDeepRowOf<1>(y, u, v, width, shift, top, out); break;
        default: unpackDeepRowOf<2>(y, u, v, width, shift, top, out); break;
    }
}

// The frame's rows of `planes`: BT.601 video range straight into the pixels, full range and
// the other matrices through full-resolution rows of codes.
void unpackRows(const Y4mStreamHeader& header, const PlaneRows& planes, looks::Frame& frame) {
    // Only readY4mPlanesAt() gets here with such a header, as unpackY4mPlanes() takes the case
    // itself. One call covers the whole run, which relies on the frame's rows following each other
    // without a gap.
    if (samplesAreThePixels(header)) {
        unpackSamples(header.bitDepth, planes.y, planes.u, planes.v,
                      static_cast<std::size_t>(header.width) * static_cast<std::size_t>(planes.rows),
                      frame.row(planes.firstRow));
        return;
    }
    const PlaneGeometry g(header);
    const ChromaLayoutInfo& layout = g.layout;
    const Y4mSampleCoding coding = header.sampleCoding();
    const int width = header.width;
    if (coding.codesArePixels() && layout.horizontalShift <= 2) {
        const unsigned shift = static_cast<unsigned>(16 - header.bitDepth);
        for (int r = 0; r < planes.rows; ++r) {
            const int row = planes.firstRow + r;
            // The chroma pointers start at the run's first chroma row, so that row's number is
            // taken off: in 4:2:0 with firstRow 4, frame row 7 takes 3 - 2 = row 1 of the run.
            const std::size_t chromaRow = static_cast<std::size_t>((row >> layout.verticalShift) -
                                                                   (planes.firstRow >> layout.verticalShift));
            const unsigned char* y = planes.y + static_cast<std::size_t>(r) * g.lumaRowBytes;
            const unsigned char* u = planes.u + chromaRow * g.chromaRowBytes;
            const unsigned char* v = planes.v + chromaRow * g.chromaRowBytes;
            if (header.bitDepth == 8) {
                unpack8BitRow(layout.horizontalShift, y, u, v, width, frame.row(row));
            } else {
                const int hs = layout.horizontalShift;
                const unsigned top = coding.maxCode();
                // Gives the number of pixels done from the left; the scalar loop takes the rest.
                // That loop begins a new chroma block at its first pixel, so `done` has to be a
                // whole number of blocks. At done 16 and shift 1, the luma moves on by 32 bytes,
                // the chroma by 16 and the pixels by 128.
                const int done = unpackDeepVideoRowVectors(hs, y, u, v, width, shift, top, frame.row(row));
                const std::size_t chromaDone = 2 * static_cast<std::size_t>(done >> hs);
                unpackDeepRow(hs, y + 2 * static_cast<std::size_t>(done), u + chromaDone, v + chromaDone,
                              width - done, shift, top, frame.row(row) + 8 * static_cast<std::size_t>(done));
            }
        }
        return;
    }
    thread_local std::vector<std::uint16_t> codes;
    // Four rows of `width`: Y, full-resolution U and V, and the chroma as stored, which is at most
    // as wide as the luma. The pointers are taken after the resize, which may move the buffer.
    codes.resize(4 * static_cast<std::size_t>(width));
    std::uint16_t* y = codes.data();
    std::uint16_t* u = y + width;
    std::uint16_t* v = u + width;
    std::uint16_t* chromaCodes = v + width;
    for (int r = 0; r < planes.rows; ++r) {
        const int row = planes.firstRow + r;
        const std::size_t chromaRow = static_cast<std::size_t>((row >> layout.verticalShift) -
                                                               (planes.firstRow >> layout.verticalShift));
        loadCodes(planes.y + static_cast<std::size_t>(r) * g.lumaRowBytes, width, g.sampleBytes, y);
        // chromaCodes serves U and V in turn, so U has to be spread into its own row before V is
        // loaded.
        loadCodes(planes.u + chromaRow * g.chromaRowBytes, g.chromaWidth, g.sampleBytes, chromaCodes);
        upsampleChromaRow(chromaCodes, width, layout.horizontalShift, u);
        loadCodes(planes.v + chromaRow * g.chromaRowBytes, g.chromaWidth, g.sampleBytes, chromaCodes);
        upsampleChromaRow(chromaCodes, width, layout.horizontalShift, v);
        coding.toPixels(y, u, v, width, frame.row(row));
    }
}

void makeFrameFor(const Y4mStreamHeader& header, looks::Frame& frame) {
    const ovfx::pixels::PixelFormat format = header.pixelFormat();
    // A frame that already has the size and format keeps its buffer, so a caller that passes the
    // same frame again saves the allocation. Its old pixels stay until the rows are written over.
    if (frame.width != header.width || frame.height != header.height || frame.format != format ||
        frame.bytes.size() != static_cast<std::size_t>(frame.rowBytes()) * static_cast<std::size_t>(frame.height)) {
        frame = looks::Frame(header.width, header.height, format);
    }
}

// The rows of a band of all three planes together: small enough for a core's own cache.
constexpr std::size_t kBandBytes = 192 * 1024;

}  // namespace

void unpackY4mPlanes(const Y4mStreamHeader& header, const std::vector<unsigned char>& planes, looks::Frame& frame) {
    makeFrameFor(header, frame);
    const unsigned char* yPlane = planes.data();
    if (samplesAreThePixels(header)) {
        const std::size_t planeSamples = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
        // 4:4:4 has three equal planes, so a third of the vector is one plane. The caller must
        // pass exactly one frame's bytes, as a longer vector would shift the start of U and V.
        const std::size_t planeBytes = planes.size() / 3;
        unpackSamples(header.bitDepth, yPlane, yPlane + planeBytes, yPlane + 2 * planeBytes, planeSamples,
                      frame.bytes.data());
        return;
    }
    const unsigned char* uPlane = yPlane + header.lumaPlaneBytes();
    unpackRows(header, {yPlane, uPlane, uPlane + header.chromaPlaneBytes(), 0, header.height}, frame);
}

// `offset` is where the frame's luma starts, after its frame header, and `frameNumber` serves only
// the message. The reads go through readAt(), which leaves the reading position alone, so several
// threads can fetch different frames from one source, each into its own `frame`. After a refusal
// `frame` may hold new rows beside old ones.
void readY4mPlanesAt(const Y4mStreamHeader& header, const ByteSource& input, long long offset,
                     long long frameNumber, looks::Frame& frame) {
    makeFrameFor(header, frame);
    const int verticalShift = chromaLayoutInfo(header.chroma).verticalShift;
    const std::size_t lumaRowBytes = static_cast<std::size_t>(header.width) * header.sampleBytes();
    const std::size_t chromaRowBytes = static_cast<std::size_t>(header.chromaWidth()) * header.sampleBytes();
    const std::size_t lumaPlaneBytes = header.lumaPlaneBytes();
    const std::size_t chromaPlaneBytes = header.chromaPlaneBytes();
    // Whole chroma blocks in every band but the last.
    const int block = 1 << verticalShift;
    // The bytes of one row of chroma blocks, U and V included. At 1920 wide, 8 bits and 4:2:0 that
    // is 2 * 1920 + 2 * 960 = 5760, of which 34 fit, so a band has 68 rows. The minimum of 1 keeps
    // the loop moving when a single row of blocks is larger than the band.
    const std::size_t blockBytes = static_cast<std::size_t>(block) * lumaRowBytes + 2 * chromaRowBytes;
    const int bandRows = block * static_cast<int>(std::max<std::size_t>(1, kBandBytes / blockBytes));
    const std::size_t bandChromaRows = static_cast<std::size_t>(bandRows >> verticalShift);
    // One band per thread, kept: a fresh one would cost page faults for every frame.
    thread_local std::vector<unsigned char> band;
    band.resize(lumaRowBytes * static_cast<std::size_t>(bandRows) + 2 * chromaRowBytes * bandChromaRows);
    for (int row = 0; row < header.height; row += bandRows) {
        const int rows = std::min(bandRows, header.height - row);
        const std::size_t firstChromaRow = static_cast<std::size_t>(row >> verticalShift);
        // Rounded up for a frame whose last block is cut short: in 4:2:0 at height 5, a band at
        // row 4 with 1 row gives (4 + 1 + 1) >> 1 = 3, less 2, so 1 chroma row.
        const std::size_t chromaRows = static_cast<std::size_t>((row + rows + block - 1) >> verticalShift) - firstChromaRow;
        const std::size_t lumaBytes = lumaRowBytes * static_cast<std::size_t>(rows);
        const std::size_t chromaBytes = chromaRowBytes * chromaRows;
        struct Part {
            std::size_t at, bytes;
            unsigned char* to;
        };
        // Where each plane's piece lies in the frame and where it goes in the band. The pieces are
        // packed by their real sizes, so in a shorter last band U still follows directly after the
        // luma.
        const Part parts[3] = {
            {lumaRowBytes * static_cast<std::size_t>(row), lumaBytes, band.data()},
            {lumaPlaneBytes + chromaRowBytes * firstChromaRow, chromaBytes, band.data() + lumaBytes},
            {lumaPlaneBytes + chromaPlaneBytes + chromaRowBytes * firstChromaRow, chromaBytes,
             band.data() + lumaBytes + chromaBytes},
        };
        for (const Part& part : parts) {
            if (input.readAt(offset + static_cast<long long>(part.at), part.to, part.bytes) < part.bytes) {
                const long long planeBytes = static_cast<long long>(header.planeBytes());
                // The size is asked for at this point, so the message tells what the source holds
                // now. The clamp covers a source that ends before the frame, which gives 0, and
                // one that has grown since the read, which gives at most the whole frame.
                const long long present = std::clamp(input.currentSize() - offset, 0LL, planeBytes);
                refuseTruncatedFrame(input.displayName(), frameNumber, present, planeBytes);
            }
        }
        unpackRows(header, {parts[0].to, parts[1].to, parts[2].to, row, rows}, frame);
    }
}

namespace {

// The planes of a 4:4:4 video-range frame of 8 or 16 bits, whose pixels hold the samples.
void packFrameSamples(const looks::Frame& frame, std::vector<unsigned char>& planes) {
    const std::size_t sampleBytes = frame.format == ovfx::pixels::kFormat_Vuya ? 2 : 1;
    const std::size_t planeSamples = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    const std::size_t planeBytes = planeSamples * sampleBytes;
    planes.resize(planeBytes * 3);
    unsigned char* yPlane = planes.data();
    unsigned char* uPlane = yPlane + planeBytes;
    unsigned char* vPlane = uPlane + planeBytes;
    const unsigned char* in = frame.bytes.data();
    if (sampleBytes == 1) {
        for (std::size_t i = 0; i < planeSamples; ++i, in += 4) {
            std::uint32_t pixel;
            std::memcpy(&pixel, in, 4);
            vPlane[i] = static_cast<unsigned char>(pixel);
            uPlane[i] = static_cast<unsigned char>(pixel >> 8);
            yPlane[i] = static_cast<unsigned char>(pixel >> 16);
        }
    } else {
        for (std::size_t i = 0; i < planeSamples; ++i, in += 8) {
            std::memcpy(vPlane + 2 * i, in + 0, 2);
            std::memcpy(uPlane + 2 * i, in + 2, 2);
            std::memcpy(yPlane + 2 * i, in + 4, 2);
        }
    }
}

// Video-range pixel samples back to codes: an 8-bit sample is the code itself; a 16-bit one
// is rounded to nearest, ties upward, down to the stream's depth and taken as at most `top`.
template <typename Sample>
struct VideoRangeCodes;

template <>
struct VideoRangeCodes<std::uint8_t> {
    unsigned of(std::uint8_t sample) const { return sample; }
    static void store(unsigned code, unsigned char* samples, int i) { samples[i] = static_cast<unsigned char>(code); }
};

template <>
struct VideoRangeCodes<std::uint16_t> {
    unsigned shift;
    unsigned half;
    unsigned top;

    // At 10 bits (shift 6, half 32) a code of 500, unpacked to 32000, comes back as 32032 >> 6 =
    // 500. The limit is needed at the top: 65535 gives 65567 >> 6 = 1024, one above the highest
    // code. The sum is taken in unsigned, so it does not wrap at 16 bits.
    unsigned of(std::uint16_t sample) const { return std::min((static_cast<unsigned>(sample) + half) >> shift, top); }
    static void store(unsigned code, unsigned char* samples, int i) { storeCode16(code, samples + 2 * i); }
};

// The luma rows from `pixelRows` and the chroma row of their blocks, from video-range pixels
// in one pass: every pixel's codes once, each chroma sample the mean of its block, rounded to
// nearest with ties upward, as subsampleChromaRows() takes it. `Rows` is 1 or 2.
template <int HorizontalShift, int Rows, typename Sample>
void packVideoRowsOf(const VideoRangeCodes<Sample>& codes, const unsigned char* const* pixelRows, int width,
                     unsigned char* const* lumaRows, unsigned char* u, unsigned char* v) {
    using Codes = VideoRangeCodes<Sample>;
    constexpr int kBlock = 1 << HorizontalShift;
    const auto pixel = [&](int r, int x) {
        Sample samples[4];
        std::memcpy(samples, pixelRows[r] + static_cast<std::size_t>(x) * sizeof samples, sizeof samples);
        return std::array<unsigned, 3>{codes.of(samples[0]), codes.of(samples[1]), codes.of(samples[2])};
    };
    // Stores the luma of a block while it sums the chroma, so that a pixel is read once. The
    // samples are brought to the stream's depth before they are summed, since the path through
    // subsampleChromaRows() averages codes too.
    const auto means = [&](int c, int x0, int end) {
        unsigned uSum = 0;
        unsigned vSum = 0;
        for (int r = 0; r < Rows; ++r) {
            for (int x = x0; x < end; ++x) {
                const std::array<unsigned, 3> vuy = pixel(r, x);
                vSum += vuy[0];
                uSum += vuy[1];
                Codes::store(vuy[2], lumaRows[r], x);
            }
        }
        const unsigned count = static_cast<unsigned>(Rows * (end - x0));
        Codes::store((uSum + count / 2) / count, u, c);
        Codes::store((vSum + count / 2) / count, v, c);
    };
    const int wholeBlocks = width >> HorizontalShift;
    // Whole blocks with the block's width fixed, so that the mean's division is a shift.
    for (int c = 0; c < wholeBlocks; ++c) means(c, c * kBlock, c * kBlock + kBlock);
    // The block cut short by the right edge divides by its real count: width 5 in blocks of 2
    // leaves one pixel per row. A width of 0 passes through without a write.
    if (wholeBlocks * kBlock < width) means(wholeBlocks, wholeBlocks * kBlock, width);
}

template <int Rows, typename Sample>
void packVideoRowsIn(int horizontalShift, const VideoRangeCodes<Sample>& codes, const unsigned char* const* pixelRows,
                     int width, unsigned char* const* lumaRows, unsigned char* u, unsigned char* v) {
    switch (horizontalShift) {
        case 0: packVideoRowsOf<0, Rows>(codes, pixelRows, width, lumaRows, u, v); break;
        case 1: packVideoRowsOf<1, Rows>(codes, pixelRows, width, lumaRows, u, v); break;
        default: packVideoRowsOf<2, Rows>(codes, pixelRows, width, lumaRows, u, v); break;
    }
}

template <typename Sample>
void packVideoRows(int horizontalShift, const VideoRangeCodes<Sample>& codes, int rows,
                   const unsigned char* const* pixelRows, int width, unsigned char* const* lumaRows, unsigned char* u,
                   unsigned char* v) {
    if (rows == 2) {
        packVideoRowsIn<2>(horizontalShift, codes, pixelRows, width, lumaRows, u, v);
    } else {
        packVideoRowsIn<1>(horizontalShift, codes, pixelRows, width, lumaRows, u, v);
    }
}

}  // namespace

// The reverse of unpackY4mPlanes(), with the same three cases in the same order. `frame` must have
// the header's size and pixel format, since the row loops below count by the header.
void packY4mPlanes(const Y4mStreamHeader& header, const looks::Frame& frame, std::vector<unsigned char>& planes) {
    if (samplesAreThePixels(header)) {
        packFrameSamples(frame, planes);
        return;
    }
    planes.resize(header.planeBytes());
    unsigned char* yPlane = planes.data();
    unsigned char* uPlane = yPlane + header.lumaPlaneBytes();
    unsigned char* vPlane = uPlane + header.chromaPlaneBytes();
    const PlaneGeometry g(header);
    const ChromaLayoutInfo& layout = g.layout;
    const Y4mSampleCoding coding = header.sampleCoding();
    const int width = header.width;
    const int block = 1 << layout.verticalShift;
    if (coding.codesArePixels() && layout.horizontalShift <= 2 && block <= 2) {
        const unsigned shift = static_cast<unsigned>(16 - header.bitDepth);
        // The second value is half a step of the shift, for rounding. At 16 bits there is no step,
        // and a shift by shift - 1 would be undefined, so it is 0.
        const VideoRangeCodes<std::uint16_t> deepCodes{shift, shift == 0 ? 0u : 1u << (shift - 1), coding.maxCode()};
        for (int chromaRow = 0; chromaRow < header.chromaHeight(); ++chromaRow) {
            const int firstRow = chromaRow << layout.verticalShift;
            const int rows = std::min(block, header.height - firstRow);
            // With one row left, both entries name that row, so neither pointer leaves the frame;
            // a height of 5 in 4:2:0 ends this way at row 4.
            const unsigned char* pixelRows[2] = {frame.row(firstRow), frame.row(firstRow + rows - 1)};
            unsigned char* lumaRows[2] = {yPlane + static_cast<std::size_t>(firstRow) * g.lumaRowBytes,
                                          yPlane + static_cast<std::size_t>(firstRow + rows - 1) * g.lumaRowBytes};
            const std::size_t at = static_cast<std::size_t>(chromaRow) * g.chromaRowBytes;
            if (g.sampleBytes == 1) {
                packVideoRows(layout.horizontalShift, VideoRangeCodes<std::uint8_t>{}, rows, pixelRows, width, lumaRows,
                              uPlane + at, vPlane + at);
            } else {
                const int hs = layout.horizontalShift;
                // As when unpacking, the scalar code goes on from pixel `done`, again on a block
                // boundary, and chromaDone adds the chroma already written to the start of this
                // chroma row.
                const int done = packDeepVideoRowVectors(hs, rows, pixelRows, width, shift, lumaRows, uPlane + at,
                                                         vPlane + at);
                const unsigned char* pixelsLeft[2] = {pixelRows[0] + 8 * static_cast<std::size_t>(done),
                                                      pixelRows[1] + 8 * static_cast<std::size_t>(done)};
                unsigned char* lumaLeft[2] = {lumaRows[0] + 2 * static_cast<std::size_t>(done),
                                              lumaRows[1] + 2 * static_cast<std::size_t>(done)};
                const std::size_t chromaDone = at + 2 * static_cast<std::size_t>(done >> hs);
                packVideoRows(hs, deepCodes, rows, pixelsLeft, width - done, lumaLeft, uPlane + chromaDone,
                              vPlane + chromaDone);
            }
        }
        return;
    }
    // Per chroma row: the luma row at hand, and the full-resolution U and V rows of its blocks.
    thread_local std::vector<std::uint16_t> codes;
    codes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(1 + 2 * block) +
                 static_cast<std::size_t>(g.chromaWidth));
    std::uint16_t* y = codes.data();
    // At a block height of 2 the buffer holds Y, two U rows, two V rows and then the stored chroma
    // row. At 1 the second entries fall on the space of the next row (uRows[1] is vRows[0]) and go
    // unused, since `rows` is then 1.
    std::uint16_t* uRows[2] = {y + width, y + 2 * width};
    std::uint16_t* vRows[2] = {y + (1 + block) * width, y + (2 + block) * width};
    std::uint16_t* chromaCodes = y + (1 + 2 * block) * width;
    for (int chromaRow = 0; chromaRow < header.chromaHeight(); ++chromaRow) {
        const int firstRow = chromaRow << layout.verticalShift;
        const int rows = std::min(block, header.height - firstRow);
        for (int r = 0; r < rows; ++r) {
            // `y` is used again for each row and so stored at once, while the U and V rows are
            // kept until the rows of the block are complete.
            coding.fromPixels(frame.row(firstRow + r), width, y, uRows[r], vRows[r]);
            storeCodes(y, width, g.sampleBytes, yPlane + static_cast<std::size_t>(firstRow + r) * g.lumaRowBytes);
        }
        const std::size_t at = static_cast<std::size_t>(chromaRow) * g.chromaRowBytes;
        subsampleChromaRows(uRows, rows, width, layout.horizontalShift, chromaCodes);
        storeCodes(chromaCodes, g.chromaWidth, g.sampleBytes, uPlane + at);
        subsampleChromaRows(vRows, rows, width, layout.horizontalShift, chromaCodes);
        storeCodes(chromaCodes, g.chromaWidth, g.sampleBytes, vPlane + at);
    }
}

}  // namespace y4m
