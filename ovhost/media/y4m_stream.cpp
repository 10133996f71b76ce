#include "ovhost/media/y4m_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "looks/quoted_text.h"
#include "ovhost/media/chroma_resampler.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

constexpr std::size_t kMaxHeaderLine = 4096;

bool parseDecimal(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool parseRatio(const std::string& text) {
    const std::size_t colon = text.find(':');
    long long a = 0, b = 0;
    return colon != std::string::npos && parseDecimal(text.substr(0, colon), a) &&
           parseDecimal(text.substr(colon + 1), b);
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

Y4mStreamHeader Y4mStreamHeader::forPicture(int width, int height, int bitDepth) {
    Y4mStreamHeader header;
    header.width = width;
    header.height = height;
    header.bitDepth = bitDepth;
    const std::string tag = y4mColourSpaceTag(header.colourSpace());
    header.fields = {"W" + std::to_string(width), "H" + std::to_string(height), "F25:1", "Ip", "A1:1",
                     "C" + tag, "XYSCSS=" + upperCase(tag)};
    return header;
}

int Y4mStreamHeader::chromaWidth() const {
    const int shift = chromaLayoutInfo(chroma).horizontalShift;
    return (width + (1 << shift) - 1) >> shift;
}

int Y4mStreamHeader::chromaHeight() const {
    const int shift = chromaLayoutInfo(chroma).verticalShift;
    return (height + (1 << shift) - 1) >> shift;
}

std::size_t Y4mStreamHeader::lumaPlaneBytes() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sampleBytes();
}

std::size_t Y4mStreamHeader::chromaPlaneBytes() const {
    return static_cast<std::size_t>(chromaWidth()) * static_cast<std::size_t>(chromaHeight()) * sampleBytes();
}

Y4mStreamHeader Y4mStreamHeader::withFullResolutionChroma() const {
    Y4mStreamHeader header = *this;
    header.chroma = ChromaLayout::C444;
    const std::string tag = y4mColourSpaceTag(header.colourSpace());
    bool tagged = false;
    for (std::string& field : header.fields) {
        if (field[0] == 'C') {
            field = "C" + tag;
            tagged = true;
        } else if (field.rfind("XYSCSS=", 0) == 0) {
            field = "XYSCSS=" + upperCase(tag);
        }
    }
    // Without a 'C' field a stream is 4:2:0.
    if (!tagged) header.fields.push_back("C" + tag);
    return header;
}

Y4mReader::Y4mReader(InputStream& input) : input_(input) {
    const std::string& name = input.displayName();
    char signature[sizeof kY4mSignature];
    if (input.read(signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, kY4mSignature, sizeof kY4mSignature - 1) != 0 ||
        (signature[sizeof signature - 1] != ' ' && signature[sizeof signature - 1] != '\n')) {
        fail(kExitInput, name + ": not a Y4M stream");
    }
    std::string line;
    if (signature[sizeof signature - 1] == ' ') {
        for (;;) {
            const int c = input.get();
            if (c < 0) fail(kExitInput, name + ": truncated Y4M header");
            if (c == '\n') break;
            if (line.size() >= kMaxHeaderLine) fail(kExitInput, name + ": corrupt Y4M header: the line is too long");
            line.push_back(static_cast<char>(c));
        }
    }
    long long headerBytes = static_cast<long long>(sizeof signature + line.size() + (line.empty() ? 0 : 1));

    long long width = -1, height = -1;
    std::string colourSpace = "420jpeg";
    char interlacing = '?';
    for (const std::string& field : splitFields(line)) {
        const std::string value = field.substr(1);
        bool ok = true;
        switch (field[0]) {
            case 'W': ok = parseDecimal(value, width); break;
            case 'H': ok = parseDecimal(value, height); break;
            case 'C': colourSpace = value; ok = !value.empty(); break;
            case 'F': case 'A': ok = parseRatio(value); break;
            case 'I':
                ok = value.size() == 1 && std::strchr("ptbm?", value[0]) != nullptr;
                interlacing = ok ? value[0] : interlacing;
                break;
            case 'X':
                if (value == "COLORRANGE=FULL") header_.fullRange = true;
                if (value == "COLORRANGE=LIMITED") header_.fullRange = false;
                break;
            default: fail(kExitInput, name + ": corrupt Y4M header: unknown field '" + looks::quotedText(field) + "'");
        }
        if (!ok) fail(kExitInput, name + ": corrupt Y4M header: bad field '" + looks::quotedText(field) + "'");
        header_.fields.push_back(field);
    }
    if (width < 0) fail(kExitInput, name + ": corrupt Y4M header: no width (W)");
    if (height < 0) fail(kExitInput, name + ": corrupt Y4M header: no height (H)");
    const Y4mColourSpace space = parseY4mColourSpace(colourSpace, header_.fullRange, interlacing, name);
    header_.chroma = space.chroma;
    header_.bitDepth = space.bitDepth;
    checkFrameDimensions(width, height, name);
    header_.width = static_cast<int>(width);
    header_.height = static_cast<int>(height);

    const long long frameBytes = static_cast<long long>(header_.planeBytes());
    if (input.fileSize() >= 0) expectedFrames_ = (input.fileSize() - headerBytes) / (frameBytes + 6);
}

bool Y4mReader::readFrameHeader() {
    const std::string& name = input_.displayName();
    const std::string which = "frame " + std::to_string(framesRead_ + 1);
    char tag[5];
    const std::size_t got = input_.read(tag, sizeof tag);
    if (got == 0) {
        if (framesRead_ == 0) fail(kExitInput, name + ": the Y4M stream holds no frame");
        return false;
    }
    if (got < sizeof tag) fail(kExitInput, name + ": truncated Y4M stream: " + which + " is incomplete");
    if (std::memcmp(tag, "FRAME", sizeof tag) != 0) {
        fail(kExitInput, name + ": corrupt Y4M stream: " + which + " does not start with FRAME");
    }
    frameParameters_.clear();
    int c = input_.get();
    if (c == ' ') {
        for (;;) {
            c = input_.get();
            if (c < 0 || c == '\n') break;
            if (frameParameters_.size() >= kMaxHeaderLine) {
                fail(kExitInput, name + ": corrupt Y4M stream: the header of " + which + " is too long");
            }
            frameParameters_.push_back(static_cast<char>(c));
        }
    }
    if (c < 0) fail(kExitInput, name + ": truncated Y4M stream: " + which + " is incomplete");
    if (c != '\n') fail(kExitInput, name + ": corrupt Y4M stream: bad header of " + which);
    return true;
}

void Y4mReader::checkPayload(std::size_t payload) {
    if (payload < header_.planeBytes()) {
        fail(kExitInput, input_.displayName() + ": truncated Y4M stream: frame " + std::to_string(framesRead_ + 1) +
                             " has " + std::to_string(payload) + " of " + std::to_string(header_.planeBytes()) +
                             " bytes");
    }
    ++framesRead_;
}

bool Y4mReader::readPlanes(std::vector<unsigned char>& planes) {
    if (!readFrameHeader()) return false;
    planes.resize(header_.planeBytes());
    checkPayload(input_.read(planes.data(), planes.size()));
    return true;
}

bool Y4mReader::skipPlanes(long long& planesOffset) {
    if (!readFrameHeader()) return false;
    planesOffset = input_.position();
    checkPayload(input_.skip(header_.planeBytes()));
    return true;
}

namespace {

// `samples` pixels from the three planes' samples into `out`, in memory order V, U, Y, A, each
// sample as wide as the stream's, alpha opaque: 4:4:4 video range in 8 or 16 bits, whose
// samples are the frame's own.
void unpackSamples(int bitDepth, const unsigned char* yPlane, const unsigned char* uPlane,
                   const unsigned char* vPlane, std::size_t samples, unsigned char* out) {
    if (bitDepth == 8) {
        // Whole pixels as little-endian words, a form the compiler turns into vector code.
        for (std::size_t i = 0; i < samples; ++i, out += 4) {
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

bool samplesAreThePixels(const Y4mStreamHeader& header) {
    return header.chroma == ChromaLayout::C444 && !header.fullRange && (header.bitDepth == 8 || header.bitDepth == 16);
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

// The planes of a run of whole rows: the luma rows from `firstRow` on and the chroma rows that
// cover them, each plane's rows packed.
struct PlaneRows {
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

// The frame's rows of `planes`, through full-resolution rows of codes (8-bit video range
// straight into the pixels).
void unpackRows(const Y4mStreamHeader& header, const PlaneRows& planes, Frame& frame) {
    if (samplesAreThePixels(header)) {
        unpackSamples(header.bitDepth, planes.y, planes.u, planes.v,
                      static_cast<std::size_t>(header.width) * static_cast<std::size_t>(planes.rows),
                      frame.row(planes.firstRow));
        return;
    }
    const ChromaLayoutInfo& layout = chromaLayoutInfo(header.chroma);
    const Y4mSampleCoding coding = header.sampleCoding();
    const std::size_t sampleBytes = header.sampleBytes();
    const int width = header.width;
    const int chromaWidth = header.chromaWidth();
    const std::size_t lumaRowBytes = static_cast<std::size_t>(width) * sampleBytes;
    const std::size_t chromaRowBytes = static_cast<std::size_t>(chromaWidth) * sampleBytes;
    if (header.bitDepth == 8 && !header.fullRange && layout.horizontalShift <= 2) {
        for (int r = 0; r < planes.rows; ++r) {
            const int row = planes.firstRow + r;
            const std::size_t chromaRow = static_cast<std::size_t>((row >> layout.verticalShift) -
                                                                   (planes.firstRow >> layout.verticalShift));
            unpack8BitRow(layout.horizontalShift, planes.y + static_cast<std::size_t>(r) * lumaRowBytes,
                          planes.u + chromaRow * chromaRowBytes, planes.v + chromaRow * chromaRowBytes, width,
                          frame.row(row));
        }
        return;
    }
    thread_local std::vector<std::uint16_t> codes;
    codes.resize(4 * static_cast<std::size_t>(width));
    std::uint16_t* y = codes.data();
    std::uint16_t* u = y + width;
    std::uint16_t* v = u + width;
    std::uint16_t* chromaCodes = v + width;
    for (int r = 0; r < planes.rows; ++r) {
        const int row = planes.firstRow + r;
        const std::size_t chromaRow = static_cast<std::size_t>((row >> layout.verticalShift) -
                                                               (planes.firstRow >> layout.verticalShift));
        loadCodes(planes.y + static_cast<std::size_t>(r) * lumaRowBytes, width, sampleBytes, y);
        loadCodes(planes.u + chromaRow * chromaRowBytes, chromaWidth, sampleBytes, chromaCodes);
        upsampleChromaRow(chromaCodes, width, layout.horizontalShift, u);
        loadCodes(planes.v + chromaRow * chromaRowBytes, chromaWidth, sampleBytes, chromaCodes);
        upsampleChromaRow(chromaCodes, width, layout.horizontalShift, v);
        coding.toPixels(y, u, v, width, frame.row(row));
    }
}

void makeFrameFor(const Y4mStreamHeader& header, Frame& frame) {
    const ovfx::pixels::PixelFormat format = header.pixelFormat();
    if (frame.width != header.width || frame.height != header.height || frame.format != format ||
        frame.bytes.size() != static_cast<std::size_t>(frame.rowBytes()) * static_cast<std::size_t>(frame.height)) {
        frame = Frame(header.width, header.height, format);
    }
}

// The rows of a band of all three planes together: small enough for a core's own cache.
constexpr std::size_t kBandBytes = 192 * 1024;

}  // namespace

void unpackY4mPlanes(const Y4mStreamHeader& header, const std::vector<unsigned char>& planes, Frame& frame) {
    makeFrameFor(header, frame);
    const unsigned char* yPlane = planes.data();
    if (samplesAreThePixels(header)) {
        const std::size_t planeSamples = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
        const std::size_t planeBytes = planes.size() / 3;
        unpackSamples(header.bitDepth, yPlane, yPlane + planeBytes, yPlane + 2 * planeBytes, planeSamples,
                      frame.bytes.data());
        return;
    }
    const unsigned char* uPlane = yPlane + header.lumaPlaneBytes();
    unpackRows(header, {yPlane, uPlane, uPlane + header.chromaPlaneBytes(), 0, header.height}, frame);
}

void readY4mPlanesAt(const Y4mStreamHeader& header, const InputStream& input, long long offset,
                     long long frameNumber, Frame& frame) {
    makeFrameFor(header, frame);
    const int verticalShift = chromaLayoutInfo(header.chroma).verticalShift;
    const std::size_t lumaRowBytes = static_cast<std::size_t>(header.width) * header.sampleBytes();
    const std::size_t chromaRowBytes = static_cast<std::size_t>(header.chromaWidth()) * header.sampleBytes();
    const std::size_t lumaPlaneBytes = header.lumaPlaneBytes();
    const std::size_t chromaPlaneBytes = header.chromaPlaneBytes();
    // Whole chroma blocks in every band but the last.
    const int block = 1 << verticalShift;
    const std::size_t blockBytes = static_cast<std::size_t>(block) * lumaRowBytes + 2 * chromaRowBytes;
    const int bandRows = block * static_cast<int>(std::max<std::size_t>(1, kBandBytes / blockBytes));
    const std::size_t bandChromaRows = static_cast<std::size_t>(bandRows >> verticalShift);
    // One band per thread, kept: a fresh one would cost page faults for every frame.
    thread_local std::vector<unsigned char> band;
    band.resize(lumaRowBytes * static_cast<std::size_t>(bandRows) + 2 * chromaRowBytes * bandChromaRows);
    for (int row = 0; row < header.height; row += bandRows) {
        const int rows = std::min(bandRows, header.height - row);
        const std::size_t firstChromaRow = static_cast<std::size_t>(row >> verticalShift);
        const std::size_t chromaRows = static_cast<std::size_t>((row + rows + block - 1) >> verticalShift) - firstChromaRow;
        const std::size_t lumaBytes = lumaRowBytes * static_cast<std::size_t>(rows);
        const std::size_t chromaBytes = chromaRowBytes * chromaRows;
        struct Part {
            std::size_t at, bytes;
            unsigned char* to;
        };
        const Part parts[3] = {
            {lumaRowBytes * static_cast<std::size_t>(row), lumaBytes, band.data()},
            {lumaPlaneBytes + chromaRowBytes * firstChromaRow, chromaBytes, band.data() + lumaBytes},
            {lumaPlaneBytes + chromaPlaneBytes + chromaRowBytes * firstChromaRow, chromaBytes,
             band.data() + lumaBytes + chromaBytes},
        };
        for (const Part& part : parts) {
            if (input.readAt(offset + static_cast<long long>(part.at), part.to, part.bytes) < part.bytes) {
                const long long planeBytes = static_cast<long long>(header.planeBytes());
                const long long present = std::clamp(input.currentSize() - offset, 0LL, planeBytes);
                fail(kExitInput, input.displayName() + ": truncated Y4M stream: frame " + std::to_string(frameNumber) +
                                     " has " + std::to_string(present) + " of " + std::to_string(planeBytes) +
                                     " bytes");
            }
        }
        unpackRows(header, {parts[0].to, parts[1].to, parts[2].to, row, rows}, frame);
    }
}

namespace {

// The planes of a 4:4:4 video-range frame of 8 or 16 bits, whose pixels hold the samples.
void packFrameSamples(const Frame& frame, std::vector<unsigned char>& planes) {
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

}  // namespace

void packY4mPlanes(const Y4mStreamHeader& header, const Frame& frame, std::vector<unsigned char>& planes) {
    if (samplesAreThePixels(header)) {
        packFrameSamples(frame, planes);
        return;
    }
    planes.resize(header.planeBytes());
    unsigned char* yPlane = planes.data();
    unsigned char* uPlane = yPlane + header.lumaPlaneBytes();
    unsigned char* vPlane = uPlane + header.chromaPlaneBytes();
    const ChromaLayoutInfo& layout = chromaLayoutInfo(header.chroma);
    const Y4mSampleCoding coding = header.sampleCoding();
    const std::size_t sampleBytes = header.sampleBytes();
    const int width = header.width;
    const int chromaWidth = header.chromaWidth();
    const std::size_t lumaRowBytes = static_cast<std::size_t>(width) * sampleBytes;
    const std::size_t chromaRowBytes = static_cast<std::size_t>(chromaWidth) * sampleBytes;
    const int block = 1 << layout.verticalShift;
    // Per chroma row: the luma row at hand, and the full-resolution U and V rows of its blocks.
    thread_local std::vector<std::uint16_t> codes;
    codes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(1 + 2 * block) +
                 static_cast<std::size_t>(chromaWidth));
    std::uint16_t* y = codes.data();
    std::uint16_t* uRows[2] = {y + width, y + 2 * width};
    std::uint16_t* vRows[2] = {y + (1 + block) * width, y + (2 + block) * width};
    std::uint16_t* chromaCodes = y + (1 + 2 * block) * width;
    for (int chromaRow = 0; chromaRow < header.chromaHeight(); ++chromaRow) {
        const int firstRow = chromaRow << layout.verticalShift;
        const int rows = std::min(block, header.height - firstRow);
        for (int r = 0; r < rows; ++r) {
            coding.fromPixels(frame.row(firstRow + r), width, y, uRows[r], vRows[r]);
            storeCodes(y, width, sampleBytes, yPlane + static_cast<std::size_t>(firstRow + r) * lumaRowBytes);
        }
        const std::size_t at = static_cast<std::size_t>(chromaRow) * chromaRowBytes;
        subsampleChromaRows(uRows, rows, width, layout.horizontalShift, chromaCodes);
        storeCodes(chromaCodes, chromaWidth, sampleBytes, uPlane + at);
        subsampleChromaRows(vRows, rows, width, layout.horizontalShift, chromaCodes);
        storeCodes(chromaCodes, chromaWidth, sampleBytes, vPlane + at);
    }
}

Y4mWriter::Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header)
    : file_(file), displayName_(std::move(displayName)), header_(std::move(header)) {}

void Y4mWriter::put(const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
}

void Y4mWriter::writePlanes(const std::vector<unsigned char>& planes, const std::string& frameParameters) {
    if (planes.size() != header_.planeBytes()) fail(kExitOutput, displayName_ + ": frame does not match the Y4M stream");
    if (!headerWritten_) {
        std::string line = kY4mSignature;
        for (const std::string& field : header_.fields) line += " " + field;
        line += "\n";
        put(line.data(), line.size());
        headerWritten_ = true;
    }
    const std::string frameLine = frameParameters.empty() ? "FRAME\n" : "FRAME " + frameParameters + "\n";
    put(frameLine.data(), frameLine.size());
    put(planes.data(), planes.size());
}

void Y4mWriter::finish() {
    if (std::fflush(file_) != 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
}

}  // namespace ovhost
