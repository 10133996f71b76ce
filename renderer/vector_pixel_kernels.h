// The row kernels of the pixel processor written once over a set of lanes (Sse2Lanes,
// Avx2Lanes): the same operations as the scalar kernels, in the same order, on several
// pixels at a time. Each branch of the scalar code becomes a comparison mask, and masks are
// applied in the order of the scalar tests, so the first test that holds decides. A row's
// tail narrower than the lanes goes to the scalar kernel, which gives the same bits. No lane
// depends on another, so pixels are loaded and stored in the lanes' own order
// (loadPixelsInLaneOrder); only the dither draws follow the pixel order.
//
// Included only by the per-instruction-set translation units, after their lanes header;
// everything here has internal linkage. The code calls no inline function of a shared
// header (color_math.h is read for its types only), so nothing compiled here is emitted
// as a shared copy that the linker could pick for the scalar path.
#pragma once

#include <cstdint>

#include "pixels/row_blocks.h"
#include "renderer/pixel_processor.h"
#include "renderer/row_kernels.h"

namespace OvFilter {
namespace {

// Rounds each lane to the nearest integer, ties to even, exactly like nearestEven: by
// truncation and an exact fraction, so the MXCSR rounding mode plays no part. Lanes of
// magnitude 2^23 and above, NaN and infinities come back unchanged; the sign of zero is
// the input's.
template <class V>
inline typename V::F nearestEvenLanes(typename V::F x) {
    using F = typename V::F;
    const F signBit = V::set1(-0.0f);
    const F one = V::set1(1.0f);
    const F half = V::set1(0.5f);
    const F small = V::lt(V::andNot(signBit, x), V::set1(8388608.0f));
    const typename V::I truncated = V::truncate(x);
    const F whole = V::toFloat(truncated);
    const F fraction = V::sub(x, whole);
    const F odd = V::fromBits(V::eqi(V::andi(truncated, V::set1i(1)), V::set1i(1)));
    const F up = V::bitOr(V::gt(fraction, half), V::bitAnd(V::eq(fraction, half), odd));
    const F minusHalf = V::set1(-0.5f);
    const F down = V::bitOr(V::lt(fraction, minusHalf), V::bitAnd(V::eq(fraction, minusHalf), odd));
    // whole is an integer from a conversion, never -0, and whole +- 0 or 1 is exact.
    const F rounded = V::sub(V::add(whole, V::bitAnd(up, one)), V::bitAnd(down, one));
    const F signed_ = V::bitOr(V::andNot(signBit, rounded), V::bitAnd(signBit, x));
    return V::select(small, signed_, x);
}

template <class V>
inline typename V::F fastPowLanes(typename V::F x, typename V::F e) {
    using F = typename V::F;
    const F logBiased = V::sub(V::mul(V::toFloat(V::bitsOf(x)), V::set1(1.1920928955078125e-7f)), V::set1(127.0f));
    const F f = V::sub(logBiased, nearestEvenLanes<V>(logBiased));
    const F log2x = V::add(V::mul(V::sub(f, V::mul(f, f)), V::set1(kFastLogCorrection)), logBiased);
    const F p = V::mul(log2x, e);
    const F g = V::sub(p, nearestEvenLanes<V>(p));
    const F q = V::mul(V::add(V::sub(V::set1(127.0f), V::mul(V::sub(g, V::mul(g, g)), V::set1(kFastExpCorrection))), p),
                       V::set1(8388608.0f));
    return V::fromBits(V::truncate(q));
}

// A division by a per-frame constant. When the constant is a power of two whose reciprocal
// is a normal float, multiplying by the reciprocal gives the same exact result and so the
// same rounding, flushing and NaN as the division.
template <class V, bool kByReciprocal>
inline typename V::F divideBy(typename V::F x, typename V::F divisorOrReciprocal) {
    if constexpr (kByReciprocal) {
        return V::mul(x, divisorOrReciprocal);
    } else {
        return V::div(x, divisorOrReciprocal);
    }
}

template <bool kByReciprocal>
inline float divisorLane(float divisor) {
    if constexpr (kByReciprocal) {
        return 1.0f / divisor;
    } else {
        return divisor;
    }
}

template <class V>
struct LevelsLanes {
    typename V::F blackIn;
    typename V::F widthIn;  // or its reciprocal
    typename V::F exponent;
    typename V::F blackOut;
    typename V::F widthOut;
    bool power;
};

template <class V, bool kByReciprocal>
inline LevelsLanes<V> levelsLanes(const PreparedLevels& p) {
    return LevelsLanes<V>{V::set1(p.blackIn), V::set1(divisorLane<kByReciprocal>(p.widthIn)), V::set1(p.exponent),
                          V::set1(p.blackOut), V::set1(p.widthOut), !p.exponentIsOne};
}

// applyLevels: x below 0 (not -0, not NaN) becomes +0; the power is taken only for x != 0.
template <class V, bool kByReciprocal>
inline typename V::F levelsOf(const LevelsLanes<V>& l, typename V::F y) {
    using F = typename V::F;
    F x = divideBy<V, kByReciprocal>(V::sub(y, l.blackIn), l.widthIn);
    x = V::andNot(V::lt(x, V::zero()), x);
    if (l.power) {
        x = V::select(V::neq(x, V::zero()), fastPowLanes<V>(x, l.exponent), x);
    }
    return V::add(V::mul(x, l.widthOut), l.blackOut);
}

template <class V>
struct BreakpointLanes {
    typename V::F shadowsThreshold;
    typename V::F shadowsUpperLimit;
    typename V::F highlightsLowerLimit;
    typename V::F highlightsThreshold;
    typename V::F shadowsWidth;     // shadowsUpperLimit - shadowsThreshold
    typename V::F highlightsWidth;  // highlightsThreshold - highlightsLowerLimit
    bool shadowsHardEdge;
    bool highlightsHardEdge;
};

template <class V>
inline BreakpointLanes<V> breakpointLanes(const TonalBreakpoints& b) {
    return BreakpointLanes<V>{V::set1(b.shadowsThreshold),
                              V::set1(b.shadowsUpperLimit),
                              V::set1(b.highlightsLowerLimit),
                              V::set1(b.highlightsThreshold),
                              V::set1(b.shadowsUpperLimit - b.shadowsThreshold),
                              V::set1(b.highlightsThreshold - b.highlightsLowerLimit),
                              b.shadowsHardEdge,
                              b.highlightsHardEdge};
}

// Which test of tonalBlend decides each lane, for one luma position y; shared by the three
// blends of a pixel.
template <class V>
struct BlendChoice {
    typename V::F shadows;     // tests 1 and 2
    typename V::F highlights;  // tests 3 and 4, where 1 and 2 fail
    typename V::F shadowsRamp;     // test 6, where 5 fails
    typename V::F highlightsRamp;  // test 7, where 5 and 6 fail
    typename V::F t;               // the ramp position of test 6 or 7
    bool ramps;
};

// The lanes that tests 1 and 2 of tonalBlend give the shadows value, those that tests 3 and
// 4 give the highlights value and those that test 5 gives the midtones value, each without
// the lanes of the tests before it. A lane in none of them lies on a ramp, or takes the
// midtones value at the end (a limit itself, or NaN).
template <class V>
struct RangeLanes {
    typename V::F shadows;
    typename V::F highlights;
    typename V::F midtones;
};

template <class V>
inline RangeLanes<V> rangeLanes(const BreakpointLanes<V>& b, typename V::F y) {
    using F = typename V::F;
    F shadows = V::le(y, b.shadowsThreshold);
    if (b.shadowsHardEdge) {
        shadows = V::bitOr(shadows, V::le(y, b.shadowsUpperLimit));
    }
    F highlights = V::ge(y, b.highlightsThreshold);
    if (b.highlightsHardEdge) {
        highlights = V::bitOr(highlights, V::ge(y, b.highlightsLowerLimit));
    }
    highlights = V::andNot(shadows, highlights);
    const F midtones = V::andNot(V::bitOr(shadows, highlights),
                                 V::bitAnd(V::lt(b.shadowsUpperLimit, y), V::lt(y, b.highlightsLowerLimit)));
    return RangeLanes<V>{shadows, highlights, midtones};
}

template <class V>
inline BlendChoice<V> blendChoice(const BreakpointLanes<V>& b, typename V::F y, const RangeLanes<V>& ranges) {
    using F = typename V::F;
    BlendChoice<V> c;
    c.shadows = ranges.shadows;
    c.highlights = ranges.highlights;
    const F decided = V::bitOr(V::bitOr(ranges.shadows, ranges.highlights), ranges.midtones);
    c.shadowsRamp = V::andNot(decided, V::bitAnd(V::lt(b.shadowsThreshold, y), V::lt(y, b.shadowsUpperLimit)));
    c.highlightsRamp = V::andNot(V::bitOr(decided, c.shadowsRamp), V::gt(y, b.highlightsLowerLimit));
    c.ramps = V::any(V::bitOr(c.shadowsRamp, c.highlightsRamp));
    if (c.ramps) {
        const F numerator = V::select(c.shadowsRamp, V::sub(y, b.shadowsThreshold), V::sub(y, b.highlightsLowerLimit));
        const F denominator = V::select(c.shadowsRamp, b.shadowsWidth, b.highlightsWidth);
        c.t = V::div(numerator, denominator);
    } else {
        c.t = V::zero();
    }
    return c;
}

template <class V>
inline typename V::F blend(const BlendChoice<V>& c, typename V::F s, typename V::F m, typename V::F h) {
    using F = typename V::F;
    F r = m;
    if (c.ramps) {
        r = V::select(c.shadowsRamp, V::add(V::mul(V::sub(m, s), c.t), s), r);
        r = V::select(c.highlightsRamp, V::add(m, V::mul(V::sub(h, m), c.t)), r);
    }
    r = V::select(c.highlights, h, r);
    return V::select(c.shadows, s, r);
}

template <class V>
struct ChromaLanes {
    typename V::F cosAngle;
    typename V::F sinAngle;
    typename V::F targetU;
    typename V::F targetV;
    typename V::F strength;
    typename V::F saturation;
    bool rotates;
};

template <class V>
inline ChromaLanes<V> chromaLanes(const RangeChroma& r) {
    return ChromaLanes<V>{V::set1(r.rotation.cosAngle), V::set1(r.rotation.sinAngle), V::set1(r.balance.targetU),
                          V::set1(r.balance.targetV),   V::set1(r.balance.strength),  V::set1(r.saturation),
                          r.rotates};
}

template <class V>
inline void correctChromaLanes(const ChromaLanes<V>& r, typename V::F v, typename V::F u, typename V::F& vOut,
                               typename V::F& uOut) {
    using F = typename V::F;
    F v1 = v;
    F u1 = u;
    if (r.rotates) {
        v1 = V::add(V::mul(r.cosAngle, v), V::mul(r.sinAngle, u));
        u1 = V::sub(V::mul(r.cosAngle, u), V::mul(r.sinAngle, v));
    }
    const F u2 = V::add(u1, V::mul(V::sub(r.targetU, u1), r.strength));
    const F v2 = V::add(v1, V::mul(V::sub(r.targetV, v1), r.strength));
    vOut = V::mul(v2, r.saturation);
    uOut = V::mul(u2, r.saturation);
}

template <class V>
inline typename V::F mixLanes(typename V::F master, typename V::F blended) {
    return V::add(master, V::mul(V::sub(blended, master), V::set1(0.5f)));
}

// histogramBin of each lane: Y x 255, NaN and values up to 0 to bin 0, 255 and above to
// bin 255, otherwise rounded to nearest with ties to even by the conversion itself, which
// rounds in that mode within processPixels (RoundToNearestScope).
template <class V>
inline typename V::I histogramBins(typename V::F y) {
    return V::roundToInt(V::min(V::max(V::mul(y, V::set1(255.0f)), V::zero()), V::set1(255.0f)));
}

// The luma counts of one row. Taking the bins out of a vector one lane at a time costs more
// than storing the vector and reading them back, so each block's bins wait in a small
// buffer until the next block. Neighbouring pixels mostly share a bin, and increments of
// one counter wait for each other; so on long rows each lane counts into a copy of its own,
// and the copies are added to the frame's counts when the row is done. Every copy has one
// more bin, which takes the placeholder that the buffer holds before the first block.
// Unsigned additions wrap as the scalar increments do, and their order plays no part.
template <class V>
class LumaCounts {
public:
    static constexpr std::int32_t kSpreadFrom = 1024;  // pixels; shorter rows use one copy
    static constexpr int kPlaceholderBin = kHistogramBins;
    static constexpr int kCopyBins = kHistogramBins + 1;  // with the placeholder's

    LumaCounts(std::uint32_t* counts, std::int32_t pixels)
        : counts_(counts), copyMask_(pixels >= kSpreadFrom ? V::kLanes - 1 : 0) {
        const typename V::I zero = V::set1i(0);
        const int words = (copyMask_ + 1) * kCopyBins;
        int i = 0;
        for (; i + V::kLanes <= words; i += V::kLanes) {
            V::storei(copies_ + i, zero);
        }
        for (; i < words; ++i) {
            copies_[i] = 0;
        }
        for (int lane = 0; lane < V::kLanes; ++lane) {
            pending_[lane] = kPlaceholderBin;
        }
    }
    LumaCounts(const LumaCounts&) = delete;
    LumaCounts& operator=(const LumaCounts&) = delete;

    ~LumaCounts() {
        countPending();
        for (int bin = 0; bin < kHistogramBins; bin += V::kLanes) {
            typename V::I sum = V::loadi(counts_ + bin);
            for (int copy = 0; copy <= copyMask_; ++copy) {
                sum = V::addi(sum, V::loadi(copies_ + copy * kCopyBins + bin));
            }
            V::storei(counts_ + bin, sum);
        }
    }

    // The previous block's bins are counted here, while this block's wait in the buffer:
    // the increments run beside the vector work of the next block instead of waiting for
    // a store that has just been made.
    void add(typename V::F y) {
        countPending();
        V::storei(pending_, histogramBins<V>(y));
    }

private:
    void countPending() {
        for (int lane = 0; lane < V::kLanes; ++lane) {
            ++copies_[(lane & copyMask_) * kCopyBins + pending_[lane]];
        }
    }

    std::uint32_t* counts_;
    int copyMask_;  // lane & copyMask_ is the copy that counts the lane
    std::int32_t pending_[V::kLanes];  // bins 0..255, or the placeholder before the first block
    std::uint32_t copies_[V::kLanes * kCopyBins];
};

template <class V, bool kByReciprocal>
void tonalPreviewRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                     std::uint32_t* counts) {
    using F = typename V::F;
    const BreakpointLanes<V> b = breakpointLanes<V>(f.breakpoints);
    const F fullScale = V::set1(f.fullScale);
    const F scale = V::set1(divisorLane<kByReciprocal>(f.fullScale));
    const F midGrey = V::set1(f.midGrey);
    const F upperSpan = V::set1(f.fullScale - f.midGrey);
    const F neutralV = V::set1(f.neutralV);
    const F neutralU = V::set1(f.neutralU);
    const std::int32_t n = ovfx::pixels::pixelsInWholeBlocks<V>(count);
    LumaCounts<V> lumaCounts(counts, n);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, luma, alpha;
        V::loadPixelsInLaneOrder(src + 4 * i, v, u, luma, alpha);
        lumaCounts.add(luma);
        const F y = divideBy<V, kByReciprocal>(luma, scale);
        const F black = V::le(y, b.shadowsThreshold);
        const F white = V::ge(y, b.highlightsThreshold);
        const F mid = V::bitAnd(V::lt(b.shadowsUpperLimit, y), V::lt(y, b.highlightsLowerLimit));
        const F lowRamp = V::andNot(mid, V::bitAnd(V::lt(b.shadowsThreshold, y), V::lt(y, b.shadowsUpperLimit)));
        const F highRamp = V::andNot(V::bitOr(mid, lowRamp), V::gt(y, b.highlightsLowerLimit));
        F out = midGrey;
        if (V::any(V::bitOr(lowRamp, highRamp))) {
            const F numerator = V::select(lowRamp, V::mul(midGrey, V::sub(y, b.shadowsThreshold)),
                                          V::mul(upperSpan, V::sub(y, b.highlightsLowerLimit)));
            const F q = V::div(numerator, V::select(lowRamp, b.shadowsWidth, b.highlightsWidth));
            out = V::select(lowRamp, q, out);
            out = V::select(highRamp, V::add(midGrey, q), out);
        }
        out = V::select(white, fullScale, out);
        out = V::andNot(black, out);
        V::storePixelsInLaneOrder(dst + 4 * i, neutralV, neutralU, out, alpha);
    }
    scalarRowKernel(PixelMode::TonalPreview)(f, src + 4 * n, dst + 4 * n, count - n, counts);
}

template <class V, PixelMode kMode, bool kByReciprocal>
void impactPreviewRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                      std::uint32_t* counts) {
    using F = typename V::F;
    const F scale = V::set1(divisorLane<kByReciprocal>(f.fullScale));
    const F low = V::set1(f.impactMarkLow);
    const F high = V::set1(f.impactMarkHigh);
    const F one = V::set1(1.0f);
    const F neutralV = V::set1(f.neutralV);
    const F neutralU = V::set1(f.neutralU);
    const std::int32_t n = ovfx::pixels::pixelsInWholeBlocks<V>(count);
    LumaCounts<V> lumaCounts(counts, n);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, luma, alpha;
        V::loadPixelsInLaneOrder(src + 4 * i, v, u, luma, alpha);
        lumaCounts.add(luma);
        const F y = divideBy<V, kByReciprocal>(luma, scale);
        F inside;
        if constexpr (kMode == PixelMode::ImpactHighlights) {
            inside = V::ge(y, high);
        } else if constexpr (kMode == PixelMode::ImpactMidtones) {
            inside = V::bitAnd(V::lt(low, y), V::lt(y, high));
        } else {
            inside = V::le(y, low);
        }
        V::storePixelsInLaneOrder(dst + 4 * i, neutralV, neutralU, V::bitAnd(inside, one), alpha);
    }
    scalarRowKernel(kMode)(f, src + 4 * n, dst + 4 * n, count - n, counts);
}

// kSharedLevels: the four ranges' prepared levels are identical, so one levels transfer
// serves all four.
template <class V, bool kDither, bool kByReciprocal, bool kSharedLevels>
void correctionRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                   std::uint32_t* counts) {
    using F = typename V::F;
    const BreakpointLanes<V> b = breakpointLanes<V>(f.breakpoints);
    const F scale = V::set1(divisorLane<kByReciprocal>(f.fullScale));
    LevelsLanes<V> levels[kTonalRangeCount];
    ChromaLanes<V> chroma[kTonalRangeCount];
    for (int r = 0; r < kTonalRangeCount; ++r) {
        levels[r] = levelsLanes<V, kByReciprocal>(f.levels[r]);
        chroma[r] = chromaLanes<V>(f.chroma[r]);
    }
    const std::int32_t n = ovfx::pixels::pixelsInWholeBlocks<V>(count);
    LumaCounts<V> lumaCounts(counts, n);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        ovfx::pixels::prefetchBlockAhead<V>(src + 4 * i);
        F v, u, luma, alpha;
        V::loadPixelsInLaneOrder(src + 4 * i, v, u, luma, alpha);
        lumaCounts.add(luma);
        if constexpr (kDither) {
            // One draw per pixel, in pixel order, as the scalar kernel makes them.
            float noise[V::kLanes];
            for (int j = 0; j < V::kLanes; ++j) {
                noise[V::laneOfPixel(j)] = signedNoise();
            }
            luma = V::add(luma, V::mul(V::load(noise), V::set1(kDitherAmplitude)));
        }
        const F y = divideBy<V, kByReciprocal>(luma, scale);

        // Most blocks of a picture lie in one range: there the blend is that range's value
        // and nothing else needs to be computed.
        const RangeLanes<V> ranges = rangeLanes<V>(b, y);
        int uniform = -1;
        if (V::all(ranges.midtones)) {
            uniform = Midtones;
        } else if (V::all(ranges.shadows)) {
            uniform = Shadows;
        } else if (V::all(ranges.highlights)) {
            uniform = Highlights;
        }
        if (uniform >= 0) {
            const F lumaMaster = levelsOf<V, kByReciprocal>(levels[Master], luma);
            const F lumaRange = kSharedLevels ? lumaMaster : levelsOf<V, kByReciprocal>(levels[uniform], luma);
            F vM, uM, vR, uR;
            correctChromaLanes<V>(chroma[Master], v, u, vM, uM);
            correctChromaLanes<V>(chroma[uniform], v, u, vR, uR);
            V::storePixelsInLaneOrder(dst + 4 * i, mixLanes<V>(vM, vR), mixLanes<V>(uM, uR),
                                      mixLanes<V>(lumaMaster, lumaRange), alpha);
            continue;
        }

        const BlendChoice<V> choice = blendChoice<V>(b, y, ranges);

        // A range whose value no lane of the block takes is not computed; most blocks lie
        // in one or two ranges.
        const F allLanes = V::fromBits(V::set1i(-1));
        const bool needShadows = V::any(V::bitOr(choice.shadows, choice.shadowsRamp));
        const bool needHighlights = V::any(V::bitOr(choice.highlights, choice.highlightsRamp));
        const bool needMidtones = V::any(V::andNot(V::bitOr(choice.shadows, choice.highlights), allLanes));
        const F unused = V::zero();

        F lumaMaster, lumaBlend;
        if constexpr (kSharedLevels) {
            const F l = levelsOf<V, kByReciprocal>(levels[Master], luma);
            lumaMaster = l;
            lumaBlend = blend<V>(choice, l, l, l);
        } else {
            lumaMaster = levelsOf<V, kByReciprocal>(levels[Master], luma);
            lumaBlend = blend<V>(choice, needShadows ? levelsOf<V, kByReciprocal>(levels[Shadows], luma) : unused,
                                 needMidtones ? levelsOf<V, kByReciprocal>(levels[Midtones], luma) : unused,
                                 needHighlights ? levelsOf<V, kByReciprocal>(levels[Highlights], luma) : unused);
        }

        F vM, uM;
        F vS = unused, uS = unused, vMid = unused, uMid = unused, vH = unused, uH = unused;
        correctChromaLanes<V>(chroma[Master], v, u, vM, uM);
        if (needShadows) {
            correctChromaLanes<V>(chroma[Shadows], v, u, vS, uS);
        }
        if (needMidtones) {
            correctChromaLanes<V>(chroma[Midtones], v, u, vMid, uMid);
        }
        if (needHighlights) {
            correctChromaLanes<V>(chroma[Highlights], v, u, vH, uH);
        }
        const F vBlend = blend<V>(choice, vS, vMid, vH);
        const F uBlend = blend<V>(choice, uS, uMid, uH);

        V::storePixelsInLaneOrder(dst + 4 * i, mixLanes<V>(vM, vBlend), mixLanes<V>(uM, uBlend), mixLanes<V>(lumaMaster, lumaBlend),
                       alpha);
    }
    scalarRowKernel(kDither ? PixelMode::DitheredCorrection : PixelMode::Correction)(f, src + 4 * n, dst + 4 * n,
                                                                                     count - n, counts);
}

template <class V, bool kByReciprocal>
RowKernel correctionKernel(bool dither, bool sharedLevels) {
    if (dither) {
        return sharedLevels ? &correctionRow<V, true, kByReciprocal, true> : &correctionRow<V, true, kByReciprocal, false>;
    }
    return sharedLevels ? &correctionRow<V, false, kByReciprocal, true> : &correctionRow<V, false, kByReciprocal, false>;
}

template <class V, bool kByReciprocal>
RowKernel vectorRowKernelOf(PixelMode mode, const KernelVariant& variant) {
    switch (mode) {
        case PixelMode::TonalPreview:
            return &tonalPreviewRow<V, kByReciprocal>;
        case PixelMode::ImpactHighlights:
            return &impactPreviewRow<V, PixelMode::ImpactHighlights, kByReciprocal>;
        case PixelMode::ImpactMidtones:
            return &impactPreviewRow<V, PixelMode::ImpactMidtones, kByReciprocal>;
        case PixelMode::ImpactShadows:
            return &impactPreviewRow<V, PixelMode::ImpactShadows, kByReciprocal>;
        case PixelMode::DitheredCorrection:
            return correctionKernel<V, kByReciprocal>(true, variant.sharedLevels);
        case PixelMode::Correction:
            break;
    }
    return correctionKernel<V, kByReciprocal>(false, variant.sharedLevels);
}

template <class V>
RowKernel vectorRowKernel(PixelMode mode, const KernelVariant& variant) {
    return variant.exactReciprocals ? vectorRowKernelOf<V, true>(mode, variant)
                                    : vectorRowKernelOf<V, false>(mode, variant);
}

}  // namespace
}  // namespace OvFilter
