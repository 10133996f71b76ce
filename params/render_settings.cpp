/*
 * Converts one frame's parameters to the renderer's units, sets up a renderer with them and
 * renders. renderFrame leads: it constructs the renderer, has applyRenderSettings fill in the
 * settings, and must do so before it calls render. The conversions round in fixed steps, so
 * rearranging their arithmetic can change the last bits of a setting. No state is kept here from
 * one frame to the next.
 */
#include "params/render_settings.h"

#include <algorithm>

#include "params/pi.h"
#include "protocol/tonal_limits.h"

namespace ovfx {

using OvFilter::ColorCorrectorThreeWayFilterRenderer;
using OvFilter::TonalRange;

namespace {

// The tonal-range limits, as the single-precision values nearest to the fractions.
constexpr float kShadowsThreshold = tonalFraction(kShadowsThresholdCode);        // 0.25098041
constexpr float kHighlightsThreshold = tonalFraction(kHighlightsThresholdCode);  // 0.75294119
constexpr float kRangeSoftness = tonalFraction(kRangeSoftnessCodes);             // 0.039215688
constexpr float kMasterBalanceGain = 0.2f;

void applyRange(TonalRange range, const RangeParameters& values, ColorCorrectorThreeWayFilterRenderer& renderer) {
    renderer.setHueAngle(range, radiansFromDegrees(values.hueAngleDegrees));
    renderer.setBalanceAngle(range, radiansFromDegrees(values.balanceAngleDegrees));
    renderer.setBalanceMagnitude(range, fractionFromPercent(values.balanceMagnitudePercent));
    renderer.setBalanceGain(range, fractionFromPercent(values.balanceGainPercent));
    renderer.setSaturation(range, saturationFromPercent(values.saturationPercent));
}

// Input 0..1 goes to output 0..1 with gamma 1, which leaves values as they are. RangeParameters
// has no levels, so these are constants.
void applyIdentityLevels(TonalRange range, ColorCorrectorThreeWayFilterRenderer& renderer) {
    renderer.setLevelsInputBlack(range, 0.0f);
    renderer.setLevelsInputWhite(range, 1.0f);
    renderer.setLevelsGamma(range, 1.0f);
    renderer.setLevelsOutputBlack(range, 0.0f);
    renderer.setLevelsOutputWhite(range, 1.0f);
}

}  // namespace

// Scaling by 2^-16 is exact; only the step from integer to float can round, and not before the
// stored value passes 2^24, which is 256 degrees. -5898240 gives -90.0f.
float degreesFromFixed(std::int32_t degreesTimes65536) {
    return static_cast<float>(degreesTimes65536) * 0x1p-16f;
}

// The product is formed in double and rounded to float once at the end: 180 degrees give
// 3.1415927f.
float radiansFromDegrees(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * (kPi / 180.0));
}

// The percentage is narrowed to float before the division, so 10 gives 0.1f, one step above what
// saturationFromPercent gives for the same 10.
float fractionFromPercent(double percent) { return static_cast<float>(percent) / 100.0f; }

float saturationFromPercent(double percent) { return static_cast<float>(percent) * 0.01f; }

std::int32_t impactAreaFor(const RenderParameters& parameters) {
    if (parameters.highlights.showImpactArea != 0) return OvFilter::ImpactHighlights;
    if (parameters.midtones.showImpactArea != 0) return OvFilter::ImpactMidtones;
    if (parameters.shadows.showImpactArea != 0) return OvFilter::ImpactShadows;
    return OvFilter::ImpactNone;
}

void applyRenderSettings(const RenderParameters& parameters, ColorCorrectorThreeWayFilterRenderer& renderer) {
    renderer.setShadowsThreshold(kShadowsThreshold);
    renderer.setShadowsSoftness(kRangeSoftness);
    renderer.setHighlightsThreshold(kHighlightsThreshold);
    renderer.setHighlightsSoftness(kRangeSoftness);

    renderer.setHueAngle(OvFilter::Master, 0.0f);
    renderer.setBalanceAngle(OvFilter::Master, 0.0f);
    renderer.setBalanceMagnitude(OvFilter::Master, 0.0f);
    renderer.setBalanceGain(OvFilter::Master, kMasterBalanceGain);
    renderer.setSaturation(OvFilter::Master, 1.0f);

    applyRange(OvFilter::Shadows, parameters.shadows, renderer);
    applyRange(OvFilter::Midtones, parameters.midtones, renderer);
    applyRange(OvFilter::Highlights, parameters.highlights, renderer);

    // Casting the counter to TonalRange relies on the ranges being numbered from 0 without gaps.
    for (int range = 0; range < OvFilter::kTonalRangeCount; ++range) {
        applyIdentityLevels(static_cast<TonalRange>(range), renderer);
    }

    renderer.setPreviewTonalRanges(parameters.previewTonalRanges);
    renderer.setImpactArea(impactAreaFor(parameters));
}

bool renderFrame(const RenderParameters& parameters, const OvFilter::ImageDescriptor& input,
                 const OvFilter::ImageDescriptor& output, ovfx::HistogramBlock* histogram) {
    ColorCorrectorThreeWayFilterRenderer renderer;
    applyRenderSettings(parameters, renderer);

    // `render` processes the frame at the source's size and never looks at the
    // destination's, so the source is cut to what the destination can hold.
    OvFilter::ImageDescriptor source = input;
    // A 1920 x 1080 input with a 1280 x 1200 output is processed as 1280 x 1080. Only the size is
    // cut: data and rowBytes remain the input's, so stepping from row to row still lands on the
    // right pixels.
    source.width = std::min(input.width, output.width);
    source.height = std::min(input.height, output.height);

    // Declared outside the call so that it lives until render returns; render thus gets a block
    // whether or not the caller has one.
    ovfx::HistogramBlock scratch;
    return renderer.render(&source, &output, histogram != nullptr ? histogram : &scratch);
}

}  // namespace ovfx
