/*
 * Converts rows of 16-bit chroma samples between full and reduced resolution: widening repeats
 * samples, narrowing takes rounded averages over blocks.
 */
#include "host/ovhost/media/chroma_resampler.h"

#include <algorithm>

namespace ovhost {

// With a shift of 1, pixels 0 and 1 take sample 0 and pixels 2 and 3 take sample 1. A width of 5
// reads three samples, so `chroma` must hold the width divided by the block, rounded up.
void upsampleChromaRow(const std::uint16_t* chroma, int lumaWidth, int horizontalShift, std::uint16_t* out) {
    for (int x = 0; x < lumaWidth; ++x) out[x] = chroma[x >> horizontalShift];
}

void subsampleChromaRows(const std::uint16_t* const* rows, int rowCount, int lumaWidth, int horizontalShift,
                         std::uint16_t* chroma) {
    const int block = 1 << horizontalShift;
    for (int start = 0, c = 0; start < lumaWidth; start += block, ++c) {
        // An odd width leaves a narrower last block; its average covers just the pixels that
        // exist.
        const int end = std::min(lumaWidth, start + block);
        std::uint32_t sum = 0;
        for (int r = 0; r < rowCount; ++r) {
            for (int x = start; x < end; ++x) sum += rows[r][x];
        }
        const std::uint32_t count = static_cast<std::uint32_t>(rowCount * (end - start));
        // Adding half the count rounds to nearest: 10, 11, 11, 11 sum to 43, and (43 + 2) / 4
        // gives 11, where plain division would give 10.
        chroma[c] = static_cast<std::uint16_t>((sum + count / 2) / count);
    }
}

}  // namespace ovhost
