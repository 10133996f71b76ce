// Between the codes of a Y4M stream's samples and the pixels of the frame that the module
// renders, one row of full-resolution Y, U and V codes at a time. The module's integer luma
// and chroma formats are video range of its own BT.601 matrix; every mapping below is exact and
// reversible for every code of its depth, so that a frame that the module gives back unchanged
// gives back the codes it came from.
//
// BT.601 clips are handed over in the module's formats as they are:
//   video range,  8 bits:      "vuya", the codes themselves;
//   video range, 10..16 bits:  "Vuya", code << (16 - depth), which puts the 10- and 12-bit
//                              video-range levels on the 16-bit ones (64 << 6 = 16 << 8);
//                              back rounded to nearest, ties upward;
//   full range, any depth:     "VUya", luma code / (2^depth - 1) and chroma
//                              (code - 2^(depth-1)) / (2^depth - 1), the scale of JPEG's
//                              full-range chroma, so that luma 0..1 and chroma units mean what
//                              they mean in video range; back rounded as the conversion
//                              service rounds, within 2^-8 of a code before rounding.
// Clips of another matrix are given to the module as the conversion service would give it
// their RGB picture: each code triple is decoded to Y'CbCr of its range as above (video range
// at a depth d: luma (code - 16 * 2^(d-8)) / (219 * 2^(d-8)), chroma (code - 128 * 2^(d-8)) /
// (224 * 2^(d-8))), turned into R'G'B' by the clip's matrix and into the working "VUya" by the
// service's BT.601 (conversion/bt601.h), in double precision and rounded to single once; back
// through the same steps in reverse, each code rounded to nearest, ties upward, and clamped to
// the depth's codes. A working value lies below 2 in size for every code, so its float is
// within 2^-24 of the double; the map from BT.601's working values to the clip's Y'CbCr has
// rows whose coefficients sum to at most 1.34 in size, so a code moves by less than 0.006 even
// at 16 bits (65535 codes to the unit) and every code rounds back to itself.
#pragma once

#include <cstdint>

#include "looks/colour_matrix.h"
#include "pixels/pixel_formats.h"

namespace y4m {

struct Y4mSampleCoding {
    int bitDepth = 8;
    bool fullRange = false;
    looks::ColourMatrix matrix = looks::ColourMatrix::Bt601;

    ovfx::pixels::PixelFormat pixelFormat() const;
    // The pixels' samples are the codes, shifted to the format's depth: BT.601 video range.
    bool codesArePixels() const { return !fullRange && matrix == looks::ColourMatrix::Bt601; }
    std::uint16_t maxCode() const { return static_cast<std::uint16_t>((1u << bitDepth) - 1); }
    // `width` pixels of pixelFormat() from the codes, alpha opaque. Codes above maxCode() are
    // taken as maxCode().
    void toPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, int width,
                  unsigned char* pixels) const;
    void fromPixels(const unsigned char* pixels, int width, std::uint16_t* y, std::uint16_t* u, std::uint16_t* v) const;

private:
    void matrixToPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, int width,
                        unsigned char* pixels) const;
    void matrixFromPixels(const unsigned char* pixels, int width, std::uint16_t* y, std::uint16_t* u,
                          std::uint16_t* v) const;
};

}  // namespace y4m
