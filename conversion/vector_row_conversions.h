// The row conversions of the 8-bit, the 16-bit luma/chroma and the float RGB formats written
// once over a set of lanes (Sse2Lanes, Avx2Lanes), with the operations of the scalar
// conversions in their order: integer formats in single precision, float RGB in double
// precision lanes rounded once to single, so every path gives the scalar bits. The BT.601 matrix is the scalar
// conversions' own template (bt601.h) over the lanes. The tail of a row narrower than the
// lanes goes to the scalar conversion.
//
// Included only by the per-instruction-set translation units, after their lanes header;
// everything here has internal linkage, and no inline function of a shared header is
// called other than templates instantiated with the lanes, which have the lanes' internal
// linkage, so nothing compiled here can stand in for a baseline copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "conversion/bt601.h"
#include "conversion/byte_code_lanes.h"
#include "conversion/pixel_conversion.h"
#include "conversion/row_conversion.h"
#include "conversion/sample_coding.h"
#include "pixels/row_blocks.h"

namespace ovfx::conversion {
namespace {

// Byte k of each 32-bit lane, as a float.
template <class V, int kByte>
inline typename V::F byteLane(typename V::I words) {
    using F = typename V::F;
    if constexpr (kByte == 3) {
        return static_cast<F>(words >> 24);
    } else {
        return static_cast<F>((words >> (8 * kByte)) & 0xFF);
    }
}

// An integer code d (|d| <= 255, exact in float) divided by one of the decoding scales D, as
// d x K1 + d x K2 with K1 the reciprocal cut to 16 significant bits (so the product is exact)
// and K2 the rest of the reciprocal rounded to single precision. For every d of the 8-bit
// codes this gives the correctly rounded quotient d / D, the bits of the division that the
// scalar conversion makes; the equivalence test runs every code through both.
struct ByteDivisor {
    float k1;
    float k2;
};
inline constexpr ByteDivisor kBy255{0x1.01p-8f, 0x1.010102p-24f};
inline constexpr ByteDivisor kBy219{0x1.2b4p-8f, 0x1.2b404ap-26f};
inline constexpr ByteDivisor kBy224{0x1.2492p-8f, 0x1.24924ap-26f};

template <class F>
inline F divideCode(F d, const ByteDivisor& by) {
    return d * by.k1 + d * by.k2;
}

inline void finishWithScalar(std::uint32_t sourceFormat, std::uint32_t destinationFormat, const unsigned char* source,
                             unsigned char* destination, std::int32_t remaining) {
    if (remaining > 0) {
        findScalarRowConversion(sourceFormat, destinationFormat)(source, destination, remaining);
    }
}

inline constexpr int kEightBitPrefetchAheadBytes = 1024;

// "bgra" (kR 2, kG 1, kB 0, kA 3) and "argb" (kR 1, kG 2, kB 3, kA 0) into working pixels.
//
// Two blocks go per step, each channel's decoding of the two side by side: one block's
// operations form a chain (decoding, luma, chroma, transpose) too long for the scheduler
// to find other work beside it, and the second block's independent operations fill it.
template <class V, std::uint32_t kFormat, int kR, int kG, int kB, int kA>
void rgb8ToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    using I = typename V::I;
    constexpr int kBlocks = 2;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    std::int32_t i = 0;
    for (; i + kBlocks * V::kLanes <= n; i += kBlocks * V::kLanes) {
        // A step reads at most one cache line (two blocks of 8-bit pixels); the one a
        // kilobyte ahead is requested so that it is in the caches when the step gets there.
        V::prefetch(source + 4 * i + kEightBitPrefetchAheadBytes);
        I words[kBlocks];
        F r[kBlocks], g[kBlocks], b[kBlocks];
        bt601::LumaChroma<F> lc[kBlocks];
        for (int k = 0; k < kBlocks; ++k) {
            words[k] = V::loadWordsInLaneOrder(source + 4 * (i + k * V::kLanes));
        }
        for (int k = 0; k < kBlocks; ++k) {
            r[k] = divideCode(byteLane<V, kR>(words[k]), kBy255);
        }
        for (int k = 0; k < kBlocks; ++k) {
            g[k] = divideCode(byteLane<V, kG>(words[k]), kBy255);
        }
        for (int k = 0; k < kBlocks; ++k) {
            b[k] = divideCode(byteLane<V, kB>(words[k]), kBy255);
        }
        for (int k = 0; k < kBlocks; ++k) {
            lc[k] = bt601::fromRgb(r[k], g[k], b[k]);
        }
        for (int k = 0; k < kBlocks; ++k) {
            V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * (i + k * V::kLanes)), lc[k].v,
                                      lc[k].u, lc[k].y, divideCode(byteLane<V, kA>(words[k]), kBy255));
        }
    }
    for (; i < n; i += V::kLanes) {
        const I words = V::loadWordsInLaneOrder(source + 4 * i);
        const F r = divideCode(byteLane<V, kR>(words), kBy255);
        const F g = divideCode(byteLane<V, kG>(words), kBy255);
        const F b = divideCode(byteLane<V, kB>(words), kBy255);
        const F a = divideCode(byteLane<V, kA>(words), kBy255);
        const bt601::LumaChroma<F> lc = bt601::fromRgb(r, g, b);
        V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * i), lc.v, lc.u, lc.y, a);
    }
    finishWithScalar(kFormat, kConverterFormatVUya, source + 4 * n, destination + 16 * n, width - n);
}

template <class V, std::uint32_t kFormat, int kR, int kG, int kB, int kA>
void workingToRgb8(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    using I = typename V::I;
    const F maxCode = 255.0f;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, y, a;
        V::loadPixelsInLaneOrder(reinterpret_cast<const float*>(source + 16 * i), v, u, y, a);
        const bt601::Rgb<F> rgb = bt601::toRgb(v, u, y);
        I codes[4];
        codes[kR] = roundToByteCodeBeforeSaturation<V>(rgb.r * maxCode);
        codes[kG] = roundToByteCodeBeforeSaturation<V>(rgb.g * maxCode);
        codes[kB] = roundToByteCodeBeforeSaturation<V>(rgb.b * maxCode);
        codes[kA] = roundToByteCodeBeforeSaturation<V>(a * maxCode);
        V::bytesOfPixelsInLaneOrder(codes[0], codes[1], codes[2], codes[3]).store(destination + 4 * i);
    }
    finishWithScalar(kConverterFormatVUya, kFormat, source + 16 * n, destination + 4 * n, width - n);
}

// "vuya": video-range luma and chroma, already in the working order.
template <class V>
void lumaChroma8ToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    using I = typename V::I;
    const F chromaZero = 128.0f;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        const I words = V::loadWordsInLaneOrder(source + 4 * i);
        const F v = divideCode(byteLane<V, 0>(words) - chromaZero, kBy224);
        const F u = divideCode(byteLane<V, 1>(words) - chromaZero, kBy224);
        const F y = divideCode(byteLane<V, 2>(words) - 16.0f, kBy219);
        const F a = divideCode(byteLane<V, 3>(words), kBy255);
        V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * i), v, u, y, a);
    }
    finishWithScalar(kConverterFormat_vuya, kConverterFormatVUya, source + 4 * n, destination + 16 * n, width - n);
}

template <class V>
void workingToLumaChroma8(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    const F maxCode = 255.0f;
    const F chromaZero = 128.0f;
    const F chromaScale = 224.0f;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, y, a;
        V::loadPixelsInLaneOrder(reinterpret_cast<const float*>(source + 16 * i), v, u, y, a);
        V::bytesOfPixelsInLaneOrder(roundToByteCodeBeforeSaturation<V>(v * chromaScale + chromaZero),
                                    roundToByteCodeBeforeSaturation<V>(u * chromaScale + chromaZero),
                                    roundToByteCodeBeforeSaturation<V>(y * 219.0f + 16.0f),
                                    roundToByteCodeBeforeSaturation<V>(a * maxCode))
            .store(destination + 4 * i);
    }
    finishWithScalar(kConverterFormatVUya, kConverterFormat_vuya, source + 16 * n, destination + 4 * n, width - n);
}

// "Vuya": 16-bit video-range luma and chroma in the working order. A pixel's samples move
// between memory and the lanes as two little-endian 32-bit words, V and U, then Y and A (x86
// holds its 16-bit samples so); the arithmetic is the scalar conversion's (sample_coding.h),
// operation by operation.

// The words (V, U) and (Y, A) of kLanes pixels at p, pixel i in lane laneOfPixel(i), and back.
template <class V>
inline void loadSampleWords(const unsigned char* p, typename V::I& vu, typename V::I& ya) {
    std::uint32_t words[2][V::kLanes];
    for (int i = 0; i < V::kLanes; ++i) {
        std::memcpy(&words[0][V::laneOfPixel(i)], p + 8 * i, 4);
        std::memcpy(&words[1][V::laneOfPixel(i)], p + 8 * i + 4, 4);
    }
    vu = V::I::load(words[0]);
    ya = V::I::load(words[1]);
}

template <class V>
inline void storeSampleWords(unsigned char* p, typename V::I vu, typename V::I ya) {
    std::uint32_t words[2][V::kLanes];
    vu.store(words[0]);
    ya.store(words[1]);
    for (int i = 0; i < V::kLanes; ++i) {
        std::memcpy(p + 8 * i, &words[0][V::laneOfPixel(i)], 4);
        std::memcpy(p + 8 * i + 4, &words[1][V::laneOfPixel(i)], 4);
    }
}

template <class V>
void lumaChroma16ToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    using I = typename V::I;
    const I low = 0xFFFF;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        I vu, ya;
        loadSampleWords<V>(source + 8 * i, vu, ya);
        V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * i),
                                  (F(vu & low) - Depth16::kChromaZero) / Depth16::kChromaScale,
                                  (F(vu >> 16) - Depth16::kChromaZero) / Depth16::kChromaScale,
                                  (F(ya & low) - Depth16::kLumaBlack) / Depth16::kLumaScale,
                                  F(ya >> 16) / Depth16::kMaxCode);
    }
    finishWithScalar(kConverterFormat_Vuya, kConverterFormatVUya, source + 8 * n, destination + 16 * n, width - n);
}

// roundToCode(x, 65535) of sample_coding.h in its own steps: the clamp, the truncation and the
// exact fraction, so the same code for every float x in any rounding mode.
template <class V>
inline typename V::I roundToWordCode(typename V::F x) {
    using F = typename V::F;
    const F clamped = min(max(x, F(0.0f)), F(Depth16::kMaxCode));
    const typename V::I whole = truncateToInt32(clamped);
    return whole - minusOneWhere(clamped - F(whole) >= F(0.5f));
}

template <class V>
void workingToLumaChroma16(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    using I = typename V::I;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, y, a;
        V::loadPixelsInLaneOrder(reinterpret_cast<const float*>(source + 16 * i), v, u, y, a);
        const I vu = roundToWordCode<V>(v * Depth16::kChromaScale + Depth16::kChromaZero) |
                     roundToWordCode<V>(u * Depth16::kChromaScale + Depth16::kChromaZero) << 16;
        const I ya = roundToWordCode<V>(y * Depth16::kLumaScale + Depth16::kLumaBlack) |
                     roundToWordCode<V>(a * Depth16::kMaxCode) << 16;
        storeSampleWords<V>(destination + 8 * i, vu, ya);
    }
    finishWithScalar(kConverterFormatVUya, kConverterFormat_Vuya, source + 16 * n, destination + 8 * n, width - n);
}

// "BGra" and "ARgb": the matrix in double precision, each channel rounded once to single;
// alpha moves as a bit pattern. Both rows hold four floats per pixel and the pixels do not
// mix, so they travel in the lanes' own order.
template <class V, int kR, int kG, int kB>
inline bt601::LumaChroma<typename V::F> floatRgbBlockToLumaChroma(const typename V::F (&c)[4]) {
    using D = typename V::D;
    bt601::LumaChroma<D> lc[2];
    for (int half = 0; half < 2; ++half) {
        const D r = half == 0 ? V::lowToDouble(c[kR]) : V::highToDouble(c[kR]);
        const D g = half == 0 ? V::lowToDouble(c[kG]) : V::highToDouble(c[kG]);
        const D b = half == 0 ? V::lowToDouble(c[kB]) : V::highToDouble(c[kB]);
        lc[half] = bt601::fromRgb(r, g, b);
    }
    return {V::fromDoubles(lc[0].v, lc[1].v), V::fromDoubles(lc[0].u, lc[1].u), V::fromDoubles(lc[0].y, lc[1].y)};
}

// With eight lanes two blocks go per step, as in rgb8ToWorking: a block's chain of
// transposes, conversions to double and back and matrix is too long for the scheduler to
// find other work beside it (in 32-bit code, 1.32 against 1.08 ns per pixel on rows in the
// caches). With four lanes one block per step is the faster (1.96 against 2.02).
template <class V, std::uint32_t kFormat, int kR, int kG, int kB, int kA>
void floatRgbToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    constexpr int kBlocks = V::kLanes >= 8 ? 2 : 1;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    std::int32_t i = 0;
    for (; i + kBlocks * V::kLanes <= n; i += kBlocks * V::kLanes) {
        F c[kBlocks][4];
        bt601::LumaChroma<F> lc[kBlocks];
        for (int k = 0; k < kBlocks; ++k) {
            const std::int32_t at = i + k * V::kLanes;
            pixels::prefetchBlockAhead<V>(source + 16 * at);
            V::loadPixelsInLaneOrder(reinterpret_cast<const float*>(source + 16 * at), c[k][0], c[k][1], c[k][2],
                                     c[k][3]);
        }
        for (int k = 0; k < kBlocks; ++k) {
            lc[k] = floatRgbBlockToLumaChroma<V, kR, kG, kB>(c[k]);
        }
        for (int k = 0; k < kBlocks; ++k) {
            V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * (i + k * V::kLanes)), lc[k].v,
                                      lc[k].u, lc[k].y, c[k][kA]);
        }
    }
    for (; i < n; i += V::kLanes) {
        pixels::prefetchBlockAhead<V>(source + 16 * i);
        F c[4];
        V::loadPixelsInLaneOrder(reinterpret_cast<const float*>(source + 16 * i), c[0], c[1], c[2], c[3]);
        const bt601::LumaChroma<F> lc = floatRgbBlockToLumaChroma<V, kR, kG, kB>(c);
        V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * i), lc.v, lc.u, lc.y, c[kA]);
    }
    finishWithScalar(kFormat, kConverterFormatVUya, source + 16 * n, destination + 16 * n, width - n);
}

template <class V, std::uint32_t kFormat, int kR, int kG, int kB, int kA>
void workingToFloatRgb(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using F = typename V::F;
    using D = typename V::D;
    const std::int32_t n = pixels::pixelsInWholeBlocks<V>(width);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, y, a;
        V::loadPixelsInLaneOrder(reinterpret_cast<const float*>(source + 16 * i), v, u, y, a);
        bt601::Rgb<D> rgb[2];
        for (int half = 0; half < 2; ++half) {
            const D vd = half == 0 ? V::lowToDouble(v) : V::highToDouble(v);
            const D ud = half == 0 ? V::lowToDouble(u) : V::highToDouble(u);
            const D yd = half == 0 ? V::lowToDouble(y) : V::highToDouble(y);
            rgb[half] = bt601::toRgb(vd, ud, yd);
        }
        F c[4];
        c[kR] = V::fromDoubles(rgb[0].r, rgb[1].r);
        c[kG] = V::fromDoubles(rgb[0].g, rgb[1].g);
        c[kB] = V::fromDoubles(rgb[0].b, rgb[1].b);
        c[kA] = a;
        V::storePixelsInLaneOrder(reinterpret_cast<float*>(destination + 16 * i), c[0], c[1], c[2], c[3]);
    }
    finishWithScalar(kConverterFormatVUya, kFormat, source + 16 * n, destination + 16 * n, width - n);
}

// The vector conversion of a pair, or null where the scalar one serves (the 16-bit formats
// and the copy of working rows).
template <class V>
RowConversion vectorRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat) {
    if (destinationFormat == kConverterFormatVUya) {
        switch (sourceFormat) {
            case kConverterFormat_vuya: return &lumaChroma8ToWorking<V>;
            case kConverterFormat_Vuya: return &lumaChroma16ToWorking<V>;
            case kConverterFormat_bgra: return &rgb8ToWorking<V, kConverterFormat_bgra, 2, 1, 0, 3>;
            case kConverterFormat_argb: return &rgb8ToWorking<V, kConverterFormat_argb, 1, 2, 3, 0>;
            case kConverterFormat_BGra: return &floatRgbToWorking<V, kConverterFormat_BGra, 2, 1, 0, 3>;
            case kConverterFormat_ARgb: return &floatRgbToWorking<V, kConverterFormat_ARgb, 1, 2, 3, 0>;
            default: return nullptr;
        }
    }
    if (sourceFormat == kConverterFormatVUya) {
        switch (destinationFormat) {
            case kConverterFormat_vuya: return &workingToLumaChroma8<V>;
            case kConverterFormat_Vuya: return &workingToLumaChroma16<V>;
            case kConverterFormat_bgra: return &workingToRgb8<V, kConverterFormat_bgra, 2, 1, 0, 3>;
            case kConverterFormat_argb: return &workingToRgb8<V, kConverterFormat_argb, 1, 2, 3, 0>;
            case kConverterFormat_BGra: return &workingToFloatRgb<V, kConverterFormat_BGra, 2, 1, 0, 3>;
            case kConverterFormat_ARgb: return &workingToFloatRgb<V, kConverterFormat_ARgb, 1, 2, 3, 0>;
            default: return nullptr;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace ovfx::conversion
