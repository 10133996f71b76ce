/*
 * Turns the value of a stream's 'C' field into a layout and a depth, or refuses it with a message
 * that carries the ffmpeg options to convert the clip. The tables of layouts, sitings and depths
 * drive the parsing as well as the list of supported forms in that message, so the two cannot
 * drift apart. parseY4mColourSpace() peels the tag from the left: layout, siting, depth.
 */
#include "y4m/colour_space.h"

#include <iterator>

#include "looks/quoted_text.h"
#include "y4m/refusal.h"

namespace y4m {

namespace {

// The first row is also what chromaLayoutInfo() returns for a layout that is not listed. No tag is
// a prefix of another, so the parser does not depend on the order of the rows.
const ChromaLayoutInfo kChromaLayouts[] = {
    {ChromaLayout::C444, "444", "yuv444p", 0, 0, false, true},
    {ChromaLayout::C422, "422", "yuv422p", 1, 0, false, true},
    {ChromaLayout::C420, "420", "yuv420p", 1, 1, true, true},
    {ChromaLayout::C411, "411", "yuv411p", 2, 0, false, false},
};

// The sitings that a sited layout's tag may name, the empty one included ("C420"). The
// resampling does not depend on them: the tag is kept as it came.
const char* const kSitings[] = {"jpeg", "mpeg2", "paldv", ""};

// Ascending order is required: depthHolding() takes the first entry that is large enough, and the
// last one when none is. So 9 gives 10, 14 gives 16, and 24 gives 16 too.
const int kBitDepths[] = {8, 10, 12, 16};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool isDecimal(const std::string& text) {
    // At most two digits, so that std::stoi() on such a text cannot throw.
    if (text.empty() || text.size() > 2) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The supported depth nearest above `depth`, which holds every code of it.
int depthHolding(int depth) {
    for (int supported : kBitDepths) {
        if (supported >= depth) return supported;
    }
    return kBitDepths[std::size(kBitDepths) - 1];
}

std::string supportedList() {
    std::string layouts;
    for (const ChromaLayoutInfo& info : kChromaLayouts) {
        if (info.sited) {
            for (const char* siting : kSitings) layouts += std::string(layouts.empty() ? "" : ", ") + "C" + info.tag + siting;
        } else {
            layouts += std::string(layouts.empty() ? "" : ", ") + "C" + info.tag;
        }
    }
    std::string depths;
    for (int depth : kBitDepths) {
        if (depth != 8) depths += std::string(depths.empty() ? "" : ", ") + "p" + std::to_string(depth);
    }
    return layouts + ", in 8 bits or with " + depths + " after the layout";
}

// The callers rely on this not returning, as no return follows their calls. `extra` goes in front
// of -pix_fmt and brings its own trailing space.
[[noreturn]] void refuseSpace(const std::string& name, const std::string& what, const Y4mColourSpace& convertTo,
                              bool fullRange, const std::string& extra = "") {
    refuse(name + ": " + what + " is not supported (supported: " + supportedList() +
           "); convert the clip with ffmpeg " + extra + "-pix_fmt " + ffmpegPixelFormat(convertTo, fullRange) +
           (convertTo.bitDepth > 8 ? " -strict -1" : "") + " -f yuv4mpegpipe");
}

}  // namespace

const ChromaLayoutInfo& chromaLayoutInfo(ChromaLayout layout) {
    for (const ChromaLayoutInfo& info : kChromaLayouts) {
        if (info.layout == layout) return info;
    }
    return kChromaLayouts[0];
}

std::string y4mColourSpaceTag(const Y4mColourSpace& space) {
    std::string tag = chromaLayoutInfo(space.chroma).tag;
    if (space.bitDepth != 8) tag += "p" + std::to_string(space.bitDepth);
    return tag;
}

std::string ffmpegPixelFormat(const Y4mColourSpace& space, bool fullRange) {
    const ChromaLayoutInfo& layout = chromaLayoutInfo(space.chroma);
    std::string name = layout.ffmpegName;
    if (space.bitDepth != 8) {
        if (!layout.deepInFfmpeg) name = chromaLayoutInfo(ChromaLayout::C422).ffmpegName;
        return name + std::to_string(space.bitDepth) + "le";
    }
    return fullRange ? "yuvj" + name.substr(3) : name;
}

Y4mColourSpace parseY4mColourSpace(const std::string& tag, bool fullRange, char interlacing, const std::string& name) {
    const std::string what = "Y4M colour space C" + looks::quotedText(tag);
    if (startsWith(tag, "mono")) {
        const std::string digits = tag.substr(4);
        const int depth = isDecimal(digits) ? depthHolding(std::stoi(digits)) : 8;
        refuseSpace(name, what + " (grey only)", {ChromaLayout::C444, depth}, fullRange);
    }
    for (const ChromaLayoutInfo& info : kChromaLayouts) {
        if (!startsWith(tag, info.tag)) continue;
        std::string rest = tag.substr(std::char_traits<char>::length(info.tag));
        if (rest == "alpha") refuseSpace(name, what + " (with alpha)", {info.layout, 8}, fullRange);
        if (info.sited) {
            for (const char* siting : kSitings) {
                if (*siting != '\0' && startsWith(rest, siting)) {
                    rest = rest.substr(std::char_traits<char>::length(siting));
                    break;
                }
            }
        }
        Y4mColourSpace space{info.layout, 8};
        if (!rest.empty()) {
            // Leaves the loop for the general refusal at the end, since no other layout's tag can
            // match either.
            if (rest[0] != 'p' || !isDecimal(rest.substr(1))) break;
            const int depth = std::stoi(rest.substr(1));
            space.bitDepth = depthHolding(depth);
            // A depth between the supported ones is refused with the next one up as the target, so
            // p14 proposes 16 bits. p8 is refused as well, as 8 bits is written without a suffix.
            if (space.bitDepth != depth || depth == 8) {
                refuseSpace(name, what + " (" + std::to_string(depth) + " bits)", space, fullRange);
            }
        }
        // Vertically subsampled chroma of interlaced fields would be resampled across the
        // fields; 4:2:2 keeps every row's chroma.
        if (info.verticalShift > 0 && interlacing != 'p' && interlacing != '?') {
            // The proposed 4:2:2 keeps the depth and has no vertical subsampling, so the converted
            // clip passes this test with its fields as they are.
            refuseSpace(name, what + " with interlaced fields (I" + std::string(1, interlacing) + ")",
                   {ChromaLayout::C422, space.bitDepth}, fullRange, "-vf scale=interl=1 ");
        }
        return space;
    }
    refuseSpace(name, what, {ChromaLayout::C444, 8}, fullRange);
}

}  // namespace y4m
