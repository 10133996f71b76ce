#include "renderer/row_kernels.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace OvFilter {

namespace {

// A power of two 2^k (either sign) whose reciprocal 2^-k is a normal float: biased
// exponents 1..253 with an empty fraction.
bool hasExactReciprocal(float divisor) {
    const std::int32_t bits = floatBits(divisor);
    const std::int32_t exponent = (bits >> 23) & 0xFF;
    return (bits & 0x7FFFFF) == 0 && exponent >= 1 && exponent <= 253;
}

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

}  // namespace

KernelVariant kernelVariantOf(PixelMode mode, const PreparedFrame& frame) {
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
    if (mode == PixelMode::Correction || mode == PixelMode::DitheredCorrection) {
        for (const PreparedLevels& levels : frame.levels) {
            variant.exactReciprocals = variant.exactReciprocals && hasExactReciprocal(levels.widthIn);
        }
    }
    return variant;
}

RowKernel rowKernelFor(PixelMode mode, const PreparedFrame& frame, InstructionSet set) {
    const KernelVariant variant = kernelVariantOf(mode, frame);
    const bool correction = mode == PixelMode::Correction || mode == PixelMode::DitheredCorrection;
    if (correction && !variant.onlyRangesRotate) {
        return scalarRowKernel(mode);
    }
    switch (set) {
        case InstructionSet::Avx2:
            return avx2RowKernel(mode, variant);
        case InstructionSet::Sse2:
            return sse2RowKernel(mode, variant);
        case InstructionSet::Scalar:
            break;
    }
    return scalarRowKernel(mode);
}

}  // namespace OvFilter
