/*
 * Zeroes a frame's bin counts before counting, then scales them so the fullest bin comes to about
 * 1.
 */
#include "renderer/histogram_statistics.h"

#include <algorithm>
#include <iterator>

namespace OvFilter {

// maxCount and normalized keep their earlier values until finishHistogram.
void clearHistogramCounts(HistogramBlock& block) { std::fill(std::begin(block.counts), std::end(block.counts), 0u); }

void finishHistogram(HistogramBlock& block) {
    std::uint32_t maxCount = 0;
    for (std::uint32_t count : block.counts) {
        maxCount = std::max(maxCount, count);
    }
    block.maxCount = maxCount;
    // Going on would give 0 * infinity, a NaN in every bin.
    if (maxCount == 0) {
        return;
    }
    const float reciprocal = 1.0f / static_cast<float>(maxCount);
    for (int i = 0; i < kHistogramBins; ++i) {
        block.normalized[i] = static_cast<float>(block.counts[i]) * reciprocal;
    }
}

}  // namespace OvFilter
