// What a frame derives from the renderer's settings: the derived fields of the renderer
// itself, and the one record of constants that every row kernel reads. Nothing else in the
// renderer computes a value per frame.
#pragma once

#include "renderer/color_math.h"
#include "renderer/correction_settings.h"

namespace OvFilter {

// What a frame's settings allow the vector kernels to skip.
struct KernelVariant {
    // Every division by a per-frame constant of the mode (fullScale, and for the correction
    // the four scaled input widths) is by a power of two with a normal reciprocal, so it can
    // be a multiplication with the same result.
    bool exactReciprocals;
    // The four ranges' prepared levels are the same, so one levels transfer serves all.
    bool sharedLevels;
    // Shared levels that are the identity (blacks +0, widths 1, no power), as the render
    // command sets them, and ramps whose positions stay finite. The mixed luma is then the
    // luma with negatives and -0 raised to +0, except that +infinity becomes the default
    // NaN: every blend of a value with itself on a ramp whose position lies in 0..1 gives
    // the value back.
    bool identityLevels;
    // The master has no hue rotation and every other range has one, as prepareFrame sets
    // them. The vector correction kernels know this when they are compiled, so that no block
    // tests it; a frame otherwise made takes the scalar correction.
    bool onlyRangesRotate;
};

// The breakpoints as the vector kernels compare a block of lumas with them, beside the four
// of TonalBreakpoints.
struct BlockBreakpoints {
    float shadowsWidth;     // shadowsUpperLimit - shadowsThreshold
    float highlightsWidth;  // highlightsThreshold - highlightsLowerLimit
    // A luma strictly between these two fails tests 1 to 4 of tonalBlend and passes test 5,
    // whatever the edges: above both shadows breakpoints and below both highlights ones.
    // They are the two limits themselves when the breakpoints are in order, and an empty
    // interval when one is NaN.
    float midtonesOnlyAbove;
    float midtonesOnlyBelow;
    // Tests 1 and 2 of tonalBlend hold together exactly where y <= shadowsUpTo, tests 3
    // and 4 where y >= highlightsFrom: y <= a or y <= b is y <= the larger of the two that
    // are not NaN, and a comparison with NaN never holds.
    float shadowsUpTo;
    float highlightsFrom;
};

// Everything the row kernels read, prepared once per frame.
struct PreparedFrame {
    PreparedLevels levels[kTonalRangeCount];
    RangeChroma chroma[kTonalRangeCount];
    TonalBreakpoints breakpoints;
    float fullScale;
    float midGrey;
    float neutralU;
    float neutralV;
    float impactMarkLow;   // middle of the shadows transition
    float impactMarkHigh;  // middle of the highlights transition
    // Read by the vector kernels only: the scalar kernels, the reference, keep each pixel's
    // formula as written, and compute the same widths and span in the same operations.
    BlockBreakpoints blockBreakpoints;
    float upperSpan;  // fullScale - midGrey, the tonal preview's rise above mid grey
    // 1 / fullScale and 1 / each range's scaled input width where that reciprocal is exact
    // (a power of two with a normal reciprocal), otherwise 0 and never read.
    float fullScaleReciprocal;
    float widthInReciprocals[kTonalRangeCount];
    // Dithering is possible unless all eight scaled level widths equal fullScale exactly.
    bool levelsMayDither;
    KernelVariant previewVariant;     // the tonal and the impact previews
    KernelVariant correctionVariant;  // the correction, dithered or not
};

// The fields of `settings` that `render` derives: the range limits, the hue rotations and
// the balance targets. Computed in the caller's floating-point environment, before the
// pixel processor takes over the rounding mode.
void deriveRenderValues(CorrectionSettings& settings);

// Everything the row kernels read, from settings whose derived fields are filled in (the
// pixel processor takes any values there). Computed within the pixel processor's
// round-to-nearest scope.
PreparedFrame prepareFrame(const CorrectionSettings& settings);

// The parts of prepareFrame that have tests of their own.
PreparedLevels prepareLevels(const LevelsSettings& levels, float fullScale);
TonalBreakpoints prepareBreakpoints(const CorrectionSettings& settings);

}  // namespace OvFilter
