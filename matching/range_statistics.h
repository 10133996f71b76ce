// The statistics of a picture per tonal range, each pixel counted with the effect's weight of
// that range at its luma: the total weight, the weighted mean luma, the weighted mean chroma
// and the weighted chroma spread (the root mean square distance from that mean).
#pragma once

#include <array>

#include "looks/frame.h"
#include "protocol/tonal_ranges.h"

namespace matching {

struct RangeStatistics {
    double weight = 0.0;  // in pixels: a pixel wholly in the range counts 1
    double luma = 0.0;    // 0..1
    double u = 0.0;       // chroma, centred on 0, as the working format holds it
    double v = 0.0;
    double spread = 0.0;
};

// One entry per row of the tonal-range table, in its order.
using PictureStatistics = std::array<RangeStatistics, ovfx::kTonalRangeCount>;

// Of every pixel of `frame`, which is in the working format ("VUya"). The sums run over the
// pixels in memory order, in double precision: the same picture gives the same bits on every
// machine.
PictureStatistics rangeStatistics(const looks::Frame& frame);

// The distance between two ranges' mean chroma.
double chromaDistance(const RangeStatistics& a, const RangeStatistics& b);

}  // namespace matching
