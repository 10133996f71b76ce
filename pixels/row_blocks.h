// Rows in blocks of one vector's pixels, for code written over a set of lanes (Sse2Lanes,
// Avx2Lanes): the pixels that fill whole blocks, and the request of a block's memory ahead
// of its use. The part of a row narrower than a block goes to the scalar code, which gives
// the same bits.
//
// Included only by the per-instruction-set translation units, after their lanes header;
// everything here has internal linkage.
#pragma once

#include <cstdint>

namespace ovfx::pixels {
namespace {

// The pixels of a row of `count` that whole blocks of V::kLanes hold.
template <class V>
inline std::int32_t pixelsInWholeBlocks(std::int32_t count) {
    return count - count % V::kLanes;
}

// Rows of four floats per pixel come from memory at a rate that the hardware prefetcher
// alone does not keep up with, both beside the long per-pixel work of the correction and
// beside the short one of the float RGB conversions; a few kilobytes ahead is in time.
inline constexpr int kPrefetchAheadBytes = 2048;
inline constexpr int kCacheLineBytes = 64;
inline constexpr int kFourFloatPixelBytes = 4 * sizeof(float);

// Asks for the cache lines of the block of four-float pixels kPrefetchAheadBytes beyond
// `block`; never faults, wherever that lies.
template <class V>
inline void prefetchBlockAhead(const void* block) {
    const char* ahead = static_cast<const char*>(block) + kPrefetchAheadBytes;
    for (int offset = 0; offset < V::kLanes * kFourFloatPixelBytes; offset += kCacheLineBytes) {
        V::prefetch(ahead + offset);
    }
}

}  // namespace
}  // namespace ovfx::pixels
