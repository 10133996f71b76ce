// The benchmark grade as the render command sets it on a renderer.
#pragma once

#include "bench/bench_scene.h"
#include "renderer/color_corrector_three_way_filter_renderer.h"

namespace ovfx_bench {

inline constexpr float kDegrees = 0.017453292519943295f;

// The settings that the render command makes from the grade's controls.
inline void applyGrade(OvFilter::ColorCorrectorThreeWayFilterRenderer& r, BenchMode mode) {
    using namespace OvFilter;
    r.setShadowsThreshold(64.0f / 255.0f);
    r.setShadowsSoftness(10.0f / 255.0f);
    r.setHighlightsThreshold(192.0f / 255.0f);
    r.setHighlightsSoftness(10.0f / 255.0f);
    const TonalRange ranges[3] = {Shadows, Midtones, Highlights};
    r.setHueAngle(Master, 0.0f);
    r.setBalanceAngle(Master, 0.0f);
    r.setBalanceMagnitude(Master, 0.0f);
    r.setBalanceGain(Master, 0.2f);
    r.setSaturation(Master, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const RangeGrade& g = kGrade[i];
        r.setHueAngle(ranges[i], static_cast<float>(g.hueDegrees) * kDegrees);
        r.setBalanceAngle(ranges[i], static_cast<float>(g.balanceAngleDegrees) * kDegrees);
        r.setBalanceMagnitude(ranges[i], static_cast<float>(g.balanceMagnitudePercent) / 100.0f);
        r.setBalanceGain(ranges[i], static_cast<float>(g.balanceGainPercent) / 100.0f);
        r.setSaturation(ranges[i], static_cast<float>(g.saturationPercent) * 0.01f);
    }
    for (int range = 0; range < kTonalRangeCount; ++range) {
        const TonalRange t = static_cast<OvFilter::TonalRange>(range);
        r.setLevelsInputBlack(t, 0.0f);
        r.setLevelsInputWhite(t, 1.0f);
        r.setLevelsGamma(t, 1.0f);
        r.setLevelsOutputBlack(t, 0.0f);
        r.setLevelsOutputWhite(t, 1.0f);
    }
    r.setPreviewTonalRanges(mode == BenchMode::TonalPreview ? 1 : 0);
    r.setImpactArea(mode == BenchMode::ImpactPreview ? ImpactMidtones : ImpactNone);
}

}  // namespace ovfx_bench
