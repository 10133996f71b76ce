// The rounding of working values to 8-bit codes over a set of lanes (Sse2Lanes,
// Avx2Lanes): with the saturation of V::bytesOfPixelsInLaneOrder it gives the code of
// roundToCode(x, 255) (sample_coding.h) for every float x, in any rounding mode.
//
// Included only by the per-instruction-set translation units, after their lanes header;
// everything here has internal linkage.
#pragma once

namespace ovfx::conversion {
namespace {

// The largest float below one half: the only x for which x + 0.5 rounds up to the next
// integer (to 1.0) in round-to-nearest or upward mode.
inline constexpr float kLargestBelowHalf = 0x1.fffffep-2f;

// x rounded to nearest with ties upward and capped at 255, before the saturation into
// 0..255 that completes it; NaN gives INT32_MIN, as do -inf and values below -2^31.
//
// Why this is roundToCode(x, 255) once saturated:
// - x at or above 255 (+inf too) is capped at 255 by min, which keeps NaN, and 255.5
//   truncates to 255;
// - for 0.5 <= x < 255, x + 0.5 is exact or, from 1 on, never rounds across an integer:
//   x is a multiple of ulp(x) and so is 0.5, and a sum beyond x's binade has no integer
//   within one of its own ulps below it; truncating it is the scalar's whole part plus one
//   where the fraction reaches one half, ties included;
// - for x < 0.5 the truncation is at most 0 (NaN and -inf: INT32_MIN), which saturates to
//   the scalar's 0; the one exception, kLargestBelowHalf + 0.5 rounding to 1.0, is taken
//   back by the comparison (in the modes that round it down the truncation is 0, the
//   correction makes it -1 and the saturation 0 again).
// Five instructions where the scalar's clamp and fraction test take seven, and the lower
// clamp is the saturation's, which the packing of the bytes does anyway.
template <class V>
inline typename V::I roundToByteCodeBeforeSaturation(typename V::F x) {
    using F = typename V::F;
    const F capped = min(F(255.0f), x);
    return truncateToInt32(capped + 0.5f) + minusOneWhere(x == kLargestBelowHalf);
}

}  // namespace
}  // namespace ovfx::conversion
