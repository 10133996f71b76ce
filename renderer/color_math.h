// The per-pixel formulas of the correction: levels with the fast power, the tonal
// blend and the chroma correction of one tonal range. Every operation is IEEE single
// precision, rounded to nearest, in the order written; nothing here may be fused or
// reassociated, so the vector kernels can reproduce these results bit for bit. Where a
// formula has no branch that its lanes would have to take apart, it is one template over
// the number type, float or float lanes, which the vector kernels instantiate with their
// lanes alone.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "renderer/correction_settings.h"

namespace OvFilter {

inline std::int32_t floatBits(float x) {
    std::int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline float floatFromBits(std::int32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Truncation toward zero with a defined result for every input: a NaN or a value
// outside the 32-bit range gives INT32_MIN, the "integer indefinite" value that the
// SSE truncating conversions (cvttss2si, cvttps2dq) produce, so scalar and vector
// kernels agree on every input.
inline std::int32_t truncateToInt32(float x) {
    if (x >= -2147483648.0f && x < 2147483648.0f) {
        return static_cast<std::int32_t>(x);
    }
    return INT32_MIN;
}

// Rounds to the nearest integer, ties to even, without looking at the floating-point
// environment: a host may leave the MXCSR in another rounding mode, and rintf or the
// 1.5 * 2^23 add-and-subtract trick would then round differently. Truncation is the
// one conversion that ignores the rounding mode; the fraction x - trunc(x) is exact.
// Results equal rintf under round-to-nearest, including the sign of zero; NaN and
// infinities come back unchanged.
inline float nearestEven(float x) {
    if (!(std::fabs(x) < 8388608.0f)) {
        return x;  // already integral (|x| >= 2^23), or NaN, or infinite
    }
    const std::int32_t truncated = static_cast<std::int32_t>(x);
    const float whole = static_cast<float>(truncated);
    const float fraction = x - whole;
    const bool odd = (truncated & 1) != 0;
    float result = whole;
    if (fraction > 0.5f || (fraction == 0.5f && odd)) {
        result = whole + 1.0f;
    } else if (fraction < -0.5f || (fraction == -0.5f && odd)) {
        result = whole - 1.0f;
    }
    return std::copysign(result, x);
}

// nearestEven of lanes (pixels/lane_values.h): the same tests, every one computed, so the
// first that holds decides by mask. The scalar form above stays apart: its early return
// and its branches on the fraction are what keeps the scalar reference short, and a
// selecting form would compute every side for each value.
template <class Lanes, class = typename Lanes::Element>
inline Lanes nearestEven(Lanes x) {
    const auto small = fabs(x) < 8388608.0f;
    const auto truncated = truncateToInt32(x);
    const Lanes whole = static_cast<Lanes>(truncated);
    const Lanes fraction = x - whole;
    const auto odd = (truncated & 1) == 1;
    const auto up = (fraction > 0.5f) | ((fraction == 0.5f) & odd);
    const auto down = (fraction < -0.5f) | ((fraction == -0.5f) & odd);
    // whole is an integer from a conversion, never -0, and whole +- 0 or 1 is exact.
    const Lanes result = (whole + zeroUnless(up, 1.0f)) - zeroUnless(down, 1.0f);
    return select(small, copysign(result, x), x);
}

// The float 0x3EB17679 and the float 0x3EADEE78, written exactly.
inline constexpr float kFastLogCorrection = 0xB17679p-25f;
inline constexpr float kFastExpCorrection = 0xADEE78p-25f;

// x raised to e for x > 0, from the bit pattern of x: exact where x and the result are
// powers of two, coarse elsewhere (fastPow(0.5, 0.5) is 0.877391815...). T is float, or
// float lanes (pixels/lane_values.h), which give the same bits lane by lane.
template <typename T>
inline T fastPow(T x, T e) {
    const auto b = floatBits(x);
    const T logBiased = static_cast<T>(b) * 1.1920928955078125e-7f - 127.0f;
    const T f = logBiased - nearestEven(logBiased);
    const T log2x = (f - f * f) * kFastLogCorrection + logBiased;
    const T p = log2x * e;
    const T g = p - nearestEven(p);
    const T q = ((127.0f - (g - g * g) * kFastExpCorrection) + p) * 8388608.0f;
    return floatFromBits(truncateToInt32(q));
}

// One range's levels, scaled to fullScale once per frame (prepareLevels).
struct PreparedLevels {
    float blackIn;
    float widthIn;
    float exponent;
    bool exponentIsOne;
    float blackOut;
    float widthOut;
};

// Luma below the input black clips to the output black; luma above the input white
// extrapolates.
inline float applyLevels(const PreparedLevels& p, float y) {
    float x = (y - p.blackIn) / p.widthIn;
    if (x < 0.0f) {
        x = 0.0f;
    }
    if (!p.exponentIsOne && x != 0.0f) {
        x = fastPow(x, p.exponent);
    }
    return x * p.widthOut + p.blackOut;
}

// Where the shadows end and the highlights begin, as fractions of fullScale. A softness
// of exactly 0 makes that transition a hard edge.
struct TonalBreakpoints {
    float shadowsThreshold;
    float shadowsUpperLimit;
    float highlightsLowerLimit;
    float highlightsThreshold;
    bool shadowsHardEdge;
    bool highlightsHardEdge;
};

// Mixes a shadows value s, a midtones value m and a highlights value h for the luma
// position y; the first test that holds decides.
inline float tonalBlend(const TonalBreakpoints& b, float y, float s, float m, float h) {
    if (y <= b.shadowsThreshold) {
        return s;
    }
    if (y <= b.shadowsUpperLimit && b.shadowsHardEdge) {
        return s;
    }
    if (y >= b.highlightsThreshold) {
        return h;
    }
    if (y >= b.highlightsLowerLimit && b.highlightsHardEdge) {
        return h;
    }
    if (b.shadowsUpperLimit < y && y < b.highlightsLowerLimit) {
        return m;
    }
    if (b.shadowsThreshold < y && y < b.shadowsUpperLimit) {
        const float t = (y - b.shadowsThreshold) / (b.shadowsUpperLimit - b.shadowsThreshold);
        return (m - s) * t + s;
    }
    if (y > b.highlightsLowerLimit) {
        const float t = (y - b.highlightsLowerLimit) / (b.highlightsThreshold - b.highlightsLowerLimit);
        return m + (h - m) * t;
    }
    return m;  // y equals one of the two limits, or is NaN
}

// The chroma correction of one tonal range. The master has no hue rotation of its own
// (its angle is already part of the other ranges' rotations).
struct RangeChroma {
    bool rotates;
    HueRotation rotation;
    BalanceTarget balance;
    float saturation;
};

struct Chroma {
    float v;
    float u;
};

// T is float with a RangeChroma, or float lanes with a range of lanes that has the same
// members (vector_pixel_kernels.h). Each output channel needs only its own half of the
// rotation, so the two channels are written apart: a kernel short of registers can finish
// one channel, and blend and mix it, before it starts the other. correctChroma is the two
// of them; the operations of each channel are the same whichever way they are reached.
template <typename T, typename Range>
inline T correctedV(T v, T u, const Range& r) {
    T v1 = v;
    if (r.rotates) {
        v1 = r.rotation.cosAngle * v + r.rotation.sinAngle * u;
    }
    const T v2 = v1 + (r.balance.targetV - v1) * r.balance.strength;
    return v2 * r.saturation;
}

template <typename T, typename Range>
inline T correctedU(T v, T u, const Range& r) {
    T u1 = u;
    if (r.rotates) {
        u1 = r.rotation.cosAngle * u - r.rotation.sinAngle * v;
    }
    const T u2 = u1 + (r.balance.targetU - u1) * r.balance.strength;
    return u2 * r.saturation;
}

// The results go out through references rather than as a returned pair: a pair of lane
// vectors returned leaves the correction kernels with more vectors on the stack.
template <typename T, typename Range>
inline void correctChroma(T v, T u, const Range& r, T& vOut, T& uOut) {
    vOut = correctedV(v, u, r);
    uOut = correctedU(v, u, r);
}

inline Chroma correctChroma(float v, float u, const RangeChroma& r) {
    Chroma c;
    correctChroma(v, u, r, c.v, c.u);
    return c;
}

// Every range result reaches the picture at half strength, on top of the master result.
template <typename T>
inline T mixWithMaster(T master, T blended) {
    return master + (blended - master) * 0.5f;
}

}  // namespace OvFilter
