// The host-free render settings: unit conversions and the settings a renderer receives.
#include "params/render_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace ovfx {
namespace {

using OvFilter::ColorCorrectorThreeWayFilterRenderer;
using OvFilter::CorrectionSettings;

// Checks, bit for bit, how host parameter values become the floats a renderer works with. The
// conversion tests run tables through the angle and percentage helpers; the apply tests fill a
// RenderParameters, pass it to applyRenderSettings and read the settings back from the renderer.
// Floats are compared through their bit patterns, because a plain float comparison takes -0 for 0
// and finds a NaN unequal to itself. The expected constants therefore pin the order of rounding as
// well as the formula.
std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct AngleCase {
    const char* name;
    // The sign carries over to the angle: -2981888 / 65536 = -45.5.
    std::int32_t fixed;  // degrees x 65536
    std::uint32_t radians;
};

TEST(RenderSettingsConversion, FixedPointDegreesBecomeSinglePrecisionRadians) {
    const AngleCase cases[] = {
        {"0 degrees", 0, 0x00000000},
        {"90 degrees", 5898240, 0x3FC90FDB},      // 1.5707964
        {"-90 degrees", -5898240, 0xBFC90FDB},
        {"-45.5 degrees", -2981888, 0xBF4B4BC3},
        {"180 degrees", 11796480, 0x40490FDB},
        {"360 degrees", 23592960, 0x40C90FDB},
        {"540 degrees, a grey pick", 35389440, 0x4116CBE4},
        {"one fraction step", 1, 0x348EFA35},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing reduces the angle to one turn on the way: 540 degrees must come out as 3 pi
        // (about 9.424778), not as pi.
        EXPECT_EQ(bitsOf(radiansFromDegrees(degreesFromFixed(c.fixed))), c.radians);
    }
}

struct PercentCase {
    const char* name;
    double percent;
    // The two columns differ where rounding differs: 0.01f lies slightly below 0.01, so 10 x 0.01f
    // ends one bit pattern lower than 10 / 100. Replacing one formula by the other fails the 10,
    // 20 and 33.3 rows.
    std::uint32_t fraction;    // magnitudes and gains: quotient by 100
    std::uint32_t saturation;  // product with 0.01f
};

TEST(RenderSettingsConversion, PercentagesBecomeFractionsAndFactors) {
    const PercentCase cases[] = {
        {"0 percent", 0.0, 0x00000000, 0x00000000},
        {"10 percent", 10.0, 0x3DCCCCCD, 0x3DCCCCCC},  // 0.1 against 0.099999994
        {"20 percent, the gain default", 20.0, 0x3E4CCCCD, 0x3E4CCCCC},
        {"100 percent", 100.0, 0x3F800000, 0x3F800000},
        {"250 percent", 250.0, 0x40200000, 0x40200000},
        {"33.3 percent, rounded to single first", 33.3, 0x3EAA7EFA, 0x3EAA7EF9},
        {"-0 percent", -0.0, 0x80000000, 0x80000000},
        {"NaN", kNaN, 0x7FC00000, 0x7FC00000},
        {"+infinity", kInf, 0x7F800000, 0x7F800000},
        {"-infinity", -kInf, 0xFF800000, 0xFF800000},
        {"beyond single precision", 1e300, 0x7F800000, 0x7F800000},
    };
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No clamping is expected: 250 percent gives 2.5, infinities and NaN pass through, and
        // 1e300 becomes infinity because a float cannot hold it.
        EXPECT_EQ(bitsOf(fractionFromPercent(c.percent)), c.fraction);
        EXPECT_EQ(bitsOf(saturationFromPercent(c.percent)), c.saturation);
    }
}

// Takes its arguments in the order of the RangeParameters aggregate, with the balance angle after
// the gain. Both angles are given in 65536ths of a degree, the other amounts in percent.
RangeParameters range(std::int32_t hueFixed, double magnitude, double gain, std::int32_t balanceFixed,
                      double saturation, std::int32_t showImpactArea = 0) {
    return RangeParameters{degreesFromFixed(hueFixed), magnitude, gain, degreesFromFixed(balanceFixed), saturation,
                           showImpactArea};
}

// Expected bits for one wheel. The balance angle comes second here but fourth in range(), so the
// two positional lists do not line up.
struct WheelBits {
    std::uint32_t hueAngle, balanceAngle, balanceMagnitude, balanceGain, saturation;
};

// Uses non-fatal checks, so one run reports each wrong field of the wheel; the caller's trace
// supplies the name of the range.
void expectWheel(const CorrectionSettings& settings, OvFilter::TonalRange r, const WheelBits& expected) {
    const OvFilter::ToneWheelSettings& wheel = settings.wheels[r];
    EXPECT_EQ(bitsOf(wheel.hueAngle), expected.hueAngle);
    EXPECT_EQ(bitsOf(wheel.balanceAngle), expected.balanceAngle);
    EXPECT_EQ(bitsOf(wheel.balanceMagnitude), expected.balanceMagnitude);
    EXPECT_EQ(bitsOf(wheel.balanceGain), expected.balanceGain);
    EXPECT_EQ(bitsOf(wheel.saturation), expected.saturation);
}

// Every setting is written, whatever the renderer held before: a renderer with other
// values everywhere must come out with the same settings as a fresh one.
TEST(RenderSettingsApply, EverySettingComesFromTheValuesOrIsFixed) {
    RenderParameters values{};
    // A 2 tells a value handed through from one reduced to 0 or 1.
    values.previewTonalRanges = 2;
    values.shadows = range(5898240, 10.0, 100.0, -5898240, 10.0);
    values.midtones = range(11796480, 20.0, 20.0, 0, 250.0);
    values.highlights = range(-2981888, 100.0, 10.0, 23592960, 100.0);

    ColorCorrectorThreeWayFilterRenderer renderer;
    // 7 is not among the expected wheel and levels values, so a setter that applyRenderSettings
    // left out would show up below. Master is preset too, although the values above hold no range
    // for it.
    for (const OvFilter::TonalRange r : {OvFilter::Master, OvFilter::Shadows, OvFilter::Midtones, OvFilter::Highlights}) {
        renderer.setHueAngle(r, 7.0f);
        renderer.setBalanceAngle(r, 7.0f);
        renderer.setBalanceMagnitude(r, 7.0f);
        renderer.setBalanceGain(r, 7.0f);
        renderer.setSaturation(r, 7.0f);
        renderer.setLevelsInputBlack(r, 7.0f);
        renderer.setLevelsInputWhite(r, 7.0f);
        renderer.setLevelsGamma(r, 7.0f);
        renderer.setLevelsOutputBlack(r, 7.0f);
        renderer.setLevelsOutputWhite(r, 7.0f);
    }
    renderer.setImpactArea(7);
    applyRenderSettings(values, renderer);
    const CorrectionSettings& s = renderer.correctionSettings();

    // None of the values filled in above feeds these four: they are constants on a 0 to 255 scale,
    // divided by 255.
    EXPECT_EQ(bitsOf(s.shadowsThreshold), 0x3E808081u);     // 64/255
    EXPECT_EQ(bitsOf(s.shadowsSoftness), 0x3D20A0A1u);      // 10/255
    EXPECT_EQ(bitsOf(s.highlightsThreshold), 0x3F40C0C1u);  // 192/255
    EXPECT_EQ(bitsOf(s.highlightsSoftness), 0x3D20A0A1u);

    {
        SCOPED_TRACE("master");
        // Master has no range in the values, so it gets fixed settings: no angle, no magnitude, a
        // gain of 0.2 and a saturation factor of 1.
        expectWheel(s, OvFilter::Master, {0, 0, 0, 0x3E4CCCCD, 0x3F800000});
    }
    {
        SCOPED_TRACE("shadows");
        // Magnitude and saturation are both 10 percent here, yet end in CD and CC: the first is a
        // quotient, the second a product. Exchanging the two conversions fails on this line.
        expectWheel(s, OvFilter::Shadows, {0x3FC90FDB, 0xBFC90FDB, 0x3DCCCCCD, 0x3F800000, 0x3DCCCCCC});
    }
    {
        SCOPED_TRACE("midtones");
        // Magnitude and gain are both 20 percent here, so it is the shadows (10 and 100) and the
        // highlights (100 and 10) that would reveal the two being swapped.
        expectWheel(s, OvFilter::Midtones, {0x40490FDB, 0, 0x3E4CCCCD, 0x3E4CCCCD, 0x40200000});
    }
    {
        SCOPED_TRACE("highlights");
        // The balance angle of 360 degrees stays a full turn, 2 pi, and is not folded to 0.
        expectWheel(s, OvFilter::Highlights, {0xBF4B4BC3, 0x40C90FDB, 0x3F800000, 0x3DCCCCCD, 0x3F800000});
    }
    // The levels are an identity: input and output run from 0 to 1 and gamma is 1, in place of the
    // preset 7.
    for (int r = 0; r < OvFilter::kTonalRangeCount; ++r) {
        SCOPED_TRACE(testing::Message() << "levels of range " << r);
        const OvFilter::LevelsSettings& l = s.levels[r];
        EXPECT_EQ(bitsOf(l.inputBlack), 0u);
        EXPECT_EQ(bitsOf(l.inputWhite), 0x3F800000u);
        EXPECT_EQ(bitsOf(l.gamma), 0x3F800000u);
        EXPECT_EQ(bitsOf(l.outputBlack), 0u);
        EXPECT_EQ(bitsOf(l.outputWhite), 0x3F800000u);
    }
    EXPECT_EQ(renderer.previewTonalRangesSetting(), 2) << "the check box value is passed on as it stands";
    // range() left showImpactArea at 0 in the three ranges, so the preset 7 has to be overwritten
    // with the none value.
    EXPECT_EQ(renderer.impactAreaSetting(), OvFilter::ImpactNone);
}

// The columns run midtones, highlights, shadows, which is not the order of precedence; read the
// rows with that in mind.
struct ImpactCase {
    const char* name;
    std::int32_t midtones, highlights, shadows;
    std::int32_t expected;
};

TEST(RenderSettingsApply, ImpactAreaPrefersHighlightsThenMidtonesThenShadows) {
    const ImpactCase cases[] = {
        {"none on", 0, 0, 0, OvFilter::ImpactNone},
        {"midtones", 1, 0, 0, OvFilter::ImpactMidtones},
        {"highlights", 0, 1, 0, OvFilter::ImpactHighlights},
        {"shadows", 0, 0, 1, OvFilter::ImpactShadows},
        {"all three", 1, 1, 1, OvFilter::ImpactHighlights},
        {"midtones and shadows", 1, 0, 1, OvFilter::ImpactMidtones},
        {"highlights and shadows", 0, 1, 1, OvFilter::ImpactHighlights},
        {"a value of 2 counts as on", 0, 0, 2, OvFilter::ImpactShadows},
        {"a negative value counts as on", -1, 0, 0, OvFilter::ImpactMidtones},
    };
    for (const ImpactCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderParameters values{};
        values.midtones.showImpactArea = c.midtones;
        values.highlights.showImpactArea = c.highlights;
        values.shadows.showImpactArea = c.shadows;
        // Checks the choice by itself first, then below through the renderer, so a failure shows
        // whether the choosing or the handing over broke. Any non-zero value counts as on, hence
        // the rows with 2 and -1.
        EXPECT_EQ(impactAreaFor(values), c.expected);

        ColorCorrectorThreeWayFilterRenderer renderer;
        applyRenderSettings(values, renderer);
        EXPECT_EQ(renderer.impactAreaSetting(), c.expected);
    }
}

}  // namespace
}  // namespace ovfx
