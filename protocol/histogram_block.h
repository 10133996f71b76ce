// The per-sequence data that the module keeps in a host handle and the host may read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ovfx {

inline constexpr int kHistogramBins = 256;

// The per-sequence data: 2052 bytes, little-endian, no padding, no header.
struct HistogramBlock {
    std::uint32_t maxCount;                 // largest of `counts` after the latest render
    std::uint32_t counts[kHistogramBins];   // input luma of the latest frame, bin = Y x 255 rounded
    float normalized[kHistogramBins];       // counts x (1 / maxCount), from the latest non-empty frame
};
static_assert(sizeof(HistogramBlock) == 2052);
static_assert(offsetof(HistogramBlock, counts) == 4);
static_assert(offsetof(HistogramBlock, normalized) == 1028);

}  // namespace ovfx
