/*
 * Pins the colour math to exact results: rounding, truncation, the approximate power, the levels
 * transfer, the tonal blend and the chroma correction. Most expectations compare bit patterns, so
 * a one-unit change in the last place, or a zero of the other sign, fails a test. Small helpers
 * build the prepared structures that the transfer, blend and chroma functions consume, and tables
 * of named cases feed those functions. The tests are independent of each other; the one piece of
 * global state touched, the floating-point rounding mode, is put back right after each call that
 * needs it changed.
 */
#include "renderer/color_math.h"
#include "renderer/prepared_frame.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "tests/renderer/test_support.h"

using namespace OvFilter;
using ovfx_test::bitsOf;
using ovfx_test::floatOfBits;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ColorMathConstants, BitPatterns) {
    EXPECT_EQ(bitsOf(kFastLogCorrection), 0x3EB17679u);
    EXPECT_EQ(bitsOf(kFastExpCorrection), 0x3EADEE78u);
}

// The rounding of fastPow and of the histogram must not follow the host's rounding mode.
TEST(NearestEven, MatchesRintUnderEveryRoundingMode) {
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. 0.49999997 is the
    // float just below 0.5, where adding 0.5 and flooring would wrongly reach 1. 8388607.5 is the
    // last float with a fractional part; from 8388608 (2^23) up every float is already whole and
    // must come back unchanged.
    const float cases[] = {0.0f,       -0.0f,      0.3f,        -0.3f,       0.5f,       -0.5f,     1.5f,
                           -1.5f,      2.5f,       -2.5f,       2.4999998f,  127.5f,     128.5f,    -127.5f,
                           0.49999997f, 8388607.5f, -8388607.5f, 8388608.0f,  16777216.0f, 1e30f,  -1e30f,
                           4194303.75f, 1e-40f,     kInf,        -kInf};
    const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    for (float x : cases) {
        SCOPED_TRACE(x);
        // nearbyint follows the current mode, so the reference has to be taken before the first
        // fesetround. It keeps the sign of zero, so -0.3 must give -0.0.
        const float expected = std::nearbyint(x);  // under the default mode
        for (int mode : modes) {
            SCOPED_TRACE(mode);
            // Read through a volatile so the call cannot be merged with the reference above.
            volatile float input = x;
            std::fesetround(mode);
            const float got = nearestEven(input);
            // Restored before the expectation, so that the comparison, any failure message and the
            // next case's reference all run under the default mode.
            std::fesetround(FE_TONEAREST);
            EXPECT_SAME_BITS(expected, got);
        }
    }
    // Only NaN-ness is required here; the sign and payload bits are left open.
    EXPECT_TRUE(std::isnan(nearestEven(kNaN)));
}

TEST(TruncateToInt32, OutOfRangeGivesIntegerIndefinite) {
    // Floats just below 2^31 are 128 apart, so 2147483520 is the largest that fits and 2147483648
    // is the first that does not. -2147483648 fits exactly, so its INT32_MIN is a true result,
    // whereas for -2147483904 the same value marks an out-of-range input. A plain C++ cast of the
    // out-of-range cases would be undefined.
    struct Case {
        float x;
        std::int32_t expected;
    } cases[] = {
        {0.0f, 0},           {-0.9f, 0},          {1.9f, 1},           {-2147483648.0f, INT32_MIN},
        {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MIN}, {-2147483904.0f, INT32_MIN},
        {kInf, INT32_MIN},   {-kInf, INT32_MIN},  {kNaN, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(truncateToInt32(c.x), c.expected);
    }
}

TEST(FastPow, KnownValues) {
    // Results are exact where e * log2(x) is a whole number: 0.125 squared is 2^-6 = 0.015625. In
    // between they are approximate, as 1.41507 for the square root of 2 shows, so a more accurate
    // power function would fail here.
    struct Case {
        float x;
        float e;
        float expected;
    } cases[] = {
        {0.5f, 0.5f, 0.877391815185546875f},  // far from the true 0.7071: the approximation is used as is
        {0.25f, 0.5f, 0.5f},
        {2.0f, 0.5f, 1.415069580078125f},
        {1.0f, 0.5f, 1.0f},
        {1.0f, 2.2f, 1.0f},
        {4.0f, 0.5f, 2.0f},
        {0.125f, 2.0f, 0.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fastPow(" << c.x << ", " << c.e << ")");
        EXPECT_SAME_BITS(c.expected, fastPow(c.x, c.e));
    }
}

TEST(FastPow, ResultsOutsideTheExponentRangeAreDefined) {
    // A zero gamma makes the exponent infinite; the bit pattern conversion must not be UB.
    EXPECT_EQ(bitsOf(fastPow(0.5f, kInf)), 0x80000000u);
    // The true power is infinite, yet the expected pattern is the one for INT32_MIN, the value
    // truncateToInt32 gives out of range. Read as a float it is -0.0.
    EXPECT_EQ(bitsOf(fastPow(2.0f, kInf)), 0x80000000u);
    EXPECT_EQ(bitsOf(fastPow(0.5f, kNaN)), 0x80000000u);
    // Finite operands can leave the range too: log2(1e30) is about 99.7, and ten times that is far
    // beyond the largest float exponent, 127.
    EXPECT_EQ(bitsOf(fastPow(1e30f, 10.0f)), 0x80000000u);
}

// The scale of 1 leaves the four level bounds as given, so cases can be written directly in the
// units of y.
PreparedLevels levelsOf(float inBlack, float inWhite, float gamma, float outBlack, float outWhite) {
    return prepareLevels(LevelsSettings{inBlack, inWhite, gamma, outBlack, outWhite}, 1.0f);
}

TEST(Levels, PreparedValues) {
    // The second argument scales the black and white levels but not the gamma, whose reciprocal
    // becomes the exponent: 1 / 2.0 = 0.5.
    const PreparedLevels p = prepareLevels(LevelsSettings{0.1f, 0.9f, 2.0f, 0.2f, 0.7f}, 0.5f);
    EXPECT_SAME_BITS(0.1f * 0.5f, p.blackIn);
    // The width is the difference of the two scaled levels. Scaling the difference instead could
    // round differently and change the bits.
    EXPECT_SAME_BITS(0.9f * 0.5f - 0.1f * 0.5f, p.widthIn);
    EXPECT_SAME_BITS(0.5f, p.exponent);
    EXPECT_FALSE(p.exponentIsOne);
    EXPECT_SAME_BITS(0.2f * 0.5f, p.blackOut);
    EXPECT_SAME_BITS(0.7f * 0.5f - 0.2f * 0.5f, p.widthOut);
}

TEST(Levels, ExponentOneTolerance) {
    struct Case {
        float gamma;
        bool one;
    } cases[] = {{1.0f, true}, {1.000001f, true}, {0.999999f, true}, {1.00001f, false}, {2.0f, false},
                 {0.0f, false}, {kNaN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamma);
        EXPECT_EQ(levelsOf(0, 1, c.gamma, 0, 1).exponentIsOne, c.one);
    }
    // No power is taken: fastPow(0.5, ~1) would not give 0.5 back.
    EXPECT_SAME_BITS(0.5f, applyLevels(levelsOf(0, 1, 1.000001f, 0, 1), 0.5f));
    EXPECT_NE(bitsOf(0.5f), bitsOf(applyLevels(levelsOf(0, 1, 1.0001f, 0, 1), 0.5f)));
}

TEST(Levels, Transfer) {
    const PreparedLevels identity = levelsOf(0, 1, 1, 0, 1);
    const PreparedLevels halfWhite = levelsOf(0, 1, 1, 0, 0.5f);
    const PreparedLevels gammaHalf = levelsOf(0, 1, 2, 0, 1);  // exponent 0.5
    // Traced for y = 0.5: (0.5 - 0.25) / 0.5 = 0.5, then 0.5 + 0.5 * 0.5 = 0.75. Input below black
    // is held at black, but input above white is extrapolated: 1.25 maps to 2 and comes out as
    // 1.5.
    const PreparedLevels window = levelsOf(0.25f, 0.75f, 1, 0.5f, 1);
    struct Case {
        const char* name;
        const PreparedLevels* levels;
        float y;
        float expected;
    } cases[] = {
        {"identity 0.3", &identity, 0.3f, 0.3f},
        {"identity 1.7 extrapolates", &identity, 1.7f, 1.7f},
        {"identity negative raised to 0", &identity, -0.2f, 0.0f},
        {"identity -0", &identity, -0.0f, 0.0f},
        {"identity +inf", &identity, kInf, kInf},
        {"identity -inf", &identity, -kInf, 0.0f},
        {"output white 0.5", &halfWhite, 0.6f, 0.3f},
        {"exponent 0.5 of 0.25", &gammaHalf, 0.25f, 0.5f},
        {"exponent 0.5 of 0.5 uses fastPow", &gammaHalf, 0.5f, 0.877391815185546875f},
        {"exponent 0.5 of 0 takes no power", &gammaHalf, 0.0f, 0.0f},
        {"exponent 0.5 below black", &gammaHalf, -1.0f, 0.0f},
        {"window below black", &window, 0.1f, 0.5f},
        {"window middle", &window, 0.5f, 0.75f},
        {"window above white", &window, 1.25f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_SAME_BITS(c.expected, applyLevels(*c.levels, c.y));
    }
    // Holding negatives at 0 must not swallow NaN, which a min or max with its operands in the
    // other order could do.
    EXPECT_TRUE(std::isnan(applyLevels(identity, kNaN)));
}

// The breakpoints that the render command sets: 64/255 and 192/255 with softness 10/255.
TonalBreakpoints renderCommandBreakpoints() {
    return TonalBreakpoints{64.0f / 255.0f, 74.0f / 255.0f, 182.0f / 255.0f, 192.0f / 255.0f, false, false};
}

TEST(TonalBlend, RenderCommandBreakpoints) {
    const TonalBreakpoints b = renderCommandBreakpoints();
    // Distinct values show which range was chosen, and their averages are exact: half way gives
    // 1.5 between shadows and midtones, 3 between midtones and highlights.
    const float s = 1.0f, m = 2.0f, h = 4.0f;
    struct Case {
        const char* name;
        float y;
        float expected;
    } cases[] = {
        {"0", 0.0f, s},
        {"64/255 pure shadows", 64.0f / 255.0f, s},
        {"69/255 half way", 69.0f / 255.0f, 1.5f},
        {"74/255 on the limit", 74.0f / 255.0f, m},
        {"128/255", 128.0f / 255.0f, m},
        {"182/255 on the limit", 182.0f / 255.0f, m},
        {"187/255 half way", 187.0f / 255.0f, 3.0f},
        {"192/255 pure highlights", 192.0f / 255.0f, h},
        {"1.5", 1.5f, h},
        {"-0.5", -0.5f, s},
        {"+inf", kInf, h},
        {"-inf", -kInf, s},
        {"NaN", kNaN, m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_SAME_BITS(c.expected, tonalBlend(b, c.y, s, m, h));
    }
}

TEST(TonalBlend, HardEdges) {
    // With hard edges the inner limits 0.3 and 0.7 decide alone, and each belongs to the outer
    // range. 0.25 therefore gives pure shadows, not the 1.5 that a ramp from 0.2 to 0.3 would
    // give.
    TonalBreakpoints b{0.2f, 0.3f, 0.7f, 0.8f, true, true};
    struct Case {
        float y;
        float expected;
    } cases[] = {{0.25f, 1.0f}, {0.3f, 1.0f}, {0.31f, 2.0f}, {0.69f, 2.0f}, {0.7f, 4.0f}, {0.75f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_SAME_BITS(c.expected, tonalBlend(b, c.y, 1.0f, 2.0f, 4.0f));
    }
}

TEST(TonalBlend, SoftnessZeroIsTheOnlyHardEdge) {
    CorrectionSettings s{};
    s.shadowsSoftness = -0.0f;
    // So small a softness vanishes when added to an ordinary threshold such as 0.75, yet the edge
    // must still count as soft. Negative zero, by contrast, equals zero and makes a hard edge.
    s.highlightsSoftness = 1e-30f;
    const TonalBreakpoints b = prepareBreakpoints(s);
    EXPECT_TRUE(b.shadowsHardEdge);
    EXPECT_FALSE(b.highlightsHardEdge);
}

// The target is given as U then V, whereas correctChroma and the case table take V before U.
RangeChroma chromaOf(bool rotates, float c, float s, float targetU, float targetV, float strength, float saturation) {
    return RangeChroma{rotates, HueRotation{c, s}, BalanceTarget{targetU, targetV, strength}, saturation};
}

TEST(CorrectChroma, Steps) {
    // The order is rotation, pull towards the target, then saturation. Half pull: V = 0.25 +
    // (-0.25 - 0.25) * 0.5 = 0. In "saturation after balance", (0 + 0.5 * 0.5) * 2 = 0.5;
    // saturating first would leave 0.25.
    struct Case {
        const char* name;
        RangeChroma range;
        float v, u;
        float expectedV, expectedU;
    } cases[] = {
        {"neutral", chromaOf(true, 1, 0, 0, 0, 0, 1), 0.25f, -0.125f, 0.25f, -0.125f},
        // With U as the first axis and V the second, a quarter turn sends U to V.
        {"quarter turn", chromaOf(true, 0, 1, 0, 0, 0, 1), 0.0f, 0.25f, 0.25f, 0.0f},
        {"quarter turn of V", chromaOf(true, 0, 1, 0, 0, 0, 1), 0.25f, 0.0f, 0.0f, -0.25f},
        {"master ignores rotation", chromaOf(false, 0, 1, 0, 0, 0, 1), 0.25f, 0.5f, 0.25f, 0.5f},
        {"master: -0 plus the zero pull gives +0", chromaOf(false, 0, 1, 0, 0, 0, 1), -0.0f, 0.5f, 0.0f, 0.5f},
        {"full pull", chromaOf(false, 1, 0, 0.5f, -0.25f, 1, 1), 0.125f, 0.125f, -0.25f, 0.5f},
        {"half pull", chromaOf(false, 1, 0, 0.5f, -0.25f, 0.5f, 1), 0.25f, 0.0f, 0.0f, 0.25f},
        {"saturation after balance", chromaOf(false, 1, 0, 0.5f, 0.5f, 0.5f, 2), 0.0f, 0.0f, 0.5f, 0.5f},
        {"saturation 0", chromaOf(true, 1, 0, 0, 0, 0, 0), 0.3f, -0.7f, 0.0f, -0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chroma out = correctChroma(c.v, c.u, c.range);
        EXPECT_SAME_BITS(c.expectedV, out.v);
        EXPECT_SAME_BITS(c.expectedU, out.u);
    }
}

TEST(CorrectChroma, NonFiniteInputsPropagate) {
    const Chroma out = correctChroma(kInf, kNaN, chromaOf(true, 1, 0, 0, 0, 0, 1));
    // V becomes NaN because the rotation mixes in U, even with a sine of 0, since 0 times NaN is
    // NaN.
    EXPECT_TRUE(std::isnan(out.v));
    EXPECT_TRUE(std::isnan(out.u));
    const Chroma master = correctChroma(kInf, 0.0f, chromaOf(false, 1, 0, 0, 0, 0, 1));
    EXPECT_TRUE(std::isnan(master.v));  // (target - inf) x 0
}

TEST(MixWithMaster, HalfStrength) {
    // The mix is the plain average of both values, and opposite values must cancel to +0.
    EXPECT_SAME_BITS(0.75f, mixWithMaster(0.5f, 1.0f));
    EXPECT_SAME_BITS(1.5f, mixWithMaster(1.0f, 2.0f));
    EXPECT_SAME_BITS(0.0f, mixWithMaster(-1.0f, 1.0f));
}

}  // namespace
