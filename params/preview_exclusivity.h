// Which controls a running preview disables. While any of the four previews is on, every
// other control is disabled, so that only a running preview can be switched off; the
// module marks the controls for the host, other front ends refuse their changes.
#pragma once

#include "params/param_index.h"

namespace ovfx {

// Every control that a running preview can disable: the four preview boxes and each range
// group from its balance colour to its reset button. The module tells the host in this order.
inline constexpr ParamIndex kPreviewControlledSet[] = {
    MidtonesShowImpactArea, SetGreyBalance, MidtonesHueBalanceAndAngle, MidtonesTonalWheelParameters,
    MidtonesHueAngle, MidtonesBalanceMagnitude, MidtonesBalanceMagnitudeGain, MidtonesBalanceAngle,
    MidtonesTonalWheelParametersEnd, MidtonesSaturation, MidtonesReset, MidtonesHueBalanceAndAngleEnd,
    PreviewTonalRanges,
    HighlightsShowImpactArea, SetWhiteBalance, HighlightsHueBalanceAndAngle, HighlightsTonalWheelParameters,
    HighlightsHueAngle, HighlightsBalanceMagnitude, HighlightsBalanceMagnitudeGain, HighlightsBalanceAngle,
    HighlightsTonalWheelParametersEnd, HighlightsSaturation, HighlightsReset, HighlightsHueBalanceAndAngleEnd,
    ShadowsShowImpactArea, SetBlackBalance, ShadowsHueBalanceAndAngle, ShadowsTonalWheelParameters,
    ShadowsHueAngle, ShadowsBalanceMagnitude, ShadowsBalanceMagnitudeGain, ShadowsBalanceAngle,
    ShadowsTonalWheelParametersEnd, ShadowsSaturation, ShadowsReset, ShadowsHueBalanceAndAngleEnd,
};
static_assert(sizeof kPreviewControlledSet / sizeof kPreviewControlledSet[0] == 37);

// The current values of the four preview check boxes; which of them changed does not count.
struct PreviewBoxes {
    bool tonalRanges;
    bool midtonesImpact;
    bool highlightsImpact;
    bool shadowsImpact;
};

bool anyPreviewOn(const PreviewBoxes& boxes);

bool isPreviewBox(ParamIndex index);

// For an index of the controlled set: disabled while any preview is on, except a preview
// box that is itself on. Nothing is disabled while all four are off.
bool disabledByPreview(ParamIndex index, const PreviewBoxes& boxes);

}  // namespace ovfx
