/*
 * Drives the three-way colour corrector with tiny VUYA frames and compares its derived settings,
 * histogram and output pixels with values worked out by hand. The derived-value tests set
 * parameters, render an empty image, then read the results back through correctionSettings(), so
 * the render call must come between the two. The correction tests push real pixels through
 * renderFrame and rely on one rule: the output is the average of the tonal range's result and the
 * master's result. Many comparisons are bit-exact, so reordering the renderer's float arithmetic
 * can break them even when the picture looks the same.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "renderer/histogram_statistics.h"
#include "tests/renderer/test_support.h"

using namespace OvFilter;
using namespace ovfx::pixels;
using ovfx_test::bitsOf;
using ovfx_test::floatOfBits;
using ovfx_test::Pixel;
using ovfx_test::VuyaFrame;

namespace {

// The nearest float to pi lies slightly above it, so sin(kPi) is about -8.74e-8 instead of 0. Half
// turns therefore leave a tiny residue, which the cases below either expect exactly or allow for
// with a tolerance.
constexpr float kPi = 3.14159274f;
constexpr float kRho = 0.70710677f;  // sqrt(2) x chromaRadius 0.5

// Puts the shadows limit at (64 + 10) / 255 and the highlights limit at (192 - 10) / 255, so a
// luma between 74/255 and 182/255 is a pure midtone.
void setRenderCommandLimits(ColorCorrectorThreeWayFilterRenderer& r) {
    r.setShadowsThreshold(64.0f / 255.0f);
    r.setShadowsSoftness(10.0f / 255.0f);
    r.setHighlightsThreshold(192.0f / 255.0f);
    r.setHighlightsSoftness(10.0f / 255.0f);
}

// dst must hold at least as many pixels as src, because the descriptor passed for it carries no
// size that could bound the writes.
void renderFrame(ColorCorrectorThreeWayFilterRenderer& r, VuyaFrame& src, VuyaFrame& dst, HistogramBlock& block) {
    ImageDescriptor in{src.rowBytes(), src.width, src.height, src.data.data(), kFormat_VUya};
    // Only the input's size counts.
    ImageDescriptor out{dst.rowBytes(), 0, 0, dst.data.data(), kFormat_VUya};
    r.render(&in, &out, &block);
}

// Rendering recomputes the derived settings even when there are no pixels, so a zero-sized image
// with a null data pointer is enough to refresh them.
void renderEmpty(ColorCorrectorThreeWayFilterRenderer& r) {
    ImageDescriptor empty{0, 0, 0, nullptr, kFormat_VUya};
    HistogramBlock block{};
    r.render(&empty, &empty, &block);
}

// The shadows limit is threshold plus softness, capped at 1, and the highlights limit is threshold
// minus softness, floored at 0. In the clamped case 0.95 + 0.1 = 1.05 becomes 1, and 0.05 - 0.1 =
// -0.05 becomes 0.
TEST(RenderDerivedValues, TonalLimits) {
    struct Case {
        const char* name;
        float ts, ss, th, sh;
        float upper, lower;
    } cases[] = {
        {"render command", 64.0f / 255.0f, 10.0f / 255.0f, 192.0f / 255.0f, 10.0f / 255.0f, 0.29019609f, 0.71372551f},
        {"clamped to 0..1", 0.95f, 0.1f, 0.05f, 0.1f, 1.0f, 0.0f},
        {"defaults", 0.2f, 0.1f, 0.8f, 0.1f, 0.2f + 0.1f, 0.8f - 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorCorrectorThreeWayFilterRenderer r;
        r.setShadowsThreshold(c.ts);
        r.setShadowsSoftness(c.ss);
        r.setHighlightsThreshold(c.th);
        r.setHighlightsSoftness(c.sh);
        renderEmpty(r);
        EXPECT_SAME_BITS(c.upper, r.correctionSettings().shadowsUpperLimit);
        EXPECT_SAME_BITS(c.lower, r.correctionSettings().highlightsLowerLimit);
    }
    // Ties the decimal literals in the first case to the fractions they stand for, so a mistyped
    // digit shows up here and not as a renderer failure.
    EXPECT_SAME_BITS(74.0f / 255.0f, 0.29019609f);
    EXPECT_SAME_BITS(182.0f / 255.0f, 0.71372551f);
}

// Each range's rotation uses the negated sum of its own angle and the master angle, hence the
// minus sign on the sine. With the master at 0, kPi gives -sin(kPi) = +8.742278e-08, which is why
// that residue is expected to the bit.
TEST(RenderDerivedValues, HueRotationsIncludeTheMasterAngle) {
    ColorCorrectorThreeWayFilterRenderer r;
    r.setHueAngle(Shadows, 0.5f);
    r.setHueAngle(Midtones, kPi);
    r.setHueAngle(Highlights, 0.25f);
    renderEmpty(r);
    const CorrectionSettings& s = r.correctionSettings();
    EXPECT_SAME_BITS(static_cast<float>(std::cos(0.5)), s.shadowsHueRotation.cosAngle);
    EXPECT_SAME_BITS(-static_cast<float>(std::sin(0.5)), s.shadowsHueRotation.sinAngle);
    EXPECT_SAME_BITS(-1.0f, s.midtonesHueRotation.cosAngle);
    EXPECT_SAME_BITS(8.742278e-08f, s.midtonesHueRotation.sinAngle);

    // Only the master changes; the range angles set earlier still apply. Highlights become -(0.25
    // + 0.5) = -0.75 and shadows -(0.5 + 0.5) = -1.
    r.setHueAngle(Master, 0.5f);
    renderEmpty(r);
    EXPECT_SAME_BITS(static_cast<float>(std::cos(-0.75)), s.highlightsHueRotation.cosAngle);
    EXPECT_SAME_BITS(static_cast<float>(std::sin(-0.75)), s.highlightsHueRotation.sinAngle);
    EXPECT_SAME_BITS(static_cast<float>(std::cos(-1.0)), s.shadowsHueRotation.cosAngle);
}

// The target lies on a circle of radius kRho, and its distance from the centre does not depend on
// the magnitude. The magnitude goes into the strength, which is magnitude times gain: 0.6 x 0.5 =
// 0.3. A zero magnitude has no direction, so the target falls back to the angle 0 position even
// though the angle is 1.3. A negative magnitude flips the target and also keeps its sign in the
// strength.
TEST(RenderDerivedValues, BalanceTargets) {
    struct Case {
        const char* name;
        float angle, magnitude, gain;
        float targetU, targetV, strength;
        float toleranceU;
    } cases[] = {
        {"angle 0", 0.0f, 1.0f, 0.5f, kRho, 0.0f, 0.5f, 0.0f},
        {"angle pi/2", kPi / 2, 0.6f, 0.5f, 0.0f, -kRho, 0.3f, 1e-7f},
        {"angle pi, any magnitude", kPi, 0.01f, 1.0f, -kRho, 0.0f, 0.01f, 2e-7f},
        {"magnitude 0", 1.3f, 0.0f, 0.5f, kRho, 0.0f, 0.0f, 0.0f},
        {"negative magnitude points the other way", 0.0f, -1.0f, 0.5f, -kRho, 0.0f, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorCorrectorThreeWayFilterRenderer r;
        r.setBalanceAngle(Highlights, c.angle);
        r.setBalanceMagnitude(Highlights, c.magnitude);
        r.setBalanceGain(Highlights, c.gain);
        renderEmpty(r);
        const BalanceTarget& t = r.correctionSettings().balanceTargets[Highlights];
        // Zero asks for exact equality; the other cases go through a rounded sine or cosine and
        // need some room.
        if (c.toleranceU == 0.0f) {
            EXPECT_EQ(c.targetU, t.targetU);
        } else {
            EXPECT_NEAR(c.targetU, t.targetU, c.toleranceU);
        }
        // A nonzero V must match exactly, while a V of 0 may carry the residue of a sine taken
        // near 0 or pi.
        EXPECT_NEAR(c.targetV, t.targetV, c.targetV == 0.0f ? 2e-7f : 0.0f);
        EXPECT_SAME_BITS(c.strength, t.strength);
        // The neutral master wheel points along U with no strength.
        EXPECT_EQ(kRho, r.correctionSettings().balanceTargets[Master].targetU);
        EXPECT_SAME_BITS(0.0f, r.correctionSettings().balanceTargets[Master].strength);
    }
}

// Counts are multiplied by 1/maxCount, not divided by maxCount, so the fullest bin can land one
// step below 1: 41 x (1/41) gives 0.99999994. Changing this to a plain division would alter the
// results. 16777217 is 2^24 + 1, which a float cannot hold, so it converts to 2^24 and a count of
// 1 becomes exactly 2^-24.
TEST(HistogramStatistics, NormalizesByTheReciprocal) {
    struct Case {
        const char* name;
        std::uint32_t maxCount;
        std::uint32_t count;
        float expected;
    } cases[] = {
        {"41 x (1/41)", 41, 41, 0.99999994f},
        {"47 x (1/47)", 47, 47, 0.99999994f},
        {"3 x (1/3)", 3, 3, 1.0f},
        {"16777217 converts to 16777216", 16777217, 16777217, 1.0f},
        {"1 of 16777217", 16777217, 1, 0x1p-24f},
        {"counts compare unsigned", 0x80000000u, 0x40000000u, 0.5f},
        {"0 of 5", 5, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramBlock block{};
        // The peak sits in a late bin and the tested count in an early one, so the search for the
        // maximum has to go past bin 3.
        block.counts[200] = c.maxCount;
        block.counts[3] = c.count;
        finishHistogram(block);
        EXPECT_EQ(block.maxCount, c.maxCount);
        EXPECT_SAME_BITS(c.expected, block.normalized[3]);
        // When both bins hold the same count they must share the same rounding; for the other
        // maxima here, the peak times its reciprocal rounds to exactly 1.
        EXPECT_SAME_BITS(c.maxCount == c.count ? c.expected : 1.0f, block.normalized[200]);
        EXPECT_SAME_BITS(0.0f, block.normalized[100]);
    }
}

TEST(RenderHistogram, OneLumaFillsOneBin) {
    for (int pixels : {41, 47, 12}) {
        SCOPED_TRACE(pixels);
        ColorCorrectorThreeWayFilterRenderer r;
        VuyaFrame src(pixels, 1), dst(pixels, 1);
        for (int i = 0; i < pixels; ++i) {
            src.set(i, 0, Pixel{0, 0, 0.5f, 0});
        }
        HistogramBlock block;
        // Filling the block with junk shows that render clears the counts itself and does not add
        // to what the caller left there.
        std::memset(&block, 0xA5, sizeof block);
        renderFrame(r, src, dst, block);
        EXPECT_EQ(block.maxCount, static_cast<std::uint32_t>(pixels));
        for (int i = 0; i < kHistogramBins; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(block.counts[i], i == 128 ? static_cast<std::uint32_t>(pixels) : 0u);
            if (i != 128) {
                EXPECT_SAME_BITS(0.0f, block.normalized[i]);
            }
        }
        // 12 x (1/12) rounds back to 1, while 41 and 47 stop one step short, as in the table of
        // the normalization test.
        EXPECT_SAME_BITS(pixels == 12 ? 1.0f : 0.99999994f, block.normalized[128]);
    }
}

// A zero or negative extent counts as empty: the counts and the maximum are cleared, but the
// normalized values stay as the caller left them. Callers must check maxCount before using
// normalized, or they may read stale data.
TEST(RenderHistogram, EmptyFrameKeepsNormalized) {
    struct Case {
        const char* name;
        std::int32_t width, height;
    } cases[] = {{"no rows", 4, 0}, {"no width", 0, 4}, {"negative height", 4, -1}, {"negative width", -4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorCorrectorThreeWayFilterRenderer r;
        VuyaFrame src(4, 4), dst(4, 4);
        HistogramBlock block;
        std::memset(&block, 0x5A, sizeof block);
        ImageDescriptor in{src.rowBytes(), c.width, c.height, src.data.data(), kFormat_VUya};
        ImageDescriptor out{dst.rowBytes(), 4, 4, dst.data.data(), kFormat_VUya};
        r.render(&in, &out, &block);
        EXPECT_EQ(block.maxCount, 0u);
        for (int i = 0; i < kHistogramBins; ++i) {
            // ASSERT stops at the first wrong bin, which avoids one failure message per bin.
            ASSERT_EQ(block.counts[i], 0u) << i;
            ASSERT_EQ(bitsOf(block.normalized[i]), 0x5A5A5A5Au) << i;
        }
    }
}

// A pure midtone (Y = 0.5 with the default limits) under one midtones correction: the
// range result reaches the picture at half strength.
struct MidtoneCase {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing.
    void (*configure)(ColorCorrectorThreeWayFilterRenderer&);
    float v, u;
    float expectedV, expectedU;
    float tolerance;
};

// With saturation 2 the range yields V = 0.5 and the master keeps 0.25, so the average is 0.375,
// or x1.5. A half turn yields -0.25 against 0.25, which cancels to 0. At balance strength 1 the
// range result is the target itself, so the output stops half way, at kRho x 0.5.
TEST(RenderCorrection, RangeCorrectionsAtHalfStrength) {
    const MidtoneCase cases[] = {
        {"saturation 2 gives x1.5", [](ColorCorrectorThreeWayFilterRenderer& r) { r.setSaturation(Midtones, 2.0f); },
         0.25f, -0.125f, 0.375f, -0.1875f, 0.0f},
        {"shadows saturation does not reach a midtone",
         [](ColorCorrectorThreeWayFilterRenderer& r) { r.setSaturation(Shadows, 2.0f); }, 0.25f, -0.125f, 0.25f,
         -0.125f, 0.0f},
        {"master saturation 2 scales only the master pair",
         [](ColorCorrectorThreeWayFilterRenderer& r) { r.setSaturation(Master, 2.0f); }, 0.25f, -0.125f, 0.375f,
         -0.1875f, 0.0f},
        {"hue 180 cancels the chroma", [](ColorCorrectorThreeWayFilterRenderer& r) { r.setHueAngle(Midtones, kPi); },
         0.25f, -0.125f, 0.0f, 0.0f, 1e-7f},
        {"master hue 180 turns only the range pairs",
         [](ColorCorrectorThreeWayFilterRenderer& r) { r.setHueAngle(Master, kPi); }, 0.25f, -0.125f, 0.0f, 0.0f,
         1e-7f},
        {"balance strength 1 at angle 0 goes half way",
         [](ColorCorrectorThreeWayFilterRenderer& r) {
             r.setBalanceMagnitude(Midtones, 1.0f);
             r.setBalanceGain(Midtones, 1.0f);
         },
         0.0f, 0.0f, 0.0f, kRho * 0.5f, 0.0f},
        {"balance strength 1 at angle pi/2 goes half way",
         [](ColorCorrectorThreeWayFilterRenderer& r) {
             r.setBalanceAngle(Midtones, kPi / 2);
             r.setBalanceMagnitude(Midtones, 0.5f);
             r.setBalanceGain(Midtones, 2.0f);
         },
         0.0f, 0.0f, -kRho * 0.5f, 0.0f, 1e-7f},
    };
    for (const MidtoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColorCorrectorThreeWayFilterRenderer r;
        c.configure(r);
        VuyaFrame src(1, 1), dst(1, 1);
        // These alpha bits form a NaN, which never compares equal to itself as a float, so alpha
        // is checked as an integer and has to pass through unchanged.
        src.set(0, 0, Pixel{c.v, c.u, 0.5f, 0xFFC0FFEEu});
        HistogramBlock block{};
        renderFrame(r, src, dst, block);
        const Pixel out = dst.get(0, 0);
        if (c.tolerance == 0.0f) {
            EXPECT_SAME_BITS(c.expectedV, out.v);
            EXPECT_SAME_BITS(c.expectedU, out.u);
        } else {
            EXPECT_NEAR(c.expectedV, out.v, c.tolerance);
            EXPECT_NEAR(c.expectedU, out.u, c.tolerance);
        }
        // Hue, saturation and balance act on chroma only, so luma must come back to the last bit.
        EXPECT_SAME_BITS(0.5f, out.y);
        EXPECT_EQ(out.alphaBits, 0xFFC0FFEEu);
    }
}

// An output white of 0.5 halves highlights, and the identity master is averaged in: (0.5 + 1) / 2
// = 0.75. Luma above 1 is not clipped: 2 gives (1 + 2) / 2 = 1.5.
TEST(RenderCorrection, LevelsPerRangeBlendByLuma) {
    ColorCorrectorThreeWayFilterRenderer r;
    setRenderCommandLimits(r);
    r.setLevelsOutputWhite(Highlights, 0.5f);
    struct Case {
        const char* name;
        float y;
        float expected;
    } cases[] = {
        {"shadow untouched", 32.0f / 255.0f, 32.0f / 255.0f},
        {"midtone untouched", 0.5f, 0.5f},
        // highlights halve, mixed half and half with the identity master
        {"pure highlight", 1.0f, 0.75f},
        {"above white extrapolates", 2.0f, 1.5f},
    };
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    VuyaFrame src(n, 1), dst(n, 1);
    for (int i = 0; i < n; ++i) {
        src.set(i, 0, Pixel{0, 0, cases[i].y, 0});
    }
    HistogramBlock block{};
    // The renderer's constructor seeds the generator from the clock, so this must follow
    // construction to make the dither repeatable.
    std::srand(1);
    renderFrame(r, src, dst, block);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        // The dither moves luma by at most 0.0026 before the levels.
        EXPECT_NEAR(cases[i].expected, dst.get(i, 0).y, 0.0026f);
    }
}

}  // namespace
