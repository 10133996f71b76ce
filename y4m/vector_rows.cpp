#include "y4m/vector_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace y4m {

#if defined(__SSE2__)

namespace {

// min(a, b) of unsigned 16-bit lanes, which SSE2 has only through saturation.
__m128i minU16(__m128i a, __m128i b) { return _mm_sub_epi16(a, _mm_subs_epu16(a, b)); }

__m128i load(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
__m128i loadHalf(const unsigned char* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); }
void store(unsigned char* at, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value); }
void storeHalf(unsigned char* at, __m128i value) { _mm_storel_epi64(reinterpret_cast<__m128i*>(at), value); }

// Four pixels from the 32-bit lanes (v, u) and (y, a) of each.
void storePixels(unsigned char* out, __m128i vu, __m128i ya) {
    store(out, _mm_unpacklo_epi32(vu, ya));
    store(out + 16, _mm_unpackhi_epi32(vu, ya));
}

template <int HorizontalShift>
int unpackRowOf(const unsigned char* y, const unsigned char* u, const unsigned char* v, int width, unsigned shift,
                unsigned top, unsigned char* out) {
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
    const __m128i most = _mm_set1_epi16(static_cast<short>(top));
    const __m128i alpha = _mm_set1_epi16(-1);
    const auto codes = [&](__m128i stored) { return _mm_sll_epi16(minU16(stored, most), count); };
    int x = 0;
    for (; x + 8 <= width; x += 8, out += 64) {
        const __m128i luma = codes(load(y + 2 * x));
        __m128i uCodes, vCodes;
        if constexpr (HorizontalShift == 0) {
            uCodes = codes(load(u + 2 * x));
            vCodes = codes(load(v + 2 * x));
        } else {
            const __m128i uHalf = codes(loadHalf(u + x));
            const __m128i vHalf = codes(loadHalf(v + x));
            uCodes = _mm_unpacklo_epi16(uHalf, uHalf);
            vCodes = _mm_unpacklo_epi16(vHalf, vHalf);
        }
        const __m128i vuLow = _mm_unpacklo_epi16(vCodes, uCodes);
        const __m128i vuHigh = _mm_unpackhi_epi16(vCodes, uCodes);
        storePixels(out, vuLow, _mm_unpacklo_epi16(luma, alpha));
        storePixels(out + 32, vuHigh, _mm_unpackhi_epi16(luma, alpha));
    }
    return x;
}

// The narrowed codes of two pixels as (v, u) pairs in the low half and (y, a) pairs in the
// high half. A saturated sum gives what the scalar minimum with the top code gives.
__m128i narrowedPair(const unsigned char* pixels, __m128i half, __m128i count) {
    const __m128i codes = _mm_srl_epi16(_mm_adds_epu16(load(pixels), half), count);
    return _mm_shuffle_epi32(codes, _MM_SHUFFLE(3, 1, 2, 0));
}

// The low 16 bits of each 32-bit lane of a and b, in order.
__m128i lowWords(__m128i a, __m128i b) {
    const auto gather = [](__m128i x) {
        x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 0, 2, 0));
        x = _mm_shufflehi_epi16(x, _MM_SHUFFLE(2, 0, 2, 0));
        return _mm_shuffle_epi32(x, _MM_SHUFFLE(2, 0, 2, 0));
    };
    return _mm_unpacklo_epi64(gather(a), gather(b));
}

// 32-bit lanes of values up to 65535 as 16-bit lanes, a's then b's.
__m128i narrowWords(__m128i a, __m128i b) {
    const __m128i bias32 = _mm_set1_epi32(32768);
    const __m128i bias16 = _mm_set1_epi16(-32768);
    return _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(a, bias32), _mm_sub_epi32(b, bias32)), bias16);
}

// (v, u) pairs of 16-bit lanes split into a row of v and a row of u, four of each.
void storeChroma(__m128i vu, unsigned char* u, unsigned char* v) {
    vu = _mm_shufflelo_epi16(vu, _MM_SHUFFLE(3, 1, 2, 0));
    vu = _mm_shufflehi_epi16(vu, _MM_SHUFFLE(3, 1, 2, 0));
    vu = _mm_shuffle_epi32(vu, _MM_SHUFFLE(3, 1, 2, 0));
    storeHalf(v, vu);
    storeHalf(u, _mm_srli_si128(vu, 8));
}

template <int HorizontalShift, int Rows>
int packRowsOf(const unsigned char* const* pixelRows, int width, unsigned shift, unsigned char* const* lumaRows,
               unsigned char* u, unsigned char* v) {
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
    const __m128i half = _mm_set1_epi16(static_cast<short>(shift == 0 ? 0 : 1 << (shift - 1)));
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        // Per block pair: the sums of v and u over the blocks, as 32-bit (v, u) lanes.
        __m128i sums[2] = {zero, zero};
        __m128i vuRows[Rows][2];
        for (int r = 0; r < Rows; ++r) {
            const unsigned char* pixels = pixelRows[r] + 8 * x;
            __m128i pairs[4];
            for (int i = 0; i < 4; ++i) pairs[i] = narrowedPair(pixels + 16 * i, half, count);
            store(lumaRows[r] + 2 * x,
                  lowWords(_mm_unpackhi_epi64(pairs[0], pairs[1]), _mm_unpackhi_epi64(pairs[2], pairs[3])));
            vuRows[r][0] = _mm_unpacklo_epi64(pairs[0], pairs[1]);
            vuRows[r][1] = _mm_unpacklo_epi64(pairs[2], pairs[3]);
        }
        if constexpr (HorizontalShift == 0) {
            storeChroma(vuRows[0][0], u + 2 * x, v + 2 * x);
            storeChroma(vuRows[0][1], u + 2 * x + 8, v + 2 * x + 8);
        } else {
            for (int r = 0; r < Rows; ++r) {
                for (int i = 0; i < 2; ++i) {
                    const __m128i low = _mm_unpacklo_epi16(vuRows[r][i], zero);
                    const __m128i high = _mm_unpackhi_epi16(vuRows[r][i], zero);
                    sums[i] = _mm_add_epi32(sums[i], _mm_add_epi32(_mm_unpacklo_epi64(low, high),
                                                                   _mm_unpackhi_epi64(low, high)));
                }
            }
            constexpr int kCount = 2 * Rows;
            const __m128i rounding = _mm_set1_epi32(kCount / 2);
            const __m128i means0 = _mm_srli_epi32(_mm_add_epi32(sums[0], rounding), Rows);
            const __m128i means1 = _mm_srli_epi32(_mm_add_epi32(sums[1], rounding), Rows);
            storeChroma(narrowWords(means0, means1), u + x, v + x);
        }
    }
    return x;
}

}  // namespace

int unpackDeepVideoRowVectors(int horizontalShift, const unsigned char* y, const unsigned char* u,
                              const unsigned char* v, int width, unsigned shift, unsigned top, unsigned char* out) {
    switch (horizontalShift) {
        case 0: return unpackRowOf<0>(y, u, v, width, shift, top, out);
        case 1: return unpackRowOf<1>(y, u, v, width, shift, top, out);
        default: return 0;
    }
}

int packDeepVideoRowVectors(int horizontalShift, int rows, const unsigned char* const* pixelRows, int width,
                            unsigned shift, unsigned char* const* lumaRows, unsigned char* u, unsigned char* v) {
    if (rows == 2) return horizontalShift == 1 ? packRowsOf<1, 2>(pixelRows, width, shift, lumaRows, u, v) : 0;
    switch (horizontalShift) {
        case 0: return packRowsOf<0, 1>(pixelRows, width, shift, lumaRows, u, v);
        case 1: return packRowsOf<1, 1>(pixelRows, width, shift, lumaRows, u, v);
        default: return 0;
    }
}

#else

// Without SSE2 (WebAssembly) the scalar loops do every pixel.
int unpackDeepVideoRowVectors(int, const unsigned char*, const unsigned char*, const unsigned char*, int, unsigned,
                              unsigned, unsigned char*) {
    return 0;
}

int packDeepVideoRowVectors(int, int, const unsigned char* const*, int, unsigned, unsigned char* const*,
                            unsigned char*, unsigned char*) {
    return 0;
}

#endif

}  // namespace y4m
