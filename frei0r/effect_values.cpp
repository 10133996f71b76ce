/*
 * Supplies the controls' default values and converts stored values for their two users, the
 * preview check and the render path. Angles change from fixed point to degrees on the way, while
 * percentages and check boxes pass as they are.
 */
#include "frei0r/effect_values.h"

namespace ovfx::frei0r {

namespace {

// The three ranges start out alike except for the balance colour, which the caller passes in.
RangeValues defaultRange(BalanceColor color) {
    return RangeValues{0,
                       color,
                       0,
                       kMagnitudeSlider.value,
                       kGainSlider.value,
                       0,
                       kSaturationSlider.value};
}

RangeParameters rangeParametersOf(const RangeValues& values) {
    RangeParameters parameters;
    // A stored 5898240 is 90 x 65536, so it becomes 90 degrees.
    parameters.hueAngleDegrees = degreesFromFixed(values.hueAngle);
    parameters.balanceMagnitudePercent = values.balanceMagnitude;
    parameters.balanceGainPercent = values.balanceGain;
    parameters.balanceAngleDegrees = degreesFromFixed(values.balanceAngle);
    parameters.saturationPercent = values.saturation;
    parameters.showImpactArea = values.showImpactArea;
    // The balance colour is not handed on: it affects rendering through the angle and magnitude
    // that a colour pick stores.
    return parameters;
}

}  // namespace

EffectValues defaultEffectValues() {
    return EffectValues{0, defaultRange(kGreyBalanceDefault), defaultRange(kWhiteBalanceDefault),
                        defaultRange(kBlackBalanceDefault)};
}

PreviewBoxes previewBoxesOf(const EffectValues& values) {
    return PreviewBoxes{values.previewTonalRanges != 0, values.midtones.showImpactArea != 0,
                        values.highlights.showImpactArea != 0, values.shadows.showImpactArea != 0};
}

RenderParameters renderParametersOf(const EffectValues& values) {
    RenderParameters parameters;
    parameters.previewTonalRanges = values.previewTonalRanges;
    parameters.midtones = rangeParametersOf(values.midtones);
    parameters.highlights = rangeParametersOf(values.highlights);
    parameters.shadows = rangeParametersOf(values.shadows);
    return parameters;
}

}  // namespace ovfx::frei0r
