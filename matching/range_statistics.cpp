/*
 * Reduces a picture to per-range figures in one pass over its pixels, followed by one step over
 * the ranges. The pass adds each pixel, scaled by its rangeWeights share, to raw sums; the second
 * step divides these into means and a spread. chromaDistance then compares two such results by
 * their mean chroma alone.
 */
#include "matching/range_statistics.h"

#include <cmath>
#include <cstring>

#include "matching/range_weights.h"

namespace matching {

namespace {

struct Sums {
    double w = 0.0, y = 0.0, u = 0.0, v = 0.0, uu = 0.0, vv = 0.0;
};

}  // namespace

PictureStatistics rangeStatistics(const looks::Frame& frame) {
    std::array<Sums, ovfx::kTonalRangeCount> sums{};
    for (int row = 0; row < frame.height; ++row) {
        const std::uint8_t* p = frame.row(row);
        for (int i = 0; i < frame.width; ++i, p += 16) {
            // A pixel is four floats in the order V, U, Y, A; memcpy reads them from the byte row
            // without breaking alignment or aliasing rules.
            float vuya[4];
            std::memcpy(vuya, p, sizeof vuya);
            const RangeWeights weights = rangeWeights(vuya[2]);
            for (std::size_t r = 0; r < sums.size(); ++r) {
                const double w = weights[r];
                if (w == 0.0) continue;
                Sums& s = sums[r];
                s.w += w;
                s.y += w * vuya[2];
                s.u += w * vuya[1];
                s.v += w * vuya[0];
                s.uu += w * vuya[1] * vuya[1];
                s.vv += w * vuya[0] * vuya[0];
            }
        }
    }
    PictureStatistics stats{};
    for (std::size_t r = 0; r < sums.size(); ++r) {
        const Sums& s = sums[r];
        RangeStatistics& out = stats[r];
        out.weight = s.w;
        // A range that no pixel touched keeps its zeros instead of dividing 0 by 0.
        if (s.w == 0.0) continue;
        out.luma = s.y / s.w;
        out.u = s.u / s.w;
        out.v = s.v / s.w;
        // Mean of the squares less the square of the mean: u of 0.1 and 0.3 at weight 1 gives 0.05
        // - 0.04 = 0.01, so a spread of 0.1. Rounding can push a flat picture just below 0, hence
        // the test before the root.
        const double variance = (s.uu + s.vv) / s.w - (out.u * out.u + out.v * out.v);
        out.spread = variance > 0.0 ? std::sqrt(variance) : 0.0;
    }
    return stats;
}

double chromaDistance(const RangeStatistics& a, const RangeStatistics& b) {
    const double du = a.u - b.u;
    const double dv = a.v - b.v;
    return std::sqrt(du * du + dv * dv);
}

}  // namespace matching
