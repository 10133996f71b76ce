// The colour spaces of a Y4M stream's 'C' field that the front ends read and write: a chroma layout
// and a bit depth, one catalogue of each, from which every tag, message and ffmpeg name is
// derived. Samples above 8 bits are stored in two bytes, little-endian.
#pragma once

#include <cstddef>
#include <string>

namespace y4m {

enum class ChromaLayout { C444, C422, C420, C411 };

struct ChromaLayoutInfo {
    ChromaLayout layout;
    const char* tag;         // the 'C' field's layout part ("420")
    const char* ffmpegName;  // ffmpeg's pixel format of 8-bit video range ("yuv420p")
    int horizontalShift;     // chroma samples per row: the luma width >> this, rounded up
    int verticalShift;       // chroma rows: the luma height >> this, rounded up
    bool sited;              // the tag may name a chroma siting after the layout ("420jpeg")
    bool deepInFfmpeg;       // ffmpeg has the layout above 8 bits
};

const ChromaLayoutInfo& chromaLayoutInfo(ChromaLayout layout);

// A stream's colour space as read from its header.
struct Y4mColourSpace {
    ChromaLayout chroma = ChromaLayout::C444;
    int bitDepth = 8;
};

// The colour space that the 'C' field's value `tag` names (Y4M's default is "420jpeg"), for a
// stream of that range and interlacing ('p', 't', 'b', 'm' or '?'). A form that is not
// rendered is refused (refusal.h) naming the stream `name` and the ffmpeg -pix_fmt that
// converts the clip.
Y4mColourSpace parseY4mColourSpace(const std::string& tag, bool fullRange, char interlacing, const std::string& name);

// The 'C' field's value for `space` ("444p10"); 4:2:0 without a siting.
std::string y4mColourSpaceTag(const Y4mColourSpace& space);
// ffmpeg's -pix_fmt for `space` ("yuv420p10le", "yuvj444p" for 8-bit full range); 4:2:2 for a
// layout that ffmpeg has only in 8 bits.
std::string ffmpegPixelFormat(const Y4mColourSpace& space, bool fullRange);

}  // namespace y4m
