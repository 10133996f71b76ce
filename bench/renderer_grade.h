// The benchmark grade as the render command sets it on a renderer.
#pragma once

#include "bench/bench_scene.h"
#include "protocol/tonal_limits.h"
#include "renderer/color_corrector_three_way_filter_renderer.h"

namespace ovfx_bench {

// Radians per degree: the grade is written in degrees and the angle setters below are given
// radians, so 200 degrees becomes about 3.49.
inline constexpr float kDegrees = 0.017453292519943295f;

// The settings that the render command makes from the grade's controls.
inline void applyGrade(OvFilter::ColorCorrectorThreeWayFilterRenderer& r, BenchMode mode) {
    using namespace OvFilter;
    r.setShadowsThreshold(ovfx::tonalFraction(ovfx::kShadowsThresholdCode));
    r.setShadowsSoftness(ovfx::tonalFraction(ovfx::kRangeSoftnessCodes));
    r.setHighlightsThreshold(ovfx::tonalFraction(ovfx::kHighlightsThresholdCode));
    r.setHighlightsSoftness(ovfx::tonalFraction(ovfx::kRangeSoftnessCodes));
    // Master gets no hue turn, zero balance magnitude and unit saturation, which leaves the colour
    // changes to the three ranges of kGrade.
    r.setHueAngle(Master, 0.0f);
    r.setBalanceAngle(Master, 0.0f);
    r.setBalanceMagnitude(Master, 0.0f);
    r.setBalanceGain(Master, 0.2f);
    r.setSaturation(Master, 1.0f);
    for (const RangeGrade& g : kGrade) {
        // The renderer numbers its ranges itself, so the index comes from the tonalRange entry and
        // not from the position in kGrade.
        const auto range = static_cast<TonalRange>(ovfx::tonalRange(g.range).rendererRange);
        r.setHueAngle(range, static_cast<float>(g.hueDegrees) * kDegrees);
        r.setBalanceAngle(range, static_cast<float>(g.balanceAngleDegrees) * kDegrees);
        // Percentages become fractions: the shadows' magnitude of 40 is set as 0.4.
        r.setBalanceMagnitude(range, static_cast<float>(g.balanceMagnitudePercent) / 100.0f);
        r.setBalanceGain(range, static_cast<float>(g.balanceGainPercent) / 100.0f);
        r.setSaturation(range, static_cast<float>(g.saturationPercent) * 0.01f);
    }
    // Counts through the renderer's own indices, which must therefore run from 0 without gaps.
    for (int range = 0; range < kTonalRangeCount; ++range) {
        const TonalRange t = static_cast<OvFilter::TonalRange>(range);
        r.setLevelsInputBlack(t, 0.0f);
        r.setLevelsInputWhite(t, 1.0f);
        r.setLevelsGamma(t, 1.0f);
        r.setLevelsOutputBlack(t, 0.0f);
        r.setLevelsOutputWhite(t, 1.0f);
    }
    // Both previews are set on every call, so a reused renderer keeps neither from an earlier
    // mode.
    r.setPreviewTonalRanges(mode == BenchMode::TonalPreview ? 1 : 0);
    r.setImpactArea(mode == BenchMode::ImpactPreview ? ImpactMidtones : ImpactNone);
}

}  // namespace ovfx_bench
