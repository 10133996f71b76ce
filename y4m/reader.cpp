/*
 * Parses a Y4M stream front to back from a ByteSource. The constructor consumes the stream header
 * line, fills header_ and estimates the frame count. After that, readPlanes() and skipPlanes()
 * both go through readFrameHeader(), then move past the planes and have checkPayload() compare the
 * byte count and advance framesRead_. Both share the input's position, so calls to them may be
 * mixed but must not overlap. Damage is reported by throwing through refuse(), while a normal end
 * of stream is a false return.
 */
#include "y4m/reader.h"

#include <cstring>

#include "looks/frame.h"
#include "looks/quoted_text.h"
#include "y4m/refusal.h"

namespace y4m {

namespace {

constexpr std::size_t kMaxHeaderLine = 4096;

bool parseDecimal(const std::string& text, long long& value) {
    // Twelve digits stay far below the limit of long long, so the loop needs no overflow check. An
    // empty text fails here, which is how a bare "W" is refused.
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Checks the form only and drops both numbers: "30000:1001" and "0:0" pass, while "30:" fails on
// its empty half and "1:2:3" on the second colon.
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
        // Runs of spaces produce no empty field, which the constructor relies on when it takes
        // field[0] and field.substr(1).
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace

Y4mReader::Y4mReader(ByteSource& input) : input_(input) {
    const std::string& name = input.displayName();
    // The constant's last byte is left out of the comparison, and its place in this buffer
    // receives the separator that follows the magic: a space if fields follow, a newline if none
    // do.
    char signature[sizeof kY4mSignature];
    if (input.read(signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, kY4mSignature, sizeof kY4mSignature - 1) != 0 ||
        (signature[sizeof signature - 1] != ' ' && signature[sizeof signature - 1] != '\n')) {
        refuse(name + ": not a Y4M stream");
    }
    std::string line;
    if (signature[sizeof signature - 1] == ' ') {
        for (;;) {
            const int c = input.get();
            if (c < 0) refuse(name + ": truncated Y4M header");
            if (c == '\n') break;
            if (line.size() >= kMaxHeaderLine) refuse(name + ": corrupt Y4M header: the line is too long");
            line.push_back(static_cast<char>(c));
        }
    }
    // The separator is already counted in the signature; the 1 is the newline that ended the field
    // line. "W4 H2" thus adds 5 + 1 bytes.
    long long headerBytes = static_cast<long long>(sizeof signature + line.size() + (line.empty() ? 0 : 1));

    // parseDecimal() cannot yield a negative number, so -1 still marks a missing field after the
    // loop. A repeated field overwrites the earlier one.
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
            // Other X fields are accepted without effect and still kept in header_.fields.
            case 'X':
                if (value == "COLORRANGE=FULL") header_.fullRange = true;
                if (value == "COLORRANGE=LIMITED") header_.fullRange = false;
                break;
            default: refuse(name + ": corrupt Y4M header: unknown field '" + looks::quotedText(field) + "'");
        }
        if (!ok) refuse(name + ": corrupt Y4M header: bad field '" + looks::quotedText(field) + "'");
        header_.fields.push_back(field);
    }
    if (width < 0) refuse(name + ": corrupt Y4M header: no width (W)");
    if (height < 0) refuse(name + ": corrupt Y4M header: no height (H)");
    // Resolved only after the loop, because the range and interlacing it depends on may come after
    // the C field.
    const Y4mColourSpace space = parseY4mColourSpace(colourSpace, header_.fullRange, interlacing, name);
    header_.chroma = space.chroma;
    header_.bitDepth = space.bitDepth;
    // Must precede the casts below: a width of up to twelve digits need not fit an int.
    looks::checkFrameDimensions(width, height, name);
    header_.width = static_cast<int>(width);
    header_.height = static_cast<int>(height);
    header_.matrix = looks::defaultMatrixFor(header_.height);

    const long long frameBytes = static_cast<long long>(header_.planeBytes());
    // The 6 is "FRAME" plus its newline. With 12 plane bytes a frame takes 18, so 36 bytes after
    // the header give 2; a partial last frame is dropped by the division.
    if (input.fileSize() >= 0) expectedFrames_ = (input.fileSize() - headerBytes) / (frameBytes + 6);
}

bool Y4mReader::readFrameHeader() {
    const std::string& name = input_.displayName();
    const std::string which = "frame " + std::to_string(framesRead_ + 1);
    char tag[5];
    const std::size_t got = input_.read(tag, sizeof tag);
    // No bytes at a frame boundary is a normal end, but only once a frame has been read; one to
    // four bytes is a truncation.
    if (got == 0) {
        if (framesRead_ == 0) refuse(name + ": the Y4M stream holds no frame");
        return false;
    }
    if (got < sizeof tag) refuse(name + ": truncated Y4M stream: " + which + " is incomplete");
    if (std::memcmp(tag, "FRAME", sizeof tag) != 0) {
        refuse(name + ": corrupt Y4M stream: " + which + " does not start with FRAME");
    }
    frameParameters_.clear();
    // c carries the outcome of both paths to the checks below: a newline succeeds, a negative
    // value means the input ended, and anything else, such as the X of "FRAMEX", is a bad header.
    int c = input_.get();
    if (c == ' ') {
        for (;;) {
            c = input_.get();
            if (c < 0 || c == '\n') break;
            if (frameParameters_.size() >= kMaxHeaderLine) {
                refuse(name + ": corrupt Y4M stream: the header of " + which + " is too long");
            }
            frameParameters_.push_back(static_cast<char>(c));
        }
    }
    if (c < 0) refuse(name + ": truncated Y4M stream: " + which + " is incomplete");
    if (c != '\n') refuse(name + ": corrupt Y4M stream: bad header of " + which);
    return true;
}

void Y4mReader::checkPayload(std::size_t payload) {
    if (payload < header_.planeBytes()) {
        refuseTruncatedFrame(input_.displayName(), framesRead_ + 1, static_cast<long long>(payload),
                             static_cast<long long>(header_.planeBytes()));
    }
    // Counted only once the planes are complete, so framesRead_ + 1 names the current frame in
    // every message before this point.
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
    // Taken between the frame header and the skip, since only there does the position equal the
    // first plane byte.
    planesOffset = input_.position();
    checkPayload(input_.skip(header_.planeBytes()));
    return true;
}

}  // namespace y4m
