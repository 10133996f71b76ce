/*
 * Reads and writes 4:4:4 Y4M video in 8 or 16 bits. The reader's constructor parses the stream
 * header; after that, each frame is either read in sequence or skipped while its offset is noted,
 * and a noted offset lets readY4mPlanesAt fetch the frame later without the reader. Planes in the
 * file lie apart in the order Y, U, V, while frames interleave them as V, U, Y, A, so unpacking
 * and packing translate between the two. The writer sends the stream header ahead of the first
 * frame and then takes whole sets of planes.
 */
#include "host/ovhost/media/y4m_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "host/ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// Bounds the stream header and the parameters of a frame, so that a stream without line ends
// cannot fill memory.
constexpr std::size_t kMaxHeaderLine = 4096;

bool parseDecimal(const std::string& text, long long& value) {
    // Twelve digits stay far below the range of long long, so the loop cannot overflow. Signs and
    // blanks are refused as well, which makes a parsed value nonnegative.
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Checks the form alone and drops the numbers; the text of the field is what gets kept.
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
        // Runs of spaces yield no empty fields, so the parser can look at the first character of a
        // field without a check.
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The 'C' field: 4:4:4 in 8 or 16 bits is read; every other layout is refused by name.
int bitDepthOfColourSpace(const std::string& tag, const std::string& name) {
    if (tag == "444") return 8;
    if (tag == "444p16") return 16;
    const std::string supported = "only 4:4:4 in 8 bits (C444) or 16 bits (C444p16) is supported";
    // A prefix test: "444p10" is reported as bit depth 10, while a tag such as "422" falls through
    // to the message about the layout.
    if (tag.rfind("444p", 0) == 0) {
        fail(kExitInput, name + ": unsupported Y4M bit depth " + tag.substr(4) + " (C" + tag + "): " + supported);
    }
    fail(kExitInput, name + ": unsupported Y4M chroma layout C" + tag + ": " + supported);
}

}  // namespace

// The numbers and the texts must agree: the writer prints the fields as they are but checks the
// size of its planes against the numbers.
Y4mStreamHeader Y4mStreamHeader::forPicture(int width, int height, int bitDepth) {
    Y4mStreamHeader header;
    header.width = width;
    header.height = height;
    header.bitDepth = bitDepth;
    header.fields = {"W" + std::to_string(width), "H" + std::to_string(height), "F25:1", "Ip", "A1:1",
                     bitDepth == 16 ? "C444p16" : "C444", bitDepth == 16 ? "XYSCSS=444P16" : "XYSCSS=444"};
    return header;
}

ovfx::pixels::PixelFormat Y4mStreamHeader::pixelFormat() const {
    return bitDepth == 16 ? ovfx::pixels::kFormat_Vuya : ovfx::pixels::kFormat_vuya;
}

Y4mReader::Y4mReader(InputStream& input) : input_(input) {
    const std::string& name = input.displayName();
    char signature[sizeof kY4mSignature];
    // The array's size includes the terminating zero, so one byte more than the signature is read.
    // That byte must be the separator: a space starts the fields, a line end means there are none.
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
    // The line end after the fields was consumed but not stored, hence the extra 1. "YUV4MPEG2 W4
    // H2 C444" gives 10 + 10 + 1 = 21 bytes.
    long long headerBytes = static_cast<long long>(sizeof signature + line.size() + (line.empty() ? 0 : 1));

    // Parsed values cannot be negative, so -1 marks a missing field. A width of 0 passes the test
    // for that and is refused by checkFrameDimensions.
    long long width = -1, height = -1;
    // A stream without a C field is 4:2:0 by convention, so it is refused as an unsupported layout
    // instead of being misread as 4:4:4.
    std::string colourSpace = "420jpeg";
    for (const std::string& field : splitFields(line)) {
        const std::string value = field.substr(1);
        bool ok = true;
        switch (field[0]) {
            case 'W': ok = parseDecimal(value, width); break;
            case 'H': ok = parseDecimal(value, height); break;
            case 'C': colourSpace = value; ok = !value.empty(); break;
            case 'F': case 'A': ok = parseRatio(value); break;
            case 'I': ok = value.size() == 1 && std::strchr("ptbm?", value[0]) != nullptr; break;
            // Extensions are accepted unread; like the other fields they are kept word for word in
            // the header.
            case 'X': break;
            default: fail(kExitInput, name + ": corrupt Y4M header: unknown field '" + field + "'");
        }
        if (!ok) fail(kExitInput, name + ": corrupt Y4M header: bad field '" + field + "'");
        header_.fields.push_back(field);
    }
    if (width < 0) fail(kExitInput, name + ": corrupt Y4M header: no width (W)");
    if (height < 0) fail(kExitInput, name + ": corrupt Y4M header: no height (H)");
    header_.bitDepth = bitDepthOfColourSpace(colourSpace, name);
    // Must precede the narrowing to int and the frame size below, which rely on bounded values.
    checkFrameDimensions(width, height, name);
    header_.width = static_cast<int>(width);
    header_.height = static_cast<int>(height);

    const long long frameBytes = 3LL * width * height * (header_.bitDepth / 8);
    // An estimate that takes 6 bytes for "FRAME" and its line end. At 4x2 in 8 bits a frame has 24
    // bytes, so an 81-byte file with a 21-byte header gives (81 - 21) / 30 = 2. Frames with
    // parameters are longer, so the true count may be lower.
    if (input.fileSize() >= 0) expectedFrames_ = (input.fileSize() - headerBytes) / (frameBytes + 6);
}

bool Y4mReader::readFrameHeader() {
    const std::string& name = input_.displayName();
    const std::string which = "frame " + std::to_string(framesRead_ + 1);
    char tag[5];
    const std::size_t got = input_.read(tag, sizeof tag);
    // The end of the input is valid only between frames, and only after at least one of them; a
    // partial tag is an error.
    if (got == 0) {
        if (framesRead_ == 0) fail(kExitInput, name + ": the Y4M stream holds no frame");
        return false;
    }
    if (got < sizeof tag) fail(kExitInput, name + ": truncated Y4M stream: " + which + " is incomplete");
    if (std::memcmp(tag, "FRAME", sizeof tag) != 0) {
        fail(kExitInput, name + ": corrupt Y4M stream: " + which + " does not start with FRAME");
    }
    // Cleared for each frame so that the parameters of the previous one do not carry over.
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
    // The end of the input inside the header arrives here from both paths above, with or without
    // parameters.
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
    // Counted once the payload is complete, which is why messages about the current frame add 1.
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
    // Taken after the frame header and before the skip, so it points at the first Y sample, as
    // readY4mPlanesAt expects.
    planesOffset = input_.position();
    checkPayload(input_.skip(header_.planeBytes()));
    return true;
}

std::size_t Y4mStreamHeader::planeBytes() const {
    return 3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bitDepth / 8);
}

namespace {

// `samples` pixels from the three planes' samples into `out`, in memory order V, U, Y, A, each
// sample as wide as the stream's, alpha opaque.
void unpackSamples(int bitDepth, const unsigned char* yPlane, const unsigned char* uPlane,
                   const unsigned char* vPlane, std::size_t samples, unsigned char* out) {
    if (bitDepth == 8) {
        // Whole pixels as little-endian words, a form the compiler turns into vector code.
        for (std::size_t i = 0; i < samples; ++i, out += 4) {
            // In little-endian memory the lowest byte comes first, which gives V, U, Y, A. Samples
            // V 128, U 128 and Y 16 make 0xFF108080.
            const std::uint32_t pixel = std::uint32_t{vPlane[i]} | std::uint32_t{uPlane[i]} << 8 |
                                        std::uint32_t{yPlane[i]} << 16 | 0xFF000000u;
            std::memcpy(out, &pixel, 4);
        }
    } else {
        // 16-bit samples are copied byte for byte, as stream and frame both hold the low byte
        // first. Alpha becomes 0xFFFF.
        for (std::size_t i = 0; i < samples; ++i, out += 8) {
            std::memcpy(out + 0, vPlane + 2 * i, 2);
            std::memcpy(out + 2, uPlane + 2 * i, 2);
            std::memcpy(out + 4, yPlane + 2 * i, 2);
            out[6] = 0xFF;
            out[7] = 0xFF;
        }
    }
}

void makeFrameFor(const Y4mStreamHeader& header, Frame& frame) {
    const ovfx::pixels::PixelFormat format = header.pixelFormat();
    // A frame that already fits is reused without a new allocation. The byte count is compared
    // too, since a frame may keep its dimensions after its buffer has been moved away.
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
    const std::size_t planeSamples = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    // Derived from the buffer, so `planes` must have exactly the size that readPlanes gives it for
    // this header.
    const std::size_t planeBytes = planes.size() / 3;
    const unsigned char* yPlane = planes.data();
    unpackSamples(header.bitDepth, yPlane, yPlane + planeBytes, yPlane + 2 * planeBytes, planeSamples,
                  frame.bytes.data());
}

// Takes the input as const and reads at explicit offsets, so the stream's own position plays no
// part. The band buffer belongs to the calling thread.
void readY4mPlanesAt(const Y4mStreamHeader& header, const InputStream& input, long long offset,
                     long long frameNumber, Frame& frame) {
    makeFrameFor(header, frame);
    const std::size_t width = static_cast<std::size_t>(header.width);
    const std::size_t rowBytes = width * static_cast<std::size_t>(header.bitDepth / 8);
    const std::size_t planeBytes = rowBytes * static_cast<std::size_t>(header.height);
    // At 1920 pixels and 8 bits, three rows take 5760 bytes, so 196608 / 5760 gives 34 rows per
    // band. The lower bound of 1 keeps the loop moving when a single row of each plane exceeds the
    // band.
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / (3 * rowBytes)));
    // One band per thread, kept: a fresh one would cost page faults for every frame.
    thread_local std::vector<unsigned char> band;
    band.resize(3 * rowBytes * static_cast<std::size_t>(bandRows));
    for (int row = 0; row < header.height; row += bandRows) {
        // The last band may be shorter: 1080 rows in bands of 34 leave 26 for the 32nd.
        const int rows = std::min(bandRows, header.height - row);
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
        for (std::size_t plane = 0; plane < 3; ++plane) {
            // Planes follow one another in the file, so the same rows lie one plane apart. In the
            // example above, row 34 of U starts 2073600 + 65280 bytes after the offset.
            const long long at = offset + static_cast<long long>(plane * planeBytes + rowBytes * static_cast<std::size_t>(row));
            if (input.readAt(at, band.data() + plane * bytes, bytes) < bytes) {
                // The size is asked for again, so the message tells how much of the frame the file
                // holds now. The clamp covers a file that ends before the frame begins.
                const long long present = std::clamp(input.currentSize() - offset, 0LL, static_cast<long long>(3 * planeBytes));
                fail(kExitInput, input.displayName() + ": truncated Y4M stream: frame " + std::to_string(frameNumber) +
                                     " has " + std::to_string(present) + " of " + std::to_string(3 * planeBytes) +
                                     " bytes");
            }
        }
        unpackSamples(header.bitDepth, band.data(), band.data() + bytes, band.data() + 2 * bytes,
                      width * static_cast<std::size_t>(rows), frame.row(row));
    }
}

void packY4mPlanes(const Frame& frame, std::vector<unsigned char>& planes) {
    // Any format other than "Vuya" is handled as 8-bit with 4 bytes per pixel, so callers must
    // convert the frame beforehand.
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
            // Undoes the word built by unpackSamples: the casts keep the low byte of each shift,
            // and alpha is dropped because the stream has no place for it.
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

Y4mWriter::Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header)
    : file_(file), displayName_(std::move(displayName)), header_(std::move(header)) {}

void Y4mWriter::put(const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
}

void Y4mWriter::writePlanes(const std::vector<unsigned char>& planes, const std::string& frameParameters) {
    // Tested before anything is written, since planes of the wrong size would shift every later
    // frame in the stream.
    if (planes.size() != header_.planeBytes()) fail(kExitOutput, displayName_ + ": frame does not match the Y4M stream");
    // Written with the first frame, so a writer that receives none leaves its file empty.
    if (!headerWritten_) {
        std::string line = kY4mSignature;
        for (const std::string& field : header_.fields) line += " " + field;
        line += "\n";
        put(line.data(), line.size());
        headerWritten_ = true;
    }
    // The space appears only with parameters; a bare tag is followed directly by the line end.
    const std::string frameLine = frameParameters.empty() ? "FRAME\n" : "FRAME " + frameParameters + "\n";
    put(frameLine.data(), frameLine.size());
    put(planes.data(), planes.size());
}

// Brings out errors still hidden in the stream's buffer. The file stays open, and closing it is up
// to its owner.
void Y4mWriter::finish() {
    if (std::fflush(file_) != 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
}

}  // namespace ovhost
