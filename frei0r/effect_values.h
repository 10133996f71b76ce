// The values of the effect's controls as the plug-in keeps them between frames, in the
// encodings a host of the module stores: angles in degrees x 65536, sliders in percent,
// check boxes as integers, balance colours as 8-bit red, green and blue.
#pragma once

#include <cstdint>

#include "params/control_values.h"
#include "params/preview_exclusivity.h"
#include "params/render_settings.h"

namespace ovfx::frei0r {

struct RangeValues {
    std::int32_t showImpactArea;
    BalanceColor balanceColor;
    std::int32_t hueAngle;  // degrees x 65536
    double balanceMagnitude;
    double balanceGain;
    std::int32_t balanceAngle;  // degrees x 65536
    double saturation;
};

struct EffectValues {
    std::int32_t previewTonalRanges;
    RangeValues midtones;
    RangeValues highlights;
    RangeValues shadows;
};

// Every control at its default, as the effect is first applied.
EffectValues defaultEffectValues();

PreviewBoxes previewBoxesOf(const EffectValues& values);

// The values as the render path takes them, through the same conversions as the module's.
RenderParameters renderParametersOf(const EffectValues& values);

}  // namespace ovfx::frei0r
