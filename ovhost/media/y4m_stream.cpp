/*
 * Parses and writes YUV4MPEG2 streams: a text header line, then frames made of a short FRAME line
 * and raw planes. Y4mReader takes the stream header in its constructor, and each readPlanes() or
 * skipPlanes() then consumes one frame header and its payload, so the input always rests at the
 * start of a frame between successful calls. The plane sizes come from Y4mStreamHeader, which
 * reader and writer share. The writer holds the stream header back until the first frame and needs
 * finish() after the last one.
 */
#include "ovhost/media/y4m_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "looks/quoted_text.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// Bounds the text after the signature and the parameters of each frame, so that input without a
// newline cannot grow a string without end.
constexpr std::size_t kMaxHeaderLine = 4096;

// Accepts digits only, with no sign or space. Twelve digits at most keep the sum far inside a long
// long. On failure `value` may already have been overwritten.
bool parseDecimal(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Checks the form only, as in "25:1"; the numbers are dropped because the field is kept as text.
// Zeros such as "0:0" pass.
bool parseRatio(const std::string& text) {
    const std::size_t colon = text.find(':');
    long long a = 0, b = 0;
    return colon != std::string::npos && parseDecimal(text.substr(0, colon), a) &&
           parseDecimal(text.substr(colon + 1), b);
}

// Runs of spaces yield no empty field, so callers can read field[0] without a check.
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
    header.matrix = defaultMatrixFor(height);
    // The layout is still the default 4:4:4 here, so the tag names 4:4:4 in the given depth.
    const std::string tag = y4mColourSpaceTag(header.colourSpace());
    header.fields = {"W" + std::to_string(width), "H" + std::to_string(height), "F25:1", "Ip", "A1:1",
                     "C" + tag, "XYSCSS=" + upperCase(tag)};
    return header;
}

// Rounds up, so that an odd last column still has a chroma sample: width 5 with shift 1 gives 3,
// and with shift 2 gives 2.
int Y4mStreamHeader::chromaWidth() const {
    const int shift = chromaLayoutInfo(chroma).horizontalShift;
    return (width + (1 << shift) - 1) >> shift;
}

int Y4mStreamHeader::chromaHeight() const {
    const int shift = chromaLayoutInfo(chroma).verticalShift;
    return (height + (1 << shift) - 1) >> shift;
}

// Widened before multiplying, so that the product is not computed in int. 1920x1080 at 10 bits
// takes 4147200 bytes.
std::size_t Y4mStreamHeader::lumaPlaneBytes() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sampleBytes();
}

std::size_t Y4mStreamHeader::chromaPlaneBytes() const {
    return static_cast<std::size_t>(chromaWidth()) * static_cast<std::size_t>(chromaHeight()) * sampleBytes();
}

Y4mStreamHeader Y4mStreamHeader::withFullResolutionChroma() const {
    Y4mStreamHeader header = *this;
    // Set before the tag is made, because colourSpace() reads it.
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
    // The array size of kY4mSignature counts its terminating zero, so these 10 bytes are the 9 of
    // the signature and the separator after it. A newline there means a header without fields.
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
    // The last term is the newline that ended the line; without fields it is already among the
    // signature bytes.
    long long headerBytes = static_cast<long long>(sizeof signature + line.size() + (line.empty() ? 0 : 1));

    // -1 marks a field that has not been seen; parsed numbers are never negative. If a field is
    // repeated, the last one counts.
    long long width = -1, height = -1;
    // Stands when there is no 'C' field, just as '?' stands for interlacing that is not stated.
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
                // Other 'X' fields are not interpreted, but they pass and are kept below for
                // writing back.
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
    // Waits until the loop is done, because the range and interlacing it needs may follow the 'C'
    // field in the line.
    const Y4mColourSpace space = parseY4mColourSpace(colourSpace, header_.fullRange, interlacing, name);
    header_.chroma = space.chroma;
    header_.bitDepth = space.bitDepth;
    // Has to precede the casts: up to twelve digits were accepted, more than an int can hold.
    checkFrameDimensions(width, height, name);
    header_.width = static_cast<int>(width);
    header_.height = static_cast<int>(height);
    header_.matrix = defaultMatrixFor(header_.height);

    const long long frameBytes = static_cast<long long>(header_.planeBytes());
    // The 6 bytes are "FRAME" and its newline. A 640x480 4:2:0 frame of 8 bits takes 460800 + 6
    // bytes. The division drops a partial last frame, and frame parameters make the result too
    // high, so it is an estimate.
    if (input.fileSize() >= 0) expectedFrames_ = (input.fileSize() - headerBytes) / (frameBytes + 6);
}

bool Y4mReader::readFrameHeader() {
    const std::string& name = input_.displayName();
    // Counted from 1 for messages; framesRead_ only rises once the planes are there.
    const std::string which = "frame " + std::to_string(framesRead_ + 1);
    char tag[5];
    const std::size_t got = input_.read(tag, sizeof tag);
    // Nothing at all at a frame boundary is a regular end, but not before the first frame. One to
    // four bytes are a truncated frame.
    if (got == 0) {
        if (framesRead_ == 0) fail(kExitInput, name + ": the Y4M stream holds no frame");
        return false;
    }
    if (got < sizeof tag) fail(kExitInput, name + ": truncated Y4M stream: " + which + " is incomplete");
    if (std::memcmp(tag, "FRAME", sizeof tag) != 0) {
        fail(kExitInput, name + ": corrupt Y4M stream: " + which + " does not start with FRAME");
    }
    // Otherwise a bare "FRAME" would keep the parameters of the frame before it.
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
    // `c` is now the byte that ended the header, whether or not there were parameters: negative
    // for the end of input, a newline if all is well, anything else a bad header.
    if (c < 0) fail(kExitInput, name + ": truncated Y4M stream: " + which + " is incomplete");
    if (c != '\n') fail(kExitInput, name + ": corrupt Y4M stream: bad header of " + which);
    return true;
}

// Shared by reading and skipping, so both report a short frame alike and both advance the count
// used in messages.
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
    // A caller that passes the same vector for each frame reuses its allocation, as the size does
    // not change within a stream.
    planes.resize(header_.planeBytes());
    checkPayload(input_.read(planes.data(), planes.size()));
    return true;
}

bool Y4mReader::skipPlanes(long long& planesOffset) {
    if (!readFrameHeader()) return false;
    // Taken after the frame header and before the skip, so it points at the first luma byte.
    planesOffset = input_.position();
    checkPayload(input_.skip(header_.planeBytes()));
    return true;
}

Y4mWriter::Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header)
    : file_(file), displayName_(std::move(displayName)), header_(std::move(header)) {}

void Y4mWriter::put(const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
}

void Y4mWriter::writePlanes(const std::vector<unsigned char>& planes, const std::string& frameParameters) {
    // Checked before anything is written, so a mismatched frame leaves the output untouched.
    // Readers find the next FRAME by the plane size alone.
    if (planes.size() != header_.planeBytes()) fail(kExitOutput, displayName_ + ": frame does not match the Y4M stream");
    // Written with the first frame, so a writer that gets no frame leaves no header behind.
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

// fwrite may only have filled a buffer, so a full disk or closed pipe can first show here. The
// file stays open for its owner to close.
void Y4mWriter::finish() {
    if (std::fflush(file_) != 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
}

}  // namespace ovhost
