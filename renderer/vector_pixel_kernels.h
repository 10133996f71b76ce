// The row kernels of the pixel processor written once over a set of lanes (Sse2Lanes,
// Avx2Lanes): the same operations as the scalar kernels, in the same order, on several
// pixels at a time. Each branch of the scalar code becomes a comparison mask, and masks are
// applied in the order of the scalar tests, so the first test that holds decides. A row's
// tail narrower than the lanes goes to the scalar kernel, which gives the same bits. No lane
// depends on another, so pixels are loaded and stored in the lanes' own order
// (loadPixelsInLaneOrder); only the dither draws follow the pixel order.
//
// The lanes are values with the scalar operators (pixels/lane_values.h), so the kernels read
// as the scalar ones, and the formulas of color_math.h that have no branch for the lanes to
// take apart (fastPow, correctedV and correctedU, mixWithMaster) are the scalar templates themselves.
//
// Included only by the per-instruction-set translation units, after their lanes header;
// everything here has internal linkage. The code calls no inline function of a shared
// header other than templates instantiated with its own lanes, which have the lanes'
// internal linkage, so nothing compiled here is emitted as a shared copy that the linker
// could pick for the scalar path.
#pragma once

#include <cstdint>

#include "pixels/row_blocks.h"
#include "renderer/pixel_processor.h"
#include "renderer/row_kernels.h"

namespace OvFilter {
namespace {

// A division by a per-frame constant. When the constant is a power of two whose reciprocal
// is a normal float, multiplying by the reciprocal gives the same exact result and so the
// same rounding, flushing and NaN as the division.
template <bool kByReciprocal, class F>
inline F divideBy(F x, F divisorOrReciprocal) {
    if constexpr (kByReciprocal) {
        return x * divisorOrReciprocal;
    } else {
        return x / divisorOrReciprocal;
    }
}

// The divisor or, where the kernel multiplies, its exact reciprocal from the frame's constants.
template <bool kByReciprocal>
inline float divisorLane(float divisor, float reciprocal) {
    if constexpr (kByReciprocal) {
        return reciprocal;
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
inline LevelsLanes<V> levelsLanes(const PreparedLevels& p, float widthInReciprocal) {
    return LevelsLanes<V>{p.blackIn, divisorLane<kByReciprocal>(p.widthIn, widthInReciprocal), p.exponent,
                          p.blackOut, p.widthOut, !p.exponentIsOne};
}

// applyLevels: x below 0 (not -0, not NaN) becomes +0; the power is taken only for x != 0.
// Not shared with the scalar form: that one skips the power pixel by pixel with a branch
// and always divides, while the lanes take the power of every lane and select, and divide
// by a reciprocal where it is exact; one template for both would make the scalar
// reference take fastPow of every pixel.
template <class V, bool kByReciprocal>
inline typename V::F levelsOf(const LevelsLanes<V>& l, typename V::F y) {
    using F = typename V::F;
    F x = divideBy<kByReciprocal>(y - l.blackIn, l.widthIn);
    x = zeroWhere(x < 0.0f, x);
    if (l.power) {
        x = select(x != 0.0f, fastPow(x, l.exponent), x);
    }
    return x * l.widthOut + l.blackOut;
}

// How the four ranges' levels of a frame relate (KernelVariant::sharedLevels and
// identityLevels): one transfer per range, one for all, or the identity for all.
enum class LevelsForm { PerRange, Shared, Identity };

// The mixed luma of a correction whose four ranges have identity levels and whose ramp
// positions are bounded (KernelVariant::identityLevels). The transfer x * 1 + +0 of
// (y - +0) * 1 clipped at 0 is the clipped luma plus +0: -0 becomes +0 and a signalling NaN
// is quieted. The blend of that value l with itself is l on every ramp, where
// (l - l) * t + l or l + (l - l) * t with t in 0..1 is l for finite l, and so is the mix
// l + (l - l) * 0.5; for +infinity each l - l is the default NaN, which every later step
// carries, and a NaN carries its own payload through all of them. l + (l - l) gives the
// same in every case, taken straight from the clipped luma, whose own l - l is +0 for -0
// and quiets a signalling NaN as the + 0 did.
template <class V>
inline typename V::F identityLevelsMixed(typename V::F luma) {
    const typename V::F clipped = zeroWhere(luma < 0.0f, luma);
    return clipped + (clipped - clipped);
}

// TonalBreakpoints and BlockBreakpoints in lanes.
template <class V>
struct BreakpointLanes {
    typename V::F shadowsThreshold;
    typename V::F shadowsUpperLimit;
    typename V::F highlightsLowerLimit;
    typename V::F highlightsThreshold;
    typename V::F shadowsWidth;
    typename V::F highlightsWidth;
    typename V::F midtonesOnlyAbove;
    typename V::F midtonesOnlyBelow;
    typename V::F shadowsUpTo;
    typename V::F highlightsFrom;
};

template <class V>
inline BreakpointLanes<V> breakpointLanes(const PreparedFrame& f) {
    const TonalBreakpoints& b = f.breakpoints;
    const BlockBreakpoints& block = f.blockBreakpoints;
    return BreakpointLanes<V>{b.shadowsThreshold,        b.shadowsUpperLimit,     b.highlightsLowerLimit,
                              b.highlightsThreshold,     block.shadowsWidth,      block.highlightsWidth,
                              block.midtonesOnlyAbove,   block.midtonesOnlyBelow, block.shadowsUpTo,
                              block.highlightsFrom};
}

// tonalBlend taken apart: the scalar form returns at the first test that holds, one pixel
// at a time, while the lanes decide the tests once per block, for the three blends of a
// pixel, and compute a ramp only where a lane lies on one. A template for both would turn
// the scalar reference's early returns into selects.
//
// Which test of tonalBlend decides each lane, for one luma position y.
template <class V>
struct BlendChoice {
    typename V::M shadows;         // tests 1 and 2
    typename V::M highlights;      // tests 3 and 4, where 1 and 2 fail
    typename V::M shadowsRamp;     // test 6, where 5 fails
    typename V::M highlightsRamp;  // test 7, where 5 and 6 fail
    typename V::F t;               // the ramp position of test 6 or 7
};

// The lanes that tests 1 and 2 of tonalBlend give the shadows value, those that tests 3 and
// 4 give the highlights value and those that test 5 gives the midtones value, each without
// the lanes of the tests before it. A lane in none of them lies on a ramp, or takes the
// midtones value at the end (a limit itself, or NaN).
template <class V>
struct RangeLanes {
    typename V::M shadows;
    typename V::M highlights;
    typename V::M midtones;
};

// The lanes strictly between the two limits: test 5 of tonalBlend without the tests before it.
template <class V>
inline typename V::M betweenLimits(const BreakpointLanes<V>& b, typename V::F y) {
    return (b.shadowsUpperLimit < y) & (y < b.highlightsLowerLimit);
}

template <class V>
inline typename V::M shadowLanes(const BreakpointLanes<V>& b, typename V::F y) {
    return y <= b.shadowsUpTo;
}

// Tests 3 and 4, where tests 1 and 2 (`shadows`) fail.
template <class V>
inline typename V::M highlightLanes(const BreakpointLanes<V>& b, typename V::F y, typename V::M shadows) {
    return ~shadows & (y >= b.highlightsFrom);
}

template <class V>
inline RangeLanes<V> rangeLanes(typename V::M shadows, typename V::M highlights, typename V::M between) {
    return RangeLanes<V>{shadows, highlights, ~(shadows | highlights) & between};
}

template <class V>
inline BlendChoice<V> blendChoice(const BreakpointLanes<V>& b, typename V::F y, const RangeLanes<V>& ranges) {
    using F = typename V::F;
    using M = typename V::M;
    BlendChoice<V> c;
    c.shadows = ranges.shadows;
    c.highlights = ranges.highlights;
    const M decided = (ranges.shadows | ranges.highlights) | ranges.midtones;
    c.shadowsRamp = ~decided & ((b.shadowsThreshold < y) & (y < b.shadowsUpperLimit));
    c.highlightsRamp = ~(decided | c.shadowsRamp) & (y > b.highlightsLowerLimit);
    // Computed whether or not a lane of the block lies on a ramp: on grain or noise across a
    // tonal boundary about every other block has one, and a branch on it would be mispredicted
    // as often, at a cost above that of the division and the ramps' arithmetic. The lanes
    // off the ramps are not selected.
    const F numerator = select(c.shadowsRamp, y - b.shadowsThreshold, y - b.highlightsLowerLimit);
    const F denominator = select(c.shadowsRamp, b.shadowsWidth, b.highlightsWidth);
    c.t = numerator / denominator;
    return c;
}

template <class V>
inline typename V::F blend(const BlendChoice<V>& c, typename V::F s, typename V::F m, typename V::F h) {
    using F = typename V::F;
    F r = m;
    r = select(c.shadowsRamp, (m - s) * c.t + s, r);
    r = select(c.highlightsRamp, m + (h - m) * c.t, r);
    r = select(c.highlights, h, r);
    return select(c.shadows, s, r);
}

// One range's RangeChroma in lanes, with its members, for correctedV and correctedU. Whether
// the range rotates is part of the type (KernelVariant::onlyRangesRotate): the master never
// does, the other ranges always do.
template <class V, bool kRotates>
struct ChromaLanes {
    static constexpr bool rotates = kRotates;
    struct {
        typename V::F cosAngle;
        typename V::F sinAngle;
    } rotation;
    struct {
        typename V::F targetU;
        typename V::F targetV;
        typename V::F strength;
    } balance;
    typename V::F saturation;
};

template <class V, bool kRotates>
inline ChromaLanes<V, kRotates> chromaLanes(const RangeChroma& r) {
    return ChromaLanes<V, kRotates>{{r.rotation.cosAngle, r.rotation.sinAngle},
                                    {r.balance.targetU, r.balance.targetV, r.balance.strength},
                                    r.saturation};
}

// The chroma lanes of a frame: the master's, and those of the ranges that rotate, indexed
// by TonalRange.
template <class V>
struct FrameChromaLanes {
    ChromaLanes<V, false> master;
    ChromaLanes<V, true> ranges[kTonalRangeCount - 1];

    const ChromaLanes<V, true>& operator[](int range) const { return ranges[range - 1]; }
};

// histogramBin of each lane: Y x 255, NaN and values up to 0 to bin 0, 255 and above to
// bin 255, otherwise rounded to nearest with ties to even by the conversion itself, which
// rounds in that mode within processPixels (RoundToNearestScope). The scalar form tests
// and rounds by nearestEven instead, so that it holds under any rounding mode.
template <class V>
inline typename V::I histogramBins(typename V::F y) {
    return roundToInt32(min(max(y * 255.0f, 0.0f), 255.0f));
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
        const typename V::I zero = 0;
        const int words = (copyMask_ + 1) * kCopyBins;
        int i = 0;
        for (; i + V::kLanes <= words; i += V::kLanes) {
            zero.store(copies_ + i);
        }
        for (; i < words; ++i) {
            copies_[i] = 0;
        }
        std::int32_t offsets[V::kLanes];
        for (int lane = 0; lane < V::kLanes; ++lane) {
            offsets[lane] = (lane & copyMask_) * kCopyBins;
            pending_[lane] = offsets[lane] + kPlaceholderBin;
        }
        copyOffsets_ = V::I::load(offsets);
    }
    LumaCounts(const LumaCounts&) = delete;
    LumaCounts& operator=(const LumaCounts&) = delete;

    ~LumaCounts() {
        countPending();
        for (int bin = 0; bin < kHistogramBins; bin += V::kLanes) {
            typename V::I sum = V::I::load(counts_ + bin);
            for (int copy = 0; copy <= copyMask_; ++copy) {
                sum = sum + V::I::load(copies_ + copy * kCopyBins + bin);
            }
            sum.store(counts_ + bin);
        }
    }

    // The previous block's bins are counted here, while this block's wait in the buffer:
    // the increments run beside the vector work of the next block instead of waiting for
    // a store that has just been made.
    // Each lane's bin waits as the index of its counter among all the copies, so that a
    // count is one load and one increment: in 32-bit code no register is left to hold the
    // offsets of the copies beside the vector work.
    void add(typename V::F y) {
        countPending();
        (histogramBins<V>(y) + copyOffsets_).store(pending_);
    }

private:
    void countPending() {
        for (int lane = 0; lane < V::kLanes; ++lane) {
            ++copies_[pending_[lane]];
        }
    }

    std::uint32_t* counts_;
    int copyMask_;  // lane & copyMask_ is the copy that counts the lane
    typename V::I copyOffsets_;  // (lane & copyMask_) * kCopyBins, the start of each lane's copy
    // Counter indices: a lane's copy start plus its bin 0..255, or the placeholder's before
    // the first block.
    std::int32_t pending_[V::kLanes];
    std::uint32_t copies_[V::kLanes * kCopyBins];
};

template <class V, bool kByReciprocal>
void tonalPreviewRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                     std::uint32_t* counts) {
    using F = typename V::F;
    using M = typename V::M;
    const BreakpointLanes<V> b = breakpointLanes<V>(f);
    const F fullScale = f.fullScale;
    const F scale = divisorLane<kByReciprocal>(f.fullScale, f.fullScaleReciprocal);
    const F midGrey = f.midGrey;
    const F upperSpan = f.upperSpan;
    const F neutralV = f.neutralV;
    const F neutralU = f.neutralU;
    const std::int32_t n = ovfx::pixels::pixelsInWholeBlocks<V>(count);
    LumaCounts<V> lumaCounts(counts, n);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, luma, alpha;
        V::loadPixelsInLaneOrder(src + 4 * i, v, u, luma, alpha);
        lumaCounts.add(luma);
        const F y = divideBy<kByReciprocal>(luma, scale);
        const M mid = (b.shadowsUpperLimit < y) & (y < b.highlightsLowerLimit);
        const M lowRamp = ~mid & ((b.shadowsThreshold < y) & (y < b.shadowsUpperLimit));
        const M highRamp = ~(mid | lowRamp) & (y > b.highlightsLowerLimit);
        F out = midGrey;
        if (any(lowRamp | highRamp)) {
            const F numerator =
                select(lowRamp, midGrey * (y - b.shadowsThreshold), upperSpan * (y - b.highlightsLowerLimit));
            const F q = numerator / select(lowRamp, b.shadowsWidth, b.highlightsWidth);
            out = select(lowRamp, q, out);
            out = select(highRamp, midGrey + q, out);
        }
        out = select(y >= b.highlightsThreshold, fullScale, out);
        out = zeroWhere(y <= b.shadowsThreshold, out);
        V::storePixelsInLaneOrder(dst + 4 * i, neutralV, neutralU, out, alpha);
    }
    scalarRowKernel(PixelMode::TonalPreview)(f, src + 4 * n, dst + 4 * n, count - n, counts);
}

template <class V, PixelMode kMode, bool kByReciprocal>
void impactPreviewRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                      std::uint32_t* counts) {
    using F = typename V::F;
    using M = typename V::M;
    const F scale = divisorLane<kByReciprocal>(f.fullScale, f.fullScaleReciprocal);
    const F low = f.impactMarkLow;
    const F high = f.impactMarkHigh;
    const F one = 1.0f;
    const F neutralV = f.neutralV;
    const F neutralU = f.neutralU;
    const std::int32_t n = ovfx::pixels::pixelsInWholeBlocks<V>(count);
    LumaCounts<V> lumaCounts(counts, n);
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        F v, u, luma, alpha;
        V::loadPixelsInLaneOrder(src + 4 * i, v, u, luma, alpha);
        lumaCounts.add(luma);
        const F y = divideBy<kByReciprocal>(luma, scale);
        M inside;
        if constexpr (kMode == PixelMode::ImpactHighlights) {
            inside = y >= high;
        } else if constexpr (kMode == PixelMode::ImpactMidtones) {
            inside = (low < y) & (y < high);
        } else {
            inside = y <= low;
        }
        V::storePixelsInLaneOrder(dst + 4 * i, neutralV, neutralU, zeroUnless(inside, one), alpha);
    }
    scalarRowKernel(kMode)(f, src + 4 * n, dst + 4 * n, count - n, counts);
}

// The correction of a block whose lanes all take the value of one range kRange: the blend
// is that range's value. Each output channel is finished, master and range together, before
// the next one starts, so that in 32-bit code the eight vector registers hold the block's
// channels and the one channel in work, and nothing else waits on the stack.
template <class V, int kRange, bool kByReciprocal, LevelsForm kLevels>
inline void correctUniformBlock(const LevelsLanes<V>* levels, const FrameChromaLanes<V>& chroma, typename V::F v,
                                typename V::F u, typename V::F luma, typename V::F alpha, float* dst) {
    using F = typename V::F;
    F lumaOut;
    if constexpr (kLevels == LevelsForm::Identity) {
        lumaOut = identityLevelsMixed<V>(luma);
    } else {
        const F lumaMaster = levelsOf<V, kByReciprocal>(levels[Master], luma);
        lumaOut = mixWithMaster(lumaMaster, kLevels == LevelsForm::Shared
                                                ? lumaMaster
                                                : levelsOf<V, kByReciprocal>(levels[kRange], luma));
    }
    const F vOut = mixWithMaster(correctedV(v, u, chroma.master), correctedV(v, u, chroma[kRange]));
    const F uOut = mixWithMaster(correctedU(v, u, chroma.master), correctedU(v, u, chroma[kRange]));
    V::storePixelsInLaneOrder(dst, vOut, uOut, lumaOut, alpha);
}

template <class V, bool kDither, bool kByReciprocal, LevelsForm kLevels>
void correctionRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                   std::uint32_t* counts) {
    using F = typename V::F;
    const BreakpointLanes<V> b = breakpointLanes<V>(f);
    const F scale = divisorLane<kByReciprocal>(f.fullScale, f.fullScaleReciprocal);
    LevelsLanes<V> levels[kTonalRangeCount];
    FrameChromaLanes<V> chroma;
    chroma.master = chromaLanes<V, false>(f.chroma[Master]);
    for (int r = 0; r < kTonalRangeCount; ++r) {
        levels[r] = levelsLanes<V, kByReciprocal>(f.levels[r], f.widthInReciprocals[r]);
        if (r != Master) {
            chroma.ranges[r - 1] = chromaLanes<V, true>(f.chroma[r]);
        }
    }
    const std::int32_t n = ovfx::pixels::pixelsInWholeBlocks<V>(count);
    LumaCounts<V> lumaCounts(counts, n);
    ovfx::pixels::PageTouchAhead pages(src, 16 * n);
    bool previousMixed = false;  // whether the block before took the mixed correction
    for (std::int32_t i = 0; i < n; i += V::kLanes) {
        pages.before(16 * i);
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
            luma = luma + F::load(noise) * kDitherAmplitude;
        }
        const F y = divideBy<kByReciprocal>(luma, scale);

        // Most blocks of a picture lie in one range: there the blend is that range's value
        // and nothing else needs to be computed.
        // The masks are made as far as the block needs them: a block of midtones takes two
        // comparisons and no test of the breakpoints' order, one of shadows no more than its own.
        // After a block that mixes ranges the next one mostly mixes them too (noise, grain
        // across a tonal boundary), so there the first test is left out: a block of midtones
        // alone is then found by the last one, and the mixed correction would give its bits too.
        const bool afterMixed = previousMixed;
        previousMixed = false;
        if (!afterMixed && all((b.midtonesOnlyAbove < y) & (y < b.midtonesOnlyBelow))) {
            correctUniformBlock<V, Midtones, kByReciprocal, kLevels>(levels, chroma, v, u, luma, alpha,
                                                                     dst + 4 * i);
            continue;
        }
        const typename V::M shadows = shadowLanes<V>(b, y);
        if (all(shadows)) {
            correctUniformBlock<V, Shadows, kByReciprocal, kLevels>(levels, chroma, v, u, luma, alpha,
                                                                    dst + 4 * i);
            continue;
        }
        const RangeLanes<V> ranges =
            rangeLanes<V>(shadows, highlightLanes<V>(b, y, shadows), betweenLimits<V>(b, y));
        if (all(ranges.highlights)) {
            correctUniformBlock<V, Highlights, kByReciprocal, kLevels>(levels, chroma, v, u, luma, alpha,
                                                                       dst + 4 * i);
            continue;
        }
        if (all(ranges.midtones)) {
            correctUniformBlock<V, Midtones, kByReciprocal, kLevels>(levels, chroma, v, u, luma, alpha,
                                                                     dst + 4 * i);
            continue;
        }

        previousMixed = true;
        const BlendChoice<V> choice = blendChoice<V>(b, y, ranges);

        // Every range is computed: a block that mixes ranges mostly mixes all three where the
        // luma is noisy, and branches on the ranges that its lanes take would be mispredicted
        // there; in a smooth picture such blocks are few.
        F lumaOut;
        if constexpr (kLevels == LevelsForm::Identity) {
            lumaOut = identityLevelsMixed<V>(luma);
        } else if constexpr (kLevels == LevelsForm::Shared) {
            const F l = levelsOf<V, kByReciprocal>(levels[Master], luma);
            lumaOut = mixWithMaster(l, blend<V>(choice, l, l, l));
        } else {
            const F lumaMaster = levelsOf<V, kByReciprocal>(levels[Master], luma);
            lumaOut = mixWithMaster(lumaMaster, blend<V>(choice, levelsOf<V, kByReciprocal>(levels[Shadows], luma),
                                                         levelsOf<V, kByReciprocal>(levels[Midtones], luma),
                                                         levelsOf<V, kByReciprocal>(levels[Highlights], luma)));
        }

        // One channel at a time, each range's value blended as soon as it is made.
        const F vOut = mixWithMaster(correctedV(v, u, chroma.master),
                                     blend<V>(choice, correctedV(v, u, chroma[Shadows]),
                                              correctedV(v, u, chroma[Midtones]), correctedV(v, u, chroma[Highlights])));
        const F uOut = mixWithMaster(correctedU(v, u, chroma.master),
                                     blend<V>(choice, correctedU(v, u, chroma[Shadows]),
                                              correctedU(v, u, chroma[Midtones]), correctedU(v, u, chroma[Highlights])));

        V::storePixelsInLaneOrder(dst + 4 * i, vOut, uOut, lumaOut, alpha);
    }
    scalarRowKernel(kDither ? PixelMode::DitheredCorrection : PixelMode::Correction)(f, src + 4 * n, dst + 4 * n,
                                                                                     count - n, counts);
}

template <class V, bool kDither, bool kByReciprocal>
RowKernel correctionKernelOf(const KernelVariant& variant) {
    if (variant.identityLevels) {
        return &correctionRow<V, kDither, kByReciprocal, LevelsForm::Identity>;
    }
    if (variant.sharedLevels) {
        return &correctionRow<V, kDither, kByReciprocal, LevelsForm::Shared>;
    }
    return &correctionRow<V, kDither, kByReciprocal, LevelsForm::PerRange>;
}

template <class V, bool kByReciprocal>
RowKernel correctionKernel(bool dither, const KernelVariant& variant) {
    return dither ? correctionKernelOf<V, true, kByReciprocal>(variant)
                  : correctionKernelOf<V, false, kByReciprocal>(variant);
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
            return correctionKernel<V, kByReciprocal>(true, variant);
        case PixelMode::Correction:
            break;
    }
    return correctionKernel<V, kByReciprocal>(false, variant);
}

template <class V>
RowKernel vectorRowKernel(PixelMode mode, const KernelVariant& variant) {
    return variant.exactReciprocals ? vectorRowKernelOf<V, true>(mode, variant)
                                    : vectorRowKernelOf<V, false>(mode, variant);
}

}  // namespace
}  // namespace OvFilter
