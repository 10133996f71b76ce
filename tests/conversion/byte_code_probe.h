// The 8-bit codes that the row conversions of one set of lanes make of floats: x[i] in
// every channel of a block's pixels, the codes read back from the bytes of the pixels. The
// probes are defined in the translation unit of each instruction set; this header declares
// them with plain data only, so that a unit compiled for a wider set defines no inline
// function that another unit could share.
#pragma once

#include <cstdint>

namespace ovfx_lane_test {

// codes[4 * i + c] is channel c's code of x[i], for i < count (a multiple of 8).
void sse2ByteCodes(const float* x, std::int32_t count, std::uint8_t* codes);
// Only where the CPU runs AVX2.
void avx2ByteCodes(const float* x, std::int32_t count, std::uint8_t* codes);

}  // namespace ovfx_lane_test
