#include "renderer/prepared_frame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "renderer/correctly_rounded_trig.h"

namespace OvFilter {

namespace {

// The single-precision value nearest to the square root of two (0x3FB504F3).
constexpr float kSqrtTwo = 1.4142135f;

// 2^-17: exponents this close to one take no power at all.
constexpr float kExponentOneTolerance = 7.62939453125e-6f;

HueRotation hueRotation(float rangeAngle, float masterAngle) {
    const float theta = -(rangeAngle + masterAngle);
    const ovfx::CosineSine rotation = ovfx::cosineAndSine(theta);
    return HueRotation{rotation.cosine, rotation.sine};
}

// A power of two 2^k (either sign) whose reciprocal 2^-k is a normal float: biased
// exponents 1..253 with an empty fraction.
bool hasExactReciprocal(float divisor) {
    const std::int32_t bits = floatBits(divisor);
    const std::int32_t exponent = (bits >> 23) & 0xFF;
    return (bits & 0x7FFFFF) == 0 && exponent >= 1 && exponent <= 253;
}

// Only an exact reciprocal is computed, the only kind that a kernel reads: a division that
// rounds, overflows or divides by zero would raise its flag in the caller's MXCSR for nothing.
float exactReciprocalOr0(float divisor) { return hasExactReciprocal(divisor) ? 1.0f / divisor : 0.0f; }

bool sameLevels(const PreparedLevels& a, const PreparedLevels& b) {
    return floatBits(a.blackIn) == floatBits(b.blackIn) && floatBits(a.widthIn) == floatBits(b.widthIn) &&
           floatBits(a.exponent) == floatBits(b.exponent) && a.exponentIsOne == b.exponentIsOne &&
           floatBits(a.blackOut) == floatBits(b.blackOut) && floatBits(a.widthOut) == floatBits(b.widthOut);
}

// The levels transfer that leaves luma as it is, up to the clipping of negatives and the
// + 0 that turns -0 into +0.
bool isIdentity(const PreparedLevels& p) {
    return floatBits(p.blackIn) == 0 && floatBits(p.widthIn) == floatBits(1.0f) && p.exponentIsOne &&
           floatBits(p.blackOut) == 0 && floatBits(p.widthOut) == floatBits(1.0f);
}

// A ramp position (y - start) / (end - start) lies in 0..1 for every luma strictly inside
// the ramp when the width is a finite normal float; an infinite, NaN or subnormal width (a
// host may flush subnormals to zero) can give an infinite or NaN position there. Equal
// limits leave no luma inside.
bool rampPositionsBounded(float start, float end) {
    const float width = end - start;
    return start == end || (std::isfinite(width) && std::fabs(width) >= FLT_MIN);
}

// The larger and the smaller of two breakpoints, leaving out a NaN, which no comparison
// passes; NaN when both are.
float largerBreakpoint(float a, float b) {
    if (a != a) {
        return b;
    }
    return b > a ? b : a;
}

float smallerBreakpoint(float a, float b) {
    if (a != a) {
        return b;
    }
    return b < a ? b : a;
}

BlockBreakpoints blockBreakpointsOf(const TonalBreakpoints& b) {
    BlockBreakpoints block;
    block.shadowsWidth = b.shadowsUpperLimit - b.shadowsThreshold;
    block.highlightsWidth = b.highlightsThreshold - b.highlightsLowerLimit;
    const bool anyNaN = b.shadowsThreshold != b.shadowsThreshold || b.shadowsUpperLimit != b.shadowsUpperLimit ||
                        b.highlightsLowerLimit != b.highlightsLowerLimit ||
                        b.highlightsThreshold != b.highlightsThreshold;
    if (anyNaN) {
        block.midtonesOnlyAbove = std::numeric_limits<float>::infinity();
        block.midtonesOnlyBelow = -std::numeric_limits<float>::infinity();
    } else {
        block.midtonesOnlyAbove =
            b.shadowsThreshold > b.shadowsUpperLimit ? b.shadowsThreshold : b.shadowsUpperLimit;
        block.midtonesOnlyBelow =
            b.highlightsThreshold < b.highlightsLowerLimit ? b.highlightsThreshold : b.highlightsLowerLimit;
    }
    block.shadowsUpTo =
        b.shadowsHardEdge ? largerBreakpoint(b.shadowsThreshold, b.shadowsUpperLimit) : b.shadowsThreshold;
    block.highlightsFrom = b.highlightsHardEdge ? smallerBreakpoint(b.highlightsThreshold, b.highlightsLowerLimit)
                                                : b.highlightsThreshold;
    return block;
}

bool levelsMayDither(const PreparedFrame& frame) {
    for (const PreparedLevels& l : frame.levels) {
        if (l.widthIn != frame.fullScale || l.widthOut != frame.fullScale) {
            return true;
        }
    }
    return false;
}

// The variant of the correction; the previews differ only in their reciprocals, which
// divide by fullScale alone.
KernelVariant correctionVariantOf(const PreparedFrame& frame) {
    KernelVariant variant{hasExactReciprocal(frame.fullScale), true, false, true};
    for (int r = 0; r < kTonalRangeCount; ++r) {
        variant.onlyRangesRotate = variant.onlyRangesRotate && frame.chroma[r].rotates == (r != Master);
    }
    for (const PreparedLevels& levels : frame.levels) {
        variant.sharedLevels = variant.sharedLevels && sameLevels(levels, frame.levels[Master]);
    }
    variant.identityLevels =
        variant.sharedLevels && isIdentity(frame.levels[Master]) &&
        rampPositionsBounded(frame.breakpoints.shadowsThreshold, frame.breakpoints.shadowsUpperLimit) &&
        rampPositionsBounded(frame.breakpoints.highlightsLowerLimit, frame.breakpoints.highlightsThreshold);
    for (const PreparedLevels& levels : frame.levels) {
        variant.exactReciprocals = variant.exactReciprocals && hasExactReciprocal(levels.widthIn);
    }
    return variant;
}

}  // namespace

void deriveRenderValues(CorrectionSettings& settings) {
    settings.shadowsUpperLimit = std::min(1.0f, settings.shadowsThreshold + settings.shadowsSoftness);
    settings.highlightsLowerLimit = std::max(0.0f, settings.highlightsThreshold - settings.highlightsSoftness);

    const float masterHue = settings.wheels[Master].hueAngle;
    settings.shadowsHueRotation = hueRotation(settings.wheels[Shadows].hueAngle, masterHue);
    settings.midtonesHueRotation = hueRotation(settings.wheels[Midtones].hueAngle, masterHue);
    settings.highlightsHueRotation = hueRotation(settings.wheels[Highlights].hueAngle, masterHue);

    // The target lies on a circle of radius rho whatever the magnitude; magnitude and
    // gain only set how far each pixel is pulled towards it.
    const float rho = kSqrtTwo * settings.chromaRadius;
    for (int r = 0; r < kTonalRangeCount; ++r) {
        const ToneWheelSettings& wheel = settings.wheels[r];
        const float scaledY = wheel.balanceY * settings.balanceScaleV;
        const float scaledX = wheel.balanceX * settings.balanceScaleU;
        const float phi = -ovfx::arcTangent2(scaledY, scaledX);
        const ovfx::CosineSine direction = ovfx::cosineAndSineTimes(phi, rho);
        BalanceTarget& target = settings.balanceTargets[r];
        target.targetU = direction.cosine;
        target.targetV = direction.sine;
        target.strength = wheel.balanceMagnitude * wheel.balanceGain;
    }
}

PreparedLevels prepareLevels(const LevelsSettings& levels, float fullScale) {
    PreparedLevels p;
    p.blackIn = levels.inputBlack * fullScale;
    const float whiteIn = levels.inputWhite * fullScale;
    p.widthIn = whiteIn - p.blackIn;
    p.exponent = 1.0f / levels.gamma;
    p.exponentIsOne = std::fabs(p.exponent - 1.0f) < kExponentOneTolerance;
    p.blackOut = levels.outputBlack * fullScale;
    const float whiteOut = levels.outputWhite * fullScale;
    p.widthOut = whiteOut - p.blackOut;
    return p;
}

TonalBreakpoints prepareBreakpoints(const CorrectionSettings& s) {
    TonalBreakpoints b;
    b.shadowsThreshold = s.shadowsThreshold;
    b.shadowsUpperLimit = s.shadowsUpperLimit;
    b.highlightsLowerLimit = s.highlightsLowerLimit;
    b.highlightsThreshold = s.highlightsThreshold;
    b.shadowsHardEdge = s.shadowsSoftness == 0.0f;
    b.highlightsHardEdge = s.highlightsSoftness == 0.0f;
    return b;
}

PreparedFrame prepareFrame(const CorrectionSettings& s) {
    PreparedFrame f;
    for (int r = 0; r < kTonalRangeCount; ++r) {
        f.levels[r] = prepareLevels(s.levels[r], s.fullScale);
        f.chroma[r].rotates = r != Master;
        f.chroma[r].rotation = HueRotation{1.0f, 0.0f};
        f.chroma[r].balance = s.balanceTargets[r];
        f.chroma[r].saturation = s.wheels[r].saturation;
    }
    f.chroma[Shadows].rotation = s.shadowsHueRotation;
    f.chroma[Midtones].rotation = s.midtonesHueRotation;
    f.chroma[Highlights].rotation = s.highlightsHueRotation;
    f.breakpoints = prepareBreakpoints(s);
    f.fullScale = s.fullScale;
    f.midGrey = s.midGrey;
    f.neutralU = s.neutralU;
    f.neutralV = s.neutralV;
    f.impactMarkLow = (s.shadowsUpperLimit - s.shadowsThreshold) * 0.5f + s.shadowsThreshold;
    f.impactMarkHigh = s.highlightsThreshold - (s.highlightsThreshold - s.highlightsLowerLimit) * 0.5f;

    f.blockBreakpoints = blockBreakpointsOf(f.breakpoints);
    f.upperSpan = f.fullScale - f.midGrey;
    f.fullScaleReciprocal = exactReciprocalOr0(f.fullScale);
    for (int r = 0; r < kTonalRangeCount; ++r) {
        f.widthInReciprocals[r] = exactReciprocalOr0(f.levels[r].widthIn);
    }
    f.levelsMayDither = levelsMayDither(f);
    f.correctionVariant = correctionVariantOf(f);
    f.previewVariant = f.correctionVariant;
    f.previewVariant.exactReciprocals = hasExactReciprocal(f.fullScale);
    return f;
}

}  // namespace OvFilter
