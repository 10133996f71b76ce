/*
 * Covers the state the renderer keeps between frames: constructor defaults, supported pixel
 * formats, what a reset restores, how setters store values, and its use of the C random generator.
 * changeEverySetting and expectDefaults work as a pair, the first disturbing the settings and the
 * second confirming that resetSettings or initialize put them back. Derived values follow a
 * different rule: a render computes them, and a reset leaves them as they were. The seeding test
 * depends on std::rand's process-wide state, so nothing else may draw numbers while it runs.
 */
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "tests/renderer/test_support.h"

using namespace OvFilter;
using namespace ovfx::pixels;
using ovfx_test::bitsOf;

namespace {

const TonalRange kRanges[] = {Master, Shadows, Midtones, Highlights};

// Used both after construction and after a reset, so a changed default has to be updated here as
// well as in the renderer. Values are compared by bits, without a tolerance.
void expectDefaults(const CorrectionSettings& s) {
    EXPECT_SAME_BITS(0.2f, s.shadowsThreshold);
    EXPECT_SAME_BITS(0.1f, s.shadowsSoftness);
    EXPECT_SAME_BITS(0.8f, s.highlightsThreshold);
    EXPECT_SAME_BITS(0.1f, s.highlightsSoftness);
    for (TonalRange r : kRanges) {
        SCOPED_TRACE(static_cast<int>(r));
        const ToneWheelSettings& w = s.wheels[r];
        EXPECT_SAME_BITS(0.0f, w.balanceAngle);
        EXPECT_SAME_BITS(0.0f, w.balanceMagnitude);
        EXPECT_SAME_BITS(0.5f, w.balanceGain);
        EXPECT_SAME_BITS(0.0f, w.balanceX);
        EXPECT_SAME_BITS(0.0f, w.balanceY);
        EXPECT_SAME_BITS(0.0f, w.hueAngle);
        EXPECT_SAME_BITS(1.0f, w.saturation);
        const LevelsSettings& l = s.levels[r];
        EXPECT_SAME_BITS(0.0f, l.inputBlack);
        EXPECT_SAME_BITS(1.0f, l.inputWhite);
        EXPECT_SAME_BITS(1.0f, l.gamma);
        EXPECT_SAME_BITS(0.0f, l.outputBlack);
        EXPECT_SAME_BITS(1.0f, l.outputWhite);
    }
    // changeEverySetting calls no setter for the values from here on, so after a reset these
    // checks show only that they were left undisturbed.
    EXPECT_SAME_BITS(0.0f, s.neutralU);
    EXPECT_SAME_BITS(0.0f, s.neutralV);
    EXPECT_SAME_BITS(1.0f, s.fullScale);
    EXPECT_SAME_BITS(0.5f, s.midGrey);
    EXPECT_SAME_BITS(0.5f, s.balanceScaleU);
    EXPECT_SAME_BITS(0.5f, s.balanceScaleV);
    EXPECT_SAME_BITS(0.5f, s.chromaRadius);
}

// Moves settings away from their defaults so that a later reset has something to restore. A new
// setter should be added here, otherwise the reset tests will not notice if its value survives.
void changeEverySetting(ColorCorrectorThreeWayFilterRenderer& r) {
    r.setShadowsThreshold(0.3f);
    r.setShadowsSoftness(0.0f);
    r.setHighlightsThreshold(0.6f);
    r.setHighlightsSoftness(0.2f);
    for (TonalRange range : kRanges) {
        // Scaling by the range number gives the wheels different values, which exposes mix-ups
        // between ranges. The added 1 keeps the factor from vanishing for a range numbered 0.
        const float k = 1.0f + static_cast<float>(range);
        r.setHueAngle(range, 0.1f * k);
        r.setSaturation(range, 1.5f * k);
        r.setBalanceGain(range, 0.25f * k);
        r.setBalanceAngle(range, 0.7f * k);
        r.setBalanceMagnitude(range, 0.3f * k);
        r.setLevelsInputBlack(range, 0.01f * k);
        r.setLevelsInputWhite(range, 0.9f);
        r.setLevelsGamma(range, 1.1f * k);
        r.setLevelsOutputBlack(range, 0.02f * k);
        r.setLevelsOutputWhite(range, 0.95f);
    }
}

TEST(RendererObjectModel, ConstructorDefaults) {
    ColorCorrectorThreeWayFilterRenderer r;
    expectDefaults(r.correctionSettings());
    EXPECT_EQ(r.canRender(), 1);
}

TEST(RendererObjectModel, PixelFormats) {
    ColorCorrectorThreeWayFilterRenderer r;
    const PixelFormat* formats = nullptr;
    // getPixelFormats returns the count and points formats at the list. ASSERT guards the loop
    // below, which would read past a shorter list.
    ASSERT_EQ(r.getPixelFormats(&formats), 6);
    const PixelFormat expected[] = {fourCharCode("BGra"), fourCharCode("Bgra"), fourCharCode("bgra"),
                                    fourCharCode("VUya"), fourCharCode("Vuya"), fourCharCode("vuya")};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(formats[i], expected[i]);
    }

    // Through the base class's virtual table.
    const FilterRenderer& asBase = r;
    // The static type is the base class, whose own answers are 1 format and 0 for canRender, so
    // getting 6 and 1 here proves that the calls are dispatched virtually.
    EXPECT_EQ(asBase.getPixelFormats(&formats), 6);
    EXPECT_EQ(asBase.canRender(), 1);

    FilterRenderer base;
    ASSERT_EQ(base.getPixelFormats(&formats), 1);
    EXPECT_EQ(formats[0], 0x61726762u);
    EXPECT_EQ(base.canRender(), 0);
}

// A reset touches the user settings only. The preview flag and impact area survive, and the
// derived values stay stale until the next render: highlightsLowerLimit remains near 0.6 - 0.2 =
// 0.4, although the restored defaults would give 0.7.
TEST(RendererObjectModel, ResetRestoresSettingsButKeepsPreviewsAndDerivedValues) {
    ColorCorrectorThreeWayFilterRenderer r;
    changeEverySetting(r);
    r.setPreviewTonalRanges(1);
    r.setImpactArea(ImpactShadows);
    ImageDescriptor empty{0, 0, 0, nullptr, kFormat_VUya};
    HistogramBlock block{};
    // Without this render the derived values would not reflect the changed settings, and the
    // comparisons below would say nothing about them.
    r.render(&empty, &empty, &block);
    // This has to be a copy. A reference, as used for after, would see the reset too and compare
    // the object with itself.
    const CorrectionSettings before = r.correctionSettings();

    r.resetSettings();
    const CorrectionSettings& after = r.correctionSettings();
    expectDefaults(after);
    EXPECT_EQ(r.previewTonalRangesSetting(), 1);
    EXPECT_EQ(r.impactAreaSetting(), ImpactShadows);
    EXPECT_SAME_BITS(before.shadowsUpperLimit, after.shadowsUpperLimit);
    EXPECT_SAME_BITS(before.highlightsLowerLimit, after.highlightsLowerLimit);
    EXPECT_SAME_BITS(before.midtonesHueRotation.sinAngle, after.midtonesHueRotation.sinAngle);
    EXPECT_SAME_BITS(before.balanceTargets[Highlights].targetV, after.balanceTargets[Highlights].targetV);
    EXPECT_SAME_BITS(before.balanceTargets[Shadows].strength, after.balanceTargets[Shadows].strength);
}

TEST(RendererObjectModel, InitializeResetsThroughTheVirtualTable) {
    ColorCorrectorThreeWayFilterRenderer r;
    changeEverySetting(r);
    // The three arguments have no effect on the settings: the result is the plain set of defaults.
    r.initialize(1, 2, 3);
    expectDefaults(r.correctionSettings());
}

// Setters accept negative, oversized and zero values as given, so code that reads the settings
// must cope with a gamma of 0 or a threshold of -3. Clamping of the tonal limits happens later,
// when a render derives them.
TEST(RendererObjectModel, SettersStoreValuesUnclamped) {
    ColorCorrectorThreeWayFilterRenderer r;
    r.setShadowsThreshold(-3.0f);
    r.setHighlightsSoftness(7.0f);
    r.setSaturation(Midtones, -2.0f);
    r.setHueAngle(Shadows, 100.0f);
    r.setLevelsGamma(Highlights, 0.0f);
    r.setLevelsOutputWhite(Master, 5.0f);
    r.setBalanceGain(Highlights, -1.0f);
    const CorrectionSettings& s = r.correctionSettings();
    EXPECT_SAME_BITS(-3.0f, s.shadowsThreshold);
    EXPECT_SAME_BITS(7.0f, s.highlightsSoftness);
    EXPECT_SAME_BITS(-2.0f, s.wheels[Midtones].saturation);
    EXPECT_SAME_BITS(100.0f, s.wheels[Shadows].hueAngle);
    EXPECT_SAME_BITS(0.0f, s.levels[Highlights].gamma);
    EXPECT_SAME_BITS(5.0f, s.levels[Master].outputWhite);
    EXPECT_SAME_BITS(-1.0f, s.wheels[Highlights].balanceGain);
    // Neighbouring ranges are untouched.
    EXPECT_SAME_BITS(1.0f, s.wheels[Shadows].saturation);
    EXPECT_SAME_BITS(1.0f, s.levels[Midtones].gamma);
}

// Either setter recomputes both components from the stored angle and magnitude, so the last call
// always sees the complete pair. The cases include a zero and a negative magnitude and an angle of
// many turns, since neither input is normalized first.
TEST(BalanceVector, IndependentOfSetterOrder) {
    struct Case {
        float angle;
        float magnitude;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {3.14159274f, 0.5f}, {-2.5f, 0.75f}, {1.2345f, -0.3f}, {100.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " magnitude " << c.magnitude);
        ColorCorrectorThreeWayFilterRenderer angleFirst, magnitudeFirst;
        angleFirst.setBalanceAngle(Midtones, c.angle);
        angleFirst.setBalanceMagnitude(Midtones, c.magnitude);
        magnitudeFirst.setBalanceMagnitude(Midtones, c.magnitude);
        magnitudeFirst.setBalanceAngle(Midtones, c.angle);
        const ToneWheelSettings& a = angleFirst.correctionSettings().wheels[Midtones];
        const ToneWheelSettings& b = magnitudeFirst.correctionSettings().wheels[Midtones];
        EXPECT_SAME_BITS(a.balanceX, b.balanceX);
        EXPECT_SAME_BITS(a.balanceY, b.balanceY);
        // Products rounded once from double precision.
        EXPECT_SAME_BITS(static_cast<float>(std::cos(static_cast<double>(c.angle)) * c.magnitude), a.balanceX);
        EXPECT_SAME_BITS(static_cast<float>(std::sin(static_cast<double>(c.angle)) * c.magnitude), a.balanceY);
    }
}

TEST(BalanceVector, MagnitudeZeroAndNegative) {
    ColorCorrectorThreeWayFilterRenderer r;
    r.setBalanceAngle(Shadows, 0.9f);
    // The angle is stored but the vector stays zero, because the magnitude is still 0. The next
    // setter call picks up the stored 0.9 and gives about (0.249, 0.313).
    EXPECT_EQ(std::fabs(r.correctionSettings().wheels[Shadows].balanceX), 0.0f);
    EXPECT_EQ(std::fabs(r.correctionSettings().wheels[Shadows].balanceY), 0.0f);
    r.setBalanceMagnitude(Shadows, 0.4f);
    const float x = r.correctionSettings().wheels[Shadows].balanceX;
    const float y = r.correctionSettings().wheels[Shadows].balanceY;
    // Rounding to nearest is symmetric around zero, so negating the magnitude flips both
    // components exactly and no tolerance is needed.
    r.setBalanceMagnitude(Shadows, -0.4f);
    EXPECT_SAME_BITS(-x, r.correctionSettings().wheels[Shadows].balanceX);
    EXPECT_SAME_BITS(-y, r.correctionSettings().wheels[Shadows].balanceY);
    // The other wheels keep their zero vectors.
    EXPECT_SAME_BITS(0.0f, r.correctionSettings().wheels[Midtones].balanceX);
}

// The generator is seeded from the clock at construction, and only there.
TEST(RendererObjectModel, SeedsTheGeneratorAtConstructionOnly) {
    // The clock may tick during construction, so the times on both sides are kept and each second
    // between them is tried as the seed. The first draw must come straight after construction, or
    // it would no longer be the first number of the sequence.
    const std::time_t before = std::time(nullptr);
    auto r = std::make_unique<ColorCorrectorThreeWayFilterRenderer>();
    const int first = std::rand();
    const std::time_t after = std::time(nullptr);
    bool matched = false;
    for (std::time_t t = before; t <= after && !matched; ++t) {
        std::srand(static_cast<unsigned>(t));
        matched = std::rand() == first;
    }
    EXPECT_TRUE(matched);

    // After reseeding with the same number, the next draw must still be the first of that
    // sequence. This fails if resetSettings or initialize either reseeds the generator or takes a
    // number from it.
    std::srand(2024);
    const int expected = std::rand();
    std::srand(2024);
    r->resetSettings();
    r->initialize(0, 0, 0);
    EXPECT_EQ(std::rand(), expected);
}

}  // namespace
