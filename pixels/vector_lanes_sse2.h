// Four single-precision lanes on SSE2, the instruction set that every CPU running the
// 32-bit module has: the instructions (Sse2) that the lane values are made of, and the set
// of lanes (Sse2Lanes) that the vector code is written over. Included only by the SSE2
// translation units: everything here has internal linkage, so no copy of it can stand in
// for code of another instruction set.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "pixels/lanes.h"

namespace ovfx::pixels {
namespace {

struct Sse2 {
    static constexpr int kLanes = 4;
    using F = __m128;   // floats; a comparison result is a mask of all-ones lanes
    using I = __m128i;  // 32-bit integers
    using D = __m128d;  // doubles, half as many as F has floats

    static F set1(float x) { return _mm_set1_ps(x); }
    static F zero() { return _mm_setzero_ps(); }
    static F load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, F x) { _mm_storeu_ps(p, x); }

    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F div(F a, F b) { return _mm_div_ps(a, b); }
    // a > b ? a : b, and b when either is NaN: the C expression's own result.
    static F max(F a, F b) { return _mm_max_ps(a, b); }
    // a < b ? a : b, and b when either is NaN.
    static F min(F a, F b) { return _mm_min_ps(a, b); }

    // Ordered comparisons are false for NaN; "not equal" is true for NaN, as in C.
    static F lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F le(F a, F b) { return _mm_cmple_ps(a, b); }
    static F gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F ge(F a, F b) { return _mm_cmpge_ps(a, b); }
    static F eq(F a, F b) { return _mm_cmpeq_ps(a, b); }
    static F neq(F a, F b) { return _mm_cmpneq_ps(a, b); }

    static F bitAnd(F a, F b) { return _mm_and_ps(a, b); }
    static F bitOr(F a, F b) { return _mm_or_ps(a, b); }
    static F andNot(F a, F b) { return _mm_andnot_ps(a, b); }  // ~a & b
    // mask ? a : b, lane by lane, bit for bit.
    static F select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    // Asks for the cache line at p ahead of its use; never faults.
    static void prefetch(const void* p) { _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0); }
    static bool any(F mask) { return _mm_movemask_ps(mask) != 0; }
    static bool all(F mask) { return _mm_movemask_ps(mask) == (1 << kLanes) - 1; }

    // Truncation; NaN and values outside the 32-bit range give INT32_MIN.
    static I truncate(F x) { return _mm_cvttps_epi32(x); }
    // Rounding in the MXCSR's mode: to nearest, ties to even, inside processPixels.
    static I roundToInt(F x) { return _mm_cvtps_epi32(x); }
    static F toFloat(I x) { return _mm_cvtepi32_ps(x); }
    static I bitsOf(F x) { return _mm_castps_si128(x); }
    static F fromBits(I x) { return _mm_castsi128_ps(x); }

    static I set1i(std::int32_t x) { return _mm_set1_epi32(x); }
    static I loadi(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void storei(void* p, I x) { _mm_storeu_si128(static_cast<__m128i*>(p), x); }
    static I addi(I a, I b) { return _mm_add_epi32(a, b); }
    static I subi(I a, I b) { return _mm_sub_epi32(a, b); }
    static I andi(I a, I b) { return _mm_and_si128(a, b); }
    static I ori(I a, I b) { return _mm_or_si128(a, b); }
    static I eqi(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    // Logical shifts by a count that is a constant once inlined.
    static I shiftLeft(I x, int bits) { return _mm_slli_epi32(x, bits); }
    static I shiftRight(I x, int bits) { return _mm_srli_epi32(x, bits); }

    // Doubles: the low and high halves of the float lanes, and back.
    static D setd(double x) { return _mm_set1_pd(x); }
    static D lowToDouble(F x) { return _mm_cvtps_pd(x); }
    static D highToDouble(F x) { return _mm_cvtps_pd(_mm_movehl_ps(x, x)); }
    static F fromDoubles(D low, D high) { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }
    static D addd(D a, D b) { return _mm_add_pd(a, b); }
    static D subd(D a, D b) { return _mm_sub_pd(a, b); }
    static D muld(D a, D b) { return _mm_mul_pd(a, b); }
    static D divd(D a, D b) { return _mm_div_pd(a, b); }

    // kLanes working-format pixels (V, U, Y, A floats each) at p, split into one vector per
    // channel with pixel i in lane i. The shuffles move bits: NaN payloads survive.
    static void loadPixels(const float* p, F& c0, F& c1, F& c2, F& c3) {
        const F p0 = _mm_loadu_ps(p);
        const F p1 = _mm_loadu_ps(p + 4);
        const F p2 = _mm_loadu_ps(p + 8);
        const F p3 = _mm_loadu_ps(p + 12);
        const F t0 = _mm_unpacklo_ps(p0, p1);  // c0 of pixels 0 1, c1 of pixels 0 1
        const F t1 = _mm_unpackhi_ps(p0, p1);  // c2 and c3 of pixels 0 1
        const F t2 = _mm_unpacklo_ps(p2, p3);
        const F t3 = _mm_unpackhi_ps(p2, p3);
        c0 = _mm_movelh_ps(t0, t2);
        c1 = _mm_movehl_ps(t2, t0);
        c2 = _mm_movelh_ps(t1, t3);
        c3 = _mm_movehl_ps(t3, t1);
    }

    // Four lanes hold their pixels in order; the lane-order pair is the plain one.
    static constexpr int laneOfPixel(int pixel) { return pixel; }
    static void loadPixelsInLaneOrder(const float* p, F& c0, F& c1, F& c2, F& c3) { loadPixels(p, c0, c1, c2, c3); }
    static void storePixelsInLaneOrder(float* p, F c0, F c1, F c2, F c3) { storePixels(p, c0, c1, c2, c3); }

    // Four 32-bit words of 8-bit pixels at p, pixel i in lane laneOfPixel(i).
    static I loadWordsInLaneOrder(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    // The four channels' 32-bit codes of kLanes pixels held in lane order, each saturated to
    // 0..255, as the pixels' bytes c0 c1 c2 c3 in memory order: one 32-bit word per pixel,
    // pixel i in lane i.
    static I bytesOfPixelsInLaneOrder(I c0, I c1, I c2, I c3) {
        const I c02 = _mm_packs_epi32(c0, c2);        // c0 of pixels 0..3, then c2
        const I c13 = _mm_packs_epi32(c1, c3);
        const I low = _mm_unpacklo_epi16(c02, c13);   // c0 c1 of pixels 0..3
        const I high = _mm_unpackhi_epi16(c02, c13);  // c2 c3 of pixels 0..3
        return _mm_packus_epi16(_mm_unpacklo_epi32(low, high), _mm_unpackhi_epi32(low, high));
    }

    static void storePixels(float* p, F c0, F c1, F c2, F c3) {
        const F t0 = _mm_unpacklo_ps(c0, c1);  // pixel 0: c0 c1, pixel 1: c0 c1
        const F t1 = _mm_unpackhi_ps(c0, c1);  // pixels 2 and 3
        const F t2 = _mm_unpacklo_ps(c2, c3);
        const F t3 = _mm_unpackhi_ps(c2, c3);
        _mm_storeu_ps(p, _mm_movelh_ps(t0, t2));
        _mm_storeu_ps(p + 4, _mm_movehl_ps(t2, t0));
        _mm_storeu_ps(p + 8, _mm_movelh_ps(t1, t3));
        _mm_storeu_ps(p + 12, _mm_movehl_ps(t3, t1));
    }
};

using Sse2Lanes = Lanes<Sse2>;

}  // namespace
}  // namespace ovfx::pixels
