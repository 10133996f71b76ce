// The cosine, sine and two-argument arc tangent of the parameter mapping, each the
// single-precision value nearest to the exact result, so that every target (glibc,
// msvcrt under wine, musl in the browser) derives the same settings bit for bit.
//
// Built only from IEEE double additions, subtractions, multiplications and divisions in
// round to nearest (no C library call, no fused multiply-add, no x87): the results depend
// on nothing but those correctly rounded operations.
//
// Accuracy: the exact value is approximated in double-double arithmetic with a relative
// error below 2^-90 for every double |x| <= 2^22 (the parameters produce |x| < 1200) and
// for every pair of finite floats of the arc tangent, then rounded once to single
// precision. The result is therefore the nearest float unless the exact value lies within
// a relative 2^-90 of the midpoint between two floats. None does among the float arguments
// of the settings: every float |x| <= 1144 (hue rotations) and every float phi in [-pi, pi]
// times 0.70710677 (balance targets) stays at least 2^-54 away from every midpoint
// (tests/renderer/correctly_rounded_trig_midpoint_search.cpp), and the other cases that the
// tests compare with a 113-bit reference all agree with it.
// Beyond 2^22 the argument is reduced in several passes of the same kind: the results stay
// deterministic, lie in [-1, 1] and keep cos^2 + sin^2 = 1 to within rounding, but no bound
// is proved for them; past about 2^120, where the 217 bits of pi/2 held here run out, they
// are no longer the cosine and sine of x.
//
// NaN and infinite operands give NaN for the cosine and sine; the arc tangent follows the
// usual rules of C's atan2f (signed zeros, pi and pi/2 for zero and infinite operands,
// NaN for a NaN operand). NaN payloads follow the target's arithmetic.
#pragma once

namespace ovfx {

struct CosineSine {
    float cosine;
    float sine;
};

// {cos x, sin x}, each rounded once to single precision.
CosineSine cosineAndSine(double x);

// {cos x * m, sin x * m}: each exact product rounded once to single precision, not the
// product of a rounded cosine. A zero or non-finite m follows IEEE multiplication.
CosineSine cosineAndSineTimes(double x, float m);

// atan2(y, x) in radians, -pi..pi, rounded once to single precision.
float arcTangent2(float y, float x);

}  // namespace ovfx
