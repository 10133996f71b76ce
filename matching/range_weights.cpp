/*
 * Splits a luma into shadows, midtones and highlights weights. Four breakpoints, computed once at
 * start-up, cut the scale into three flat zones and two linear blends between them; blendWeights
 * picks the zone, and rangeWeights files its three results by range id.
 */
#include "matching/range_weights.h"

#include <algorithm>

#include "protocol/tonal_limits.h"

namespace matching {

namespace {

struct Breakpoints {
    float shadowsThreshold;
    float shadowsUpperLimit;
    float highlightsLowerLimit;
    float highlightsThreshold;
};

// The inner limits are the thresholds moved inwards by the softness and clamped to 0..1. The
// blends divide by the distance between a threshold and its limit, which is why the softness must
// not be 0.
const Breakpoints kBreakpoints = [] {
    const float softness = ovfx::tonalFraction(ovfx::kRangeSoftnessCodes);
    const float shadows = ovfx::tonalFraction(ovfx::kShadowsThresholdCode);
    const float highlights = ovfx::tonalFraction(ovfx::kHighlightsThresholdCode);
    return Breakpoints{shadows, std::min(1.0f, shadows + softness), std::max(0.0f, highlights - softness),
                       highlights};
}();

// The weights as the effect's blend of (shadows, midtones, highlights) values gives them: the
// same tests in the same order, with the softness of the module never 0.
void blendWeights(float y, float& shadows, float& midtones, float& highlights) {
    const Breakpoints& b = kBreakpoints;
    shadows = 0.0f;
    midtones = 0.0f;
    highlights = 0.0f;
    // The thresholds themselves belong to the flat zones, so pure shadows include the shadows
    // threshold and pure highlights the highlights one.
    if (y <= b.shadowsThreshold) {
        shadows = 1.0f;
    } else if (y >= b.highlightsThreshold) {
        highlights = 1.0f;
    } else if (b.shadowsUpperLimit < y && y < b.highlightsLowerLimit) {
        midtones = 1.0f;
    } else if (b.shadowsThreshold < y && y < b.shadowsUpperLimit) {
        // t runs from 0 at the threshold to 1 at the upper limit: a quarter of the way in, shadows
        // get 0.75 and midtones 0.25.
        const float t = (y - b.shadowsThreshold) / (b.shadowsUpperLimit - b.shadowsThreshold);
        shadows = (0.0f - 1.0f) * t + 1.0f;
        midtones = (1.0f - 0.0f) * t + 0.0f;
    } else if (y > b.highlightsLowerLimit) {
        const float t = (y - b.highlightsLowerLimit) / (b.highlightsThreshold - b.highlightsLowerLimit);
        midtones = 1.0f + (0.0f - 1.0f) * t;
        highlights = 0.0f + (1.0f - 0.0f) * t;
    } else {
        // A luma exactly on an inner limit ends here, because the tests above are strict; so does
        // NaN, which fails every comparison.
        midtones = 1.0f;
    }
}

}  // namespace

RangeWeights rangeWeights(float y) {
    float shadows, midtones, highlights;
    blendWeights(y, shadows, midtones, highlights);
    RangeWeights weights{};
    for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) {
        const float w = row.id == ovfx::TonalRangeId::Shadows      ? shadows
                        : row.id == ovfx::TonalRangeId::Highlights ? highlights
                                                                   : midtones;
        // The id serves as the index, so the ids must run from 0 in table order for the result to
        // line up with the table.
        weights[static_cast<std::size_t>(row.id)] = w;
    }
    return weights;
}

}  // namespace matching
