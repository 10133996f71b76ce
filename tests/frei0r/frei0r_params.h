// The plug-in's parameter indices, as a host addresses them.
#pragma once

namespace ovfx_test {

// Numbers the parameters from 0 to 21 with kParamCount at 22, so the order is the interface: two
// tonal-range blocks follow the midtones block in the same sequence of seven, at offsets of 7 and
// 14.
enum Frei0rParam : int {
    kPreviewTonalRanges,
    kMidtonesPreviewImpactArea,
    kSetGreyBalance,
    kMidtonesHueAngle,
    kMidtonesBalanceMagnitude,
    kMidtonesBalanceGain,
    kMidtonesBalanceAngle,
    kMidtonesSaturation,
    kHighlightsPreviewImpactArea,
    kSetWhiteBalance,
    kHighlightsHueAngle,
    kHighlightsBalanceMagnitude,
    kHighlightsBalanceGain,
    kHighlightsBalanceAngle,
    kHighlightsSaturation,
    kShadowsPreviewImpactArea,
    kSetBlackBalance,
    kShadowsHueAngle,
    kShadowsBalanceMagnitude,
    kShadowsBalanceGain,
    kShadowsBalanceAngle,
    kShadowsSaturation,
    kParamCount
};

}  // namespace ovfx_test
