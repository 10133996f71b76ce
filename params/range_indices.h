// The parameters of each tonal range, by their positions in the host's parameter array: the
// one table from which the change handler, the render command and the frei0r filter find a
// range's controls. Knows nothing of host records.
#pragma once

#include "params/param_index.h"

namespace ovfx {

struct RangeIndices {
    ParamIndex group;  // the range's group, from its start to its end
    ParamIndex showImpactArea;
    ParamIndex balanceColor;
    ParamIndex hueAngle;
    ParamIndex balanceMagnitude;
    ParamIndex balanceGain;
    ParamIndex balanceAngle;
    ParamIndex saturation;
    ParamIndex reset;
    ParamIndex groupEnd;
};

inline constexpr RangeIndices kMidtonesIndices{
    MidtonesGroup,      MidtonesShowImpactArea,   SetGreyBalance,
    MidtonesHueAngle,   MidtonesBalanceMagnitude, MidtonesBalanceMagnitudeGain, MidtonesBalanceAngle,
    MidtonesSaturation, MidtonesReset,            MidtonesGroupEnd,
};
inline constexpr RangeIndices kHighlightsIndices{
    HighlightsGroup,      HighlightsShowImpactArea,   SetWhiteBalance,
    HighlightsHueAngle,   HighlightsBalanceMagnitude, HighlightsBalanceMagnitudeGain, HighlightsBalanceAngle,
    HighlightsSaturation, HighlightsReset,            HighlightsGroupEnd,
};
inline constexpr RangeIndices kShadowsIndices{
    ShadowsGroup,      ShadowsShowImpactArea,   SetBlackBalance,
    ShadowsHueAngle,   ShadowsBalanceMagnitude, ShadowsBalanceMagnitudeGain, ShadowsBalanceAngle,
    ShadowsSaturation, ShadowsReset,            ShadowsGroupEnd,
};

namespace range_indices_check {

// Every parameter of a range lies inside its own group, in the order of the struct.
constexpr bool inOrderInsideGroup(const RangeIndices& r) {
    return r.group < r.showImpactArea && r.showImpactArea < r.balanceColor && r.balanceColor < r.hueAngle &&
           r.hueAngle < r.balanceMagnitude && r.balanceMagnitude < r.balanceGain && r.balanceGain < r.balanceAngle &&
           r.balanceAngle < r.saturation && r.saturation < r.reset && r.reset < r.groupEnd;
}

// Each parameter sits at the same place in its group in every range.
constexpr bool sameLayout(const RangeIndices& a, const RangeIndices& b) {
    const int shift = b.group - a.group;
    return b.showImpactArea - a.showImpactArea == shift && b.balanceColor - a.balanceColor == shift &&
           b.hueAngle - a.hueAngle == shift && b.balanceMagnitude - a.balanceMagnitude == shift &&
           b.balanceGain - a.balanceGain == shift && b.balanceAngle - a.balanceAngle == shift &&
           b.saturation - a.saturation == shift && b.reset - a.reset == shift && b.groupEnd - a.groupEnd == shift;
}

static_assert(inOrderInsideGroup(kMidtonesIndices));
static_assert(inOrderInsideGroup(kHighlightsIndices));
static_assert(inOrderInsideGroup(kShadowsIndices));
static_assert(sameLayout(kMidtonesIndices, kHighlightsIndices));
static_assert(sameLayout(kMidtonesIndices, kShadowsIndices));

// The three groups follow the tonal-range preview one after the other and end the array.
static_assert(kMidtonesIndices.group == PreviewTonalRanges + 1);
static_assert(kHighlightsIndices.group == kMidtonesIndices.groupEnd + 1);
static_assert(kShadowsIndices.group == kHighlightsIndices.groupEnd + 1);
static_assert(kShadowsIndices.groupEnd == ParamCount - 1);

}  // namespace range_indices_check

}  // namespace ovfx
