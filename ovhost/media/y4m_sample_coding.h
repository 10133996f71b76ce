// Between the codes of a Y4M stream's samples and the pixels of the frame that the module
// renders, one row of full-resolution Y, U and V codes at a time. The module's integer luma
// and chroma formats are video range; every mapping below is exact and reversible for every
// code of its depth, so that a frame that the module gives back unchanged gives back the
// codes it came from:
//   video range,  8 bits:      "vuya", the codes themselves;
//   video range, 10..16 bits:  "Vuya", code << (16 - depth), which puts the 10- and 12-bit
//                              video-range levels on the 16-bit ones (64 << 6 = 16 << 8);
//                              back rounded to nearest, ties upward;
//   full range, any depth:     "VUya", luma code / (2^depth - 1) and chroma
//                              (code - 2^(depth-1)) / (2^depth - 1), the scale of JPEG's
//                              full-range chroma, so that luma 0..1 and chroma units mean what
//                              they mean in video range; back rounded as the conversion
//                              service rounds, within 2^-8 of a code before rounding.
#pragma once

#include <cstdint>

#include "pixels/pixel_formats.h"

namespace ovhost {

struct Y4mSampleCoding {
    int bitDepth = 8;
    bool fullRange = false;

    ovfx::pixels::PixelFormat pixelFormat() const;
    std::uint16_t maxCode() const { return static_cast<std::uint16_t>((1u << bitDepth) - 1); }
    // `width` pixels of pixelFormat() from the codes, alpha opaque. Codes above maxCode() are
    // taken as maxCode().
    void toPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, int width,
                  unsigned char* pixels) const;
    void fromPixels(const unsigned char* pixels, int width, std::uint16_t* y, std::uint16_t* u, std::uint16_t* v) const;
};

}  // namespace ovhost
