// Eight single-precision lanes on AVX2: the instructions (Avx2) that the lane values are
// made of, and the set of lanes (Avx2Lanes) that the vector code is written over. Included
// only by the translation units that are compiled with -mavx2 (never with FMA): everything
// here has internal linkage, and those units call no inline function of a shared header,
// so no AVX2 copy of such a function can replace the baseline one in the linked module.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "pixels/lanes.h"

namespace ovfx::pixels {
namespace {

struct Avx2 {
    static constexpr int kLanes = 8;
    using F = __m256;
    using I = __m256i;
    using D = __m256d;

    static F set1(float x) { return _mm256_set1_ps(x); }
    static F zero() { return _mm256_setzero_ps(); }
    static F load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, F x) { _mm256_storeu_ps(p, x); }

    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F div(F a, F b) { return _mm256_div_ps(a, b); }
    // a > b ? a : b, and b when either is NaN.
    static F max(F a, F b) { return _mm256_max_ps(a, b); }
    // a < b ? a : b, and b when either is NaN.
    static F min(F a, F b) { return _mm256_min_ps(a, b); }

    // Quiet predicates: ordered ones are false for NaN, "not equal" is true for NaN.
    static F lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F le(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static F gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F eq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static F neq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }

    static F bitAnd(F a, F b) { return _mm256_and_ps(a, b); }
    static F bitOr(F a, F b) { return _mm256_or_ps(a, b); }
    static F andNot(F a, F b) { return _mm256_andnot_ps(a, b); }  // ~a & b
    // mask ? a : b; comparison masks have every bit of a lane equal, so the sign bit decides.
    // Written as the instruction itself: GCC rewrites the intrinsic as a select on
    // "mask < 0" and, for a mask that it has kept in memory or passed through a struct,
    // makes that comparison again (vpcmpgtd) before the blends that use it.
    static F select(F mask, F a, F b) {
        F r;
        asm("vblendvps %3, %2, %1, %0" : "=x"(r) : "x"(b), "xm"(a), "x"(mask));
        return r;
    }
    // Asks for the cache line at p ahead of its use; never faults.
    static void prefetch(const void* p) { _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0); }
    static bool any(F mask) { return _mm256_movemask_ps(mask) != 0; }
    static bool all(F mask) { return _mm256_movemask_ps(mask) == (1 << kLanes) - 1; }

    // Truncation; NaN and values outside the 32-bit range give INT32_MIN.
    static I truncate(F x) { return _mm256_cvttps_epi32(x); }
    // Rounding in the MXCSR's mode: to nearest, ties to even, inside processPixels.
    static I roundToInt(F x) { return _mm256_cvtps_epi32(x); }
    static F toFloat(I x) { return _mm256_cvtepi32_ps(x); }
    static I bitsOf(F x) { return _mm256_castps_si256(x); }
    static F fromBits(I x) { return _mm256_castsi256_ps(x); }

    static I set1i(std::int32_t x) { return _mm256_set1_epi32(x); }
    static I loadi(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void storei(void* p, I x) { _mm256_storeu_si256(static_cast<__m256i*>(p), x); }
    static I addi(I a, I b) { return _mm256_add_epi32(a, b); }
    static I subi(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I andi(I a, I b) { return _mm256_and_si256(a, b); }
    static I ori(I a, I b) { return _mm256_or_si256(a, b); }
    static I eqi(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    // Logical shifts by a count that is a constant once inlined.
    static I shiftLeft(I x, int bits) { return _mm256_slli_epi32(x, bits); }
    static I shiftRight(I x, int bits) { return _mm256_srli_epi32(x, bits); }

    static D setd(double x) { return _mm256_set1_pd(x); }
    static D lowToDouble(F x) { return _mm256_cvtps_pd(_mm256_castps256_ps128(x)); }
    static D highToDouble(F x) { return _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)); }
    static F fromDoubles(D low, D high) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
    }
    static D addd(D a, D b) { return _mm256_add_pd(a, b); }
    static D subd(D a, D b) { return _mm256_sub_pd(a, b); }
    static D muld(D a, D b) { return _mm256_mul_pd(a, b); }
    static D divd(D a, D b) { return _mm256_div_pd(a, b); }

    // kLanes working-format pixels at p, one vector per channel, pixel i in lane i: pixels
    // 0..3 go to the low 128-bit half and 4..7 to the high half, each half transposed alone.
    static void loadPixels(const float* p, F& c0, F& c1, F& c2, F& c3) {
        const F r0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p)), _mm_loadu_ps(p + 16), 1);
        const F r1 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 4)), _mm_loadu_ps(p + 20), 1);
        const F r2 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 8)), _mm_loadu_ps(p + 24), 1);
        const F r3 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 12)), _mm_loadu_ps(p + 28), 1);
        transposeInHalves(r0, r1, r2, r3, c0, c1, c2, c3);
    }

    // The same split with whole 256-bit loads, at the price of the pixel order: lanes 0..3
    // hold pixels 0, 2, 4, 6 and lanes 4..7 pixels 1, 3, 5, 7 (laneOfPixel). For code whose
    // lanes are independent of each other, paired with storePixelsInLaneOrder.
    static constexpr int laneOfPixel(int pixel) { return (pixel & 1) * 4 + pixel / 2; }
    static void loadPixelsInLaneOrder(const float* p, F& c0, F& c1, F& c2, F& c3) {
        transposeInHalves(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), _mm256_loadu_ps(p + 16),
                          _mm256_loadu_ps(p + 24), c0, c1, c2, c3);
    }
    static void storePixelsInLaneOrder(float* p, F c0, F c1, F c2, F c3) {
        F r0, r1, r2, r3;
        transposeInHalves(c0, c1, c2, c3, r0, r1, r2, r3);
        _mm256_storeu_ps(p, r0);
        _mm256_storeu_ps(p + 8, r1);
        _mm256_storeu_ps(p + 16, r2);
        _mm256_storeu_ps(p + 24, r3);
    }

    // Eight 32-bit words of 8-bit pixels at p, pixel i in lane laneOfPixel(i): one load and
    // one permute.
    static I loadWordsInLaneOrder(const void* p) {
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(static_cast<const __m256i*>(p)),
                                           _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    }
    // The four channels' 32-bit codes of kLanes pixels held in lane order, each saturated to
    // 0..255, as the pixels' bytes c0 c1 c2 c3 in memory order: one 32-bit word per pixel,
    // pixel i in lane i. Within each half the packs leave the bytes channel by channel and
    // the byte shuffle puts each pixel's together; the permute then interleaves the halves'
    // pixels (0, 2, 4, 6 and 1, 3, 5, 7).
    static I bytesOfPixelsInLaneOrder(I c0, I c1, I c2, I c3) {
        const I channels = _mm256_packus_epi16(_mm256_packs_epi32(c0, c1), _mm256_packs_epi32(c2, c3));
        const I pixels = _mm256_shuffle_epi8(
            channels, _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13,
                                       2, 6, 10, 14, 3, 7, 11, 15));
        return _mm256_permutevar8x32_epi32(pixels, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }

    static void storePixels(float* p, F c0, F c1, F c2, F c3) {
        F r0, r1, r2, r3;
        transposeInHalves(c0, c1, c2, c3, r0, r1, r2, r3);
        _mm_storeu_ps(p, _mm256_castps256_ps128(r0));
        _mm_storeu_ps(p + 4, _mm256_castps256_ps128(r1));
        _mm_storeu_ps(p + 8, _mm256_castps256_ps128(r2));
        _mm_storeu_ps(p + 12, _mm256_castps256_ps128(r3));
        _mm_storeu_ps(p + 16, _mm256_extractf128_ps(r0, 1));
        _mm_storeu_ps(p + 20, _mm256_extractf128_ps(r1, 1));
        _mm_storeu_ps(p + 24, _mm256_extractf128_ps(r2, 1));
        _mm_storeu_ps(p + 28, _mm256_extractf128_ps(r3, 1));
    }

private:
    // A 4 x 4 transpose within each 128-bit half; its own inverse.
    static void transposeInHalves(F r0, F r1, F r2, F r3, F& c0, F& c1, F& c2, F& c3) {
        const F t0 = _mm256_unpacklo_ps(r0, r1);
        const F t1 = _mm256_unpackhi_ps(r0, r1);
        const F t2 = _mm256_unpacklo_ps(r2, r3);
        const F t3 = _mm256_unpackhi_ps(r2, r3);
        c0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        c1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        c2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        c3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    }
};

using Avx2Lanes = Lanes<Avx2>;

}  // namespace
}  // namespace ovfx::pixels
