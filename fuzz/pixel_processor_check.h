// The pixel processor with any settings and any frame bytes in every registered format: it must
// not crash or touch memory outside the frames, every vector instruction set must give the
// scalar kernels' bits (a NaN counting as any NaN), processing in place must give the same bytes as separate buffers, the
// alpha bits of a frame that keeps its format must come back unchanged, and every pixel must
// be counted once in the histogram.
//
// Input layout: 52 settings as raw float bits (thresholds, four wheels, four levels), the
// preview and impact selectors, the source and destination formats, width, height, row
// padding and orientation, then frame bytes (repeated as needed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"

namespace ovfx::fuzz {

// Empty when every property holds; otherwise what failed.
std::string checkPixelProcessor(const std::uint8_t* data, std::size_t size);

// The fields of one input, for the seed corpus.
struct PixelProcessorCase {
    float settings[52];
    std::uint8_t preview;
    std::uint8_t impact;
    std::uint8_t sourceFormat;  // index into the nine registered formats
    std::uint8_t destinationFormat;
    std::uint8_t width;       // 1 + width % 64 pixels
    std::uint8_t height;      // height % 9 rows
    std::uint8_t layout;      // bits 0-1: row padding in 4-byte steps; bit 2: bottom-up
};
void writePixelProcessorCase(const PixelProcessorCase& c, FuzzInputWriter& out);

}  // namespace ovfx::fuzz
