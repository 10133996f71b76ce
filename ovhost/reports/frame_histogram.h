// The histogram of one frame as the module leaves it in its sequence data, and its reports:
// CSV rows, a PNG plot with the tonal-range limits, and the share of each tonal range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "protocol/histogram_block.h"
#include "protocol/tonal_limits.h"

namespace ovhost {

struct FrameHistogram {
    std::uint32_t maxCount = 0;
    std::uint32_t counts[ovfx::kHistogramBins] = {};

    static FrameHistogram fromBlock(const ovfx::HistogramBlock& block);
    std::uint64_t total() const;
};

// Luma bins that count as each range: the middles of the two transitions, where the impact-area
// previews switch, split the bins.
inline constexpr int kLastShadowsBin = ovfx::kShadowsTransitionMiddle;
inline constexpr int kFirstHighlightsBin = ovfx::kHighlightsTransitionMiddle;

struct TonalShares {
    double shadows = 0.0;
    double midtones = 0.0;
    double highlights = 0.0;
};
TonalShares tonalShares(const FrameHistogram& histogram);

// "frame,maxCount,bin0,...,bin255"; one row per frame, frames counted from 1.
void writeHistogramCsvHeader(std::FILE* file);
void writeHistogramCsvRow(std::FILE* file, long long frameNumber, const FrameHistogram& histogram);

// An 8-bit "bgra" plot: one bar per bin, its height the square root of the count relative to
// maxCount; the pure shadows, the two transitions and the pure highlights shaded, the tonal
// limits marked.
Frame plotHistogram(const FrameHistogram& histogram, const std::string& title);

}  // namespace ovhost
