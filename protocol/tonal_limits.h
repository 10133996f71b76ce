// The limits of the tonal ranges that the render command sets, in 8-bit codes of 255: the
// shadows threshold, the highlights threshold and the softness of both transitions. The module
// derives its float thresholds from these; every front end that draws or counts the ranges
// reads them here.
#pragma once

namespace ovfx {

inline constexpr int kTonalCodeMax = 255;
inline constexpr int kShadowsThresholdCode = 64;
inline constexpr int kHighlightsThresholdCode = 192;
inline constexpr int kRangeSoftnessCodes = 10;

// Where the shadows weight leaves 1 and reaches 0, and where the highlights weight leaves 0
// and reaches 1: 64, 74, 182 and 192.
inline constexpr int kTonalLimitCount = 4;
inline constexpr int kTonalLimitCodes[kTonalLimitCount] = {
    kShadowsThresholdCode,
    kShadowsThresholdCode + kRangeSoftnessCodes,
    kHighlightsThresholdCode - kRangeSoftnessCodes,
    kHighlightsThresholdCode,
};

// The middles of the two transitions (69 and 187), where the impact-area previews switch.
inline constexpr int kShadowsTransitionMiddle = kShadowsThresholdCode + kRangeSoftnessCodes / 2;
inline constexpr int kHighlightsTransitionMiddle = kHighlightsThresholdCode - kRangeSoftnessCodes / 2;

// A number of codes as a fraction of the full scale in single precision: the codes are exact in
// float, so one rounded quotient. The render command's thresholds and softness are these.
constexpr float tonalFraction(int codes) { return static_cast<float>(codes) / static_cast<float>(kTonalCodeMax); }

static_assert(kTonalLimitCodes[1] < kTonalLimitCodes[2], "the two transitions do not overlap");

}  // namespace ovfx
