// The depths of the pictures that ovhost reads, renders and writes: 8 and 16-bit integer
// samples and 32-bit float samples, each with the module's RGB format of that depth.
#pragma once

#include <array>
#include <string>

#include "pixels/pixel_formats.h"

namespace ovhost {

struct SampleDepthRow {
    int bits;              // 32 is float
    const char* word;      // as --depth takes it
    const char* described; // in messages
    ovfx::pixels::PixelFormat format;
};

inline constexpr std::array<SampleDepthRow, 3> kSampleDepths = {{
    {8, "8", "8-bit", ovfx::pixels::kFormat_bgra},
    {16, "16", "16-bit", ovfx::pixels::kFormat_Bgra},
    {32, "float", "float", ovfx::pixels::kFormat_BGra},
}};

inline constexpr int kFloatBits = 32;

// The row of `bits`, or of the format: the first row for anything else.
const SampleDepthRow& sampleDepth(int bits);
const SampleDepthRow& sampleDepthOf(ovfx::pixels::PixelFormat format);
// A depth in messages: a row's ("float"), or the bits of a clip's samples ("10-bit").
std::string describedDepth(int bits);

}  // namespace ovhost
