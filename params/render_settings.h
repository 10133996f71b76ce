// The user's values of one frame, in the units the user sets them in, and the one
// render path that turns them into renderer settings and renders the frame.
// Knows nothing of host records, so every front end of the effect can share it.
#pragma once

#include <cstdint>

#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "protocol/histogram_block.h"
#include "renderer/image_descriptor.h"

namespace ovfx {

struct RangeParameters {
    float hueAngleDegrees;
    double balanceMagnitudePercent;
    double balanceGainPercent;
    float balanceAngleDegrees;
    double saturationPercent;
    std::int32_t showImpactArea;  // check box: 0 off, anything else on
};

struct RenderParameters {
    std::int32_t previewTonalRanges;  // check box value, handed to the renderer as it stands
    RangeParameters shadows;
    RangeParameters midtones;
    RangeParameters highlights;
};

// Conversions from the user's units to the renderer's, each with its fixed rounding steps.
float degreesFromFixed(std::int32_t degreesTimes65536);
float radiansFromDegrees(float degrees);
float fractionFromPercent(double percent);     // magnitudes and gains: a quotient by 100
float saturationFromPercent(double percent);   // a product with 0.01f, so 10 % gives 0.099999994

// The highlights box wins over the midtones box, which wins over the shadows box.
std::int32_t impactAreaFor(const RenderParameters& parameters);

// Every setting of a freshly constructed renderer: fixed limits, a neutral master
// wheel, identity levels and the three range wheels from `parameters`.
void applyRenderSettings(const RenderParameters& parameters, OvFilter::ColorCorrectorThreeWayFilterRenderer& renderer);

// Renders one frame on a renderer of its own. Only the rows and columns that both
// images have are processed. Without a histogram block the counts go to a scratch
// block and are lost. Returns false when the output was left unwritten (see processPixels).
bool renderFrame(const RenderParameters& parameters, const OvFilter::ImageDescriptor& input,
                 const OvFilter::ImageDescriptor& output, ovfx::HistogramBlock* histogram);

}  // namespace ovfx
