/*
 * Converts rows of codes between the stream's chroma resolution and the full one, in both
 * directions. The common block shapes run through templates with the shape fixed at compile time,
 * and general loops take other shapes and the block that the frame's right edge cuts short. When
 * subsampling, both ways round alike, so a chroma sample does not depend on which of them computed
 * it.
 */
#include "y4m/chroma_resampler.h"

#include <algorithm>

namespace y4m {

namespace {

// The block's width and row count fixed, so that the loops are unrolled and vectorised and the
// mean's division is a shift.
template <int Shift>
void replicate(const std::uint16_t* chroma, int lumaWidth, std::uint16_t* out) {
    for (int x = 0; x < lumaWidth; ++x) out[x] = chroma[x >> Shift];
}

template <int Shift, int Rows>
void meansOfWholeBlocks(const std::uint16_t* const* rows, int blocks, std::uint16_t* chroma) {
    constexpr int kBlock = 1 << Shift;
    constexpr std::uint32_t kCount = static_cast<std::uint32_t>(Rows * kBlock);
    for (int c = 0; c < blocks; ++c) {
        std::uint32_t sum = 0;
        for (int r = 0; r < Rows; ++r) {
            for (int k = 0; k < kBlock; ++k) sum += rows[r][c * kBlock + k];
        }
        // Adding half the count before dividing rounds to nearest with ties upward: 10 and 11 give
        // (21 + 1) / 2 = 11.
        chroma[c] = static_cast<std::uint16_t>((sum + kCount / 2) / kCount);
    }
}

// The mean of the block of chroma sample `c`, which may be cut short by the frame's right edge.
std::uint16_t meanOfBlock(const std::uint16_t* const* rows, int rowCount, int lumaWidth, int horizontalShift, int c) {
    const int start = c << horizontalShift;
    const int end = std::min(lumaWidth, start + (1 << horizontalShift));
    std::uint32_t sum = 0;
    for (int r = 0; r < rowCount; ++r) {
        for (int x = start; x < end; ++x) sum += rows[r][x];
    }
    const std::uint32_t count = static_cast<std::uint32_t>(rowCount * (end - start));
    return static_cast<std::uint16_t>((sum + count / 2) / count);
}

}  // namespace

void upsampleChromaRow(const std::uint16_t* chroma, int lumaWidth, int horizontalShift, std::uint16_t* out) {
    switch (horizontalShift) {
        case 0: std::copy(chroma, chroma + lumaWidth, out); break;
        case 1: replicate<1>(chroma, lumaWidth, out); break;
        case 2: replicate<2>(chroma, lumaWidth, out); break;
        default:
            for (int x = 0; x < lumaWidth; ++x) out[x] = chroma[x >> horizontalShift];
            break;
    }
}

void subsampleChromaRows(const std::uint16_t* const* rows, int rowCount, int lumaWidth, int horizontalShift,
                         std::uint16_t* chroma) {
    const int wholeBlocks = lumaWidth >> horizontalShift;
    // Row counts are 1 or 2, so four steps per shift keep the keys apart: shift 1 with two rows is
    // 6.
    const int key = horizontalShift * 4 + rowCount;
    int done = wholeBlocks;
    switch (key) {
        case 0 * 4 + 1: std::copy(rows[0], rows[0] + lumaWidth, chroma); break;
        case 1 * 4 + 1: meansOfWholeBlocks<1, 1>(rows, wholeBlocks, chroma); break;
        case 1 * 4 + 2: meansOfWholeBlocks<1, 2>(rows, wholeBlocks, chroma); break;
        case 2 * 4 + 1: meansOfWholeBlocks<2, 1>(rows, wholeBlocks, chroma); break;
        // A shape without a template leaves `done` at 0, so that the loop below computes the whole
        // row. Otherwise that loop adds only the cut block: a width of 7 in blocks of 2 has 3
        // whole blocks and a chroma width of 4.
        default: done = 0; break;
    }
    const int chromaWidth = (lumaWidth + (1 << horizontalShift) - 1) >> horizontalShift;
    for (int c = done; c < chromaWidth; ++c) chroma[c] = meanOfBlock(rows, rowCount, lumaWidth, horizontalShift, c);
}

}  // namespace y4m
