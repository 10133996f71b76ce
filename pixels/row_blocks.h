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

// Rows of a host frame cross a 4 KB page every few kilobytes. A software prefetch into a page
// whose address translation is not cached yet brings nothing here (AMD Zen 3), so the lines
// that prefetchBlockAhead asks for at the start of each page would come from memory only when
// they are read. One load from the next page, a page before the row gets there, makes its
// translation in time for the prefetches that follow: the 32-bit module's 4K "VUya" Render
// in place took 15.6 ms without and 13.4 ms with it (13.6 ms with the frame on 2 MB pages).
// Loops without prefetches of their own (the previews, the conversions) measured no faster
// with it, some slower. It reads one byte inside the row and nothing else.
class PageTouchAhead {
public:
    static constexpr std::int32_t kPageBytes = 4096;

    PageTouchAhead(const void* row, std::int32_t rowBytes)
        : row_(static_cast<const volatile unsigned char*>(row)),
          rowBytes_(rowBytes),
          nextPage_(kPageBytes - static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(row) & (kPageBytes - 1))) {}

    // Called before each step of a loop over the row reads from `offset` on; steps are
    // shorter than a page.
    void before(std::int32_t offset) {
        if (offset + kPageBytes >= nextPage_) {
            if (nextPage_ < rowBytes_) {
                static_cast<void>(row_[nextPage_]);
            }
            nextPage_ += kPageBytes;
        }
    }

private:
    const volatile unsigned char* row_;
    std::int32_t rowBytes_;
    std::int32_t nextPage_;  // offset in the row of the next page's first byte
};

}  // namespace
}  // namespace ovfx::pixels
