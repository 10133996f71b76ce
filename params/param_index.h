// Positions of the parameters in the host's parameter array; 0 is the host's input layer.
#pragma once

#include <cstdint>

namespace ovfx {

// Numbers the slots by which handlers reach a parameter's record. The host appends parameters in
// table order, so a new entry needs its row at the same place in kParameterTable. After the first
// check box, each tonal range takes 14 consecutive slots in the same inner order: 2 to 15, 16 to
// 29 and 30 to 43, so the reset buttons sit at 14, 28 and 42.
enum ParamIndex : std::int32_t {
    Input = 0,
    PreviewTonalRanges,
    MidtonesGroup,
    MidtonesShowImpactArea,
    SetGreyBalance,
    MidtonesHueBalanceAndAngle,
    MidtonesTonalWheelParameters,
    MidtonesHueAngle,
    MidtonesBalanceMagnitude,
    MidtonesBalanceMagnitudeGain,
    MidtonesBalanceAngle,
    MidtonesTonalWheelParametersEnd,
    MidtonesHueBalanceAndAngleEnd,
    MidtonesSaturation,
    MidtonesReset,
    MidtonesGroupEnd,
    HighlightsGroup,
    HighlightsShowImpactArea,
    SetWhiteBalance,
    HighlightsHueBalanceAndAngle,
    HighlightsTonalWheelParameters,
    HighlightsHueAngle,
    HighlightsBalanceMagnitude,
    HighlightsBalanceMagnitudeGain,
    HighlightsBalanceAngle,
    HighlightsTonalWheelParametersEnd,
    HighlightsHueBalanceAndAngleEnd,
    HighlightsSaturation,
    HighlightsReset,
    HighlightsGroupEnd,
    ShadowsGroup,
    ShadowsShowImpactArea,
    SetBlackBalance,
    ShadowsHueBalanceAndAngle,
    ShadowsTonalWheelParameters,
    ShadowsHueAngle,
    ShadowsBalanceMagnitude,
    ShadowsBalanceMagnitudeGain,
    ShadowsBalanceAngle,
    ShadowsTonalWheelParametersEnd,
    ShadowsHueBalanceAndAngleEnd,
    ShadowsSaturation,
    ShadowsReset,
    ShadowsGroupEnd,
    ParamCount  // 44: the input layer and the 43 parameters of the effect
};
// Stops the build when an entry is added or removed without updating this number.
static_assert(ParamCount == 44);

}  // namespace ovfx
