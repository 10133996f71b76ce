#pragma once

#include <cstdint>

namespace OvFilter {

// The layout order of every per-range array.
enum TonalRange : std::int32_t { Master = 0, Shadows = 1, Midtones = 2, Highlights = 3 };
inline constexpr int kTonalRangeCount = 4;

// Numbered differently from TonalRange.
enum ImpactArea : std::int32_t { ImpactNone = 0, ImpactHighlights = 1, ImpactMidtones = 2, ImpactShadows = 3 };

struct ToneWheelSettings {
    float balanceAngle;      // radians
    float balanceMagnitude;  // fraction, 1 = full
    float balanceGain;       // fraction
    float balanceX;          // cos(balanceAngle) x balanceMagnitude, kept up to date by the setters
    float balanceY;          // sin(balanceAngle) x balanceMagnitude
    float hueAngle;          // radians
    float saturation;        // factor, 1 = unchanged
};

// Black and white points are fractions of fullScale; the exponent applied is 1 / gamma.
struct LevelsSettings {
    float inputBlack;
    float inputWhite;
    float gamma;
    float outputBlack;
    float outputWhite;
};

struct HueRotation {
    float cosAngle;
    float sinAngle;
};

struct BalanceTarget {
    float targetU;   // the chroma point that the balance pulls towards
    float targetV;
    float strength;  // the fraction of the way it pulls
};

// Everything the pixel processor reads of a renderer: the settings, the working-range
// constants and what `render` derives from them just before processing a frame.
struct CorrectionSettings {
    float shadowsThreshold;
    float shadowsSoftness;
    float highlightsThreshold;
    float highlightsSoftness;
    ToneWheelSettings wheels[kTonalRangeCount];
    LevelsSettings levels[kTonalRangeCount];
    float neutralU;
    float neutralV;
    float fullScale;
    float midGrey;
    // derived by render()
    float shadowsUpperLimit;
    float highlightsLowerLimit;
    HueRotation shadowsHueRotation;
    HueRotation midtonesHueRotation;
    HueRotation highlightsHueRotation;
    BalanceTarget balanceTargets[kTonalRangeCount];
    // working-range constants
    float balanceScaleU;
    float balanceScaleV;
    float chromaRadius;
};

}  // namespace OvFilter
