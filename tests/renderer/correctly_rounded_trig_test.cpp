// The nearest floats to cosines, sines, their products and arc tangents as fixed bit
// patterns, so that every target that runs the renderer tests (native, linux32, win32 under
// wine) is held to the same bits. The expected bits were taken from a 113-bit reference;
// where the C libraries' (float)sin or atan2f give other bits the row says which.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "renderer/correctly_rounded_trig.h"
#include "tests/renderer/test_support.h"

using ovfx::arcTangent2;
using ovfx::cosineAndSine;
using ovfx::cosineAndSineTimes;
using ovfx::CosineSine;
using ovfx_test::bitsOf;
using ovfx_test::floatOfBits;

namespace {

// The tests in this file are tables: a loop feeds the operands of a row to cosineAndSine,
// cosineAndSineTimes or arcTangent2 and holds the result against the row. Results go through
// bitsOf before they are compared, so +0 and -0 count as different, and so do two NaNs with unlike
// payloads. Only where the sign of a NaN is left to the target does a check fall back to isnan.
// The tests share constants and expectArcTangents but no mutable state, so they can run in any
// order.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const float kNaNF = std::numeric_limits<float>::quiet_NaN();

// Halving a float lowers its exponent field by one, so these three patterns differ by 0x00800000
// from one to the next: 0x40490FDB, 0x3FC90FDB, 0x3F490FDB. The pattern for 3 pi/4 has a
// significand of its own and can't be derived that way.
constexpr std::uint32_t kPiBits = 0x40490FDB;
constexpr std::uint32_t kHalfPiBits = 0x3FC90FDB;
constexpr std::uint32_t kQuarterPiBits = 0x3F490FDB;
constexpr std::uint32_t kThreeQuarterPiBits = 0x4016CBE4;
// The sign bit of a float. Or-ing it into a positive pattern negates the value; xor flips the sign
// whichever way it was, zeros included.
constexpr std::uint32_t kMinus = 0x80000000;

struct CosineSineRow {
    const char* name;
    double x;
    std::uint32_t cosine;
    std::uint32_t sine;
};

TEST(CorrectlyRoundedCosineSine, NearestFloats) {
    // The row at 0x1.000003p-30 shows why the last rounding matters. Its significand, 1 + 3 2^-24,
    // lies halfway between the floats 1 + 2^-23 and 1 + 2^-22. The true sine is smaller than x by
    // a relative 2^-60 / 6, too little for a double to hold, so a double sine equals x and the
    // cast to float breaks the tie to even, 0x30800002. The nearest float is the lower one,
    // 0x30800001.
    const CosineSineRow rows[] = {
        {"zero", 0x0p+0, 0x3F800000, 0x00000000},
        {"minus zero", -0x0p+0, 0x3F800000, 0x80000000},
        {"the double closest to a multiple of pi/2 below 2^22", 0x1.6c6cbc45dc8dep+5, 0xA136B0DB, 0x3F800000},
        {"pi/2 in single precision, 90 degrees", 0x1.921fb6p+0, 0xB33BBD2E, 0x3F800000},
        {"pi in single precision, 180 degrees", 0x1.921fb6p+1, 0xBF800000, 0xB3BBBD2E},
        {"-pi in single precision", -0x1.921fb6p+1, 0xBF800000, 0x33BBBD2E},
        {"3 pi/2 in single precision", 0x1.2d97c8p+2, 0x324CDE2E, 0xBF800000},
        {"2 pi in single precision, 360 degrees", 0x1.921fb6p+2, 0x3F800000, 0x343BBD2E},
        {"32767 degrees", 0x1.1df22ep+9, 0x3F7E1790, 0x3DF992E4},
        {"-32767 degrees", -0x1.1df22ep+9, 0x3F7E1790, 0xBDF992E4},
        {"the largest fixed-point angle, 32767.99998 degrees", 0x1.1df46ap+9, 0x3F7D8240, 0x3E0E823E},
        {"a range and a master angle of 32767 degrees", 0x1.1df22ep+10, 0x3F786587, 0x3E77B6B7},
        {"1 degree", 0x1.1df46ap-6, 0x3F7FF605, 0x3C8EF859},
        {"1/65536 degree", 0x1.1df46ap-22, 0x3F800000, 0x348EFA35},
        {"1e-30", 0x1.4484bfeebc2ap-100, 0x3F800000, 0x0DA24260},
        {"sine just below the midpoint 3 2^-151 of two subnormals", 0x1.8p-150, 0x3F800000, 0x00000001},
        {"sine just below a midpoint, where x86-64 and i386 glibc and msvcrt round up", 0x1.000003p-30, 0x3F800000, 0x30800001},
        {"smallest double", 0x0.0000000000001p-1022, 0x3F800000, 0x00000000},
        {"2^22, the end of the proved range", 0x1p+22, 0x3E62F4A2, 0x3F79A214},
        {"1e22, beyond the proved range", 0x1.0f0cf064dd592p+73, 0x3F05F167, 0xBF5A29D6},
    };
    for (const CosineSineRow& row : rows) {
        SCOPED_TRACE(row.name);
        const CosineSine cs = cosineAndSine(row.x);
        EXPECT_EQ(bitsOf(cs.cosine), row.cosine);
        EXPECT_EQ(bitsOf(cs.sine), row.sine);
        // Cosine is even and sine is odd, so a row also tests the opposite angle without further
        // expected values. The xor holds for zeros too: "minus zero" expects the sine 0x80000000,
        // and its mirror image must give 0x00000000.
        const CosineSine mirrored = cosineAndSine(-row.x);
        EXPECT_EQ(bitsOf(mirrored.cosine), row.cosine) << "cos(-x)";
        EXPECT_EQ(bitsOf(mirrored.sine), row.sine ^ kMinus) << "sin(-x)";
    }
}

// The expected bits belong to m cos(x) and m sin(x), not to the cosine and sine themselves.
struct ProductRow {
    const char* name;
    double x;
    float m;
    std::uint32_t cosine;
    std::uint32_t sine;
};

TEST(CorrectlyRoundedCosineSine, ProductsRoundedOnce) {
    // Rounding the cosine to float first and multiplying by m afterwards would round twice and
    // could end one float away from the nearest. The rows at the ends of the float range also
    // check that nothing overflows or vanishes on the way: 2^-149 times cos(1) = 0.54 or sin(1) =
    // 0.84 is more than half of the smallest subnormal, so both products round up to 0x00000001.
    const ProductRow rows[] = {
        {"unit magnitude", 0x1p-1, 0x1p+0f, 0x3F60A940, 0x3EF57744},
        {"the largest picked magnitude", 0x1.4f1a6cp+2, 0x1.e103fep+6f, 0x427081FC, 0xC2D0492F},
        {"negative magnitude", 0x1.3c0832p+0, -0x1.333334p-2f, 0xBDCABF6E, 0xBE90FEF0},
        {"magnitude 0", 0x1.ccccccccccccdp-1, 0x0p+0f, 0x00000000, 0x00000000},
        {"magnitude -0", 0x1.ccccccccccccdp-1, -0x0p+0f, 0x80000000, 0x80000000},
        {"angle -0", -0x0p+0, 0x1p+1f, 0x40000000, 0x80000000},
        {"the largest float magnitude", 0x1p+0, 0x1.fffffep+127f, 0x7F0A5140, 0x7F576AA4},
        {"the smallest subnormal magnitude", 0x1p+0, 0x1p-149f, 0x00000001, 0x00000001},
        {"the target radius at -pi/2", -0x1.921fb6p+0, 0x1.6a09e6p-1f, 0xB304C063, 0xBF3504F3},
        {"the target radius at pi", 0x1.921fb6p+1, 0x1.6a09e6p-1f, 0xBF3504F3, 0xB384C063},
        {"infinite magnitude", 0x1p-1, kInfF, 0x7F800000, 0x7F800000},
        {"infinite magnitude at angle -0", -0x0p+0, -kInfF, 0xFF800000, 0x7FC00000},
    };
    for (const ProductRow& row : rows) {
        SCOPED_TRACE(row.name);
        const CosineSine cs = cosineAndSineTimes(row.x, row.m);
        // The cosine is compared bit for bit in every row, so a row whose cosine is NaN belongs in
        // NonFiniteGivesNaN instead.
        EXPECT_EQ(bitsOf(cs.cosine), row.cosine);
        // The sign of a NaN from 0 x infinity is the target's; only NaN itself is fixed.
        if (std::isnan(floatOfBits(row.sine))) {
            EXPECT_TRUE(std::isnan(cs.sine));
        } else {
            EXPECT_EQ(bitsOf(cs.sine), row.sine);
        }
    }
}

TEST(CorrectlyRoundedCosineSine, NonFiniteGivesNaN) {
    // An infinite angle has no cosine or sine, and a magnitude of 0 must not turn that into 0. A
    // NaN magnitude must reach both results even at angle 0, where the sine it multiplies is
    // itself 0.
    const struct {
        const char* name;
        double x;
        float m;
    } rows[] = {
        {"+infinity", kInf, 1.0f}, {"-infinity", -kInf, 1.0f}, {"NaN", kNaN, 1.0f},
        {"+infinity times 0", kInf, 0.0f}, {"finite angle, NaN magnitude", 0.5, kNaNF},
        {"angle 0, NaN magnitude", 0.0, kNaNF},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CosineSine cs = cosineAndSineTimes(row.x, row.m);
        EXPECT_TRUE(std::isnan(cs.cosine)) << cs.cosine;
        EXPECT_TRUE(std::isnan(cs.sine)) << cs.sine;
    }
}

// Beyond the proved range the results are no longer promised to be the nearest floats,
// but they are the same on every target and stay on the unit circle.
TEST(CorrectlyRoundedCosineSine, BeyondTheProvedRangeDeterministicAndBounded) {
    // The largest double appears with both signs because this loop has no mirrored check: the
    // cosine bits stay the same and the sine changes only its sign bit.
    const CosineSineRow rows[] = {
        {"2^23", 0x1p+23, 0xBF66D965, 0x3EDD4FA3},
        {"2^60", 0x1p+60, 0xBF0E8A30, 0xBF54A56D},
        {"1e100", 1e100, 0x3F4A5BB6, 0xBF1CCD89},
        {"2^1000", 0x1p+1000, 0xBF468DAD, 0xBF219800},
        {"the largest double", 0x1.fffffffffffffp+1023, 0x3F3C1AD9, 0x3F2DA519},
        {"the largest double, negative", -0x1.fffffffffffffp+1023, 0x3F3C1AD9, 0xBF2DA519},
    };
    for (const CosineSineRow& row : rows) {
        SCOPED_TRACE(row.name);
        const CosineSine cs = cosineAndSine(row.x);
        EXPECT_EQ(bitsOf(cs.cosine), row.cosine);
        EXPECT_EQ(bitsOf(cs.sine), row.sine);
        // Widened to double, the square of a 24-bit significand is exact, so the sum below carries
        // almost no error of its own.
        const double c = cs.cosine;
        const double s = cs.sine;
        EXPECT_LE(std::fabs(c), 1.0);
        EXPECT_LE(std::fabs(s), 1.0);
        // Rounding to the nearest float moves a value below 1 by at most 2^-25. That shifts the
        // sum of the squares by at most 2 (|c| + |s|) 2^-25, about 2^-23.5, so 2^-22 leaves some
        // room but still catches a cosine and a sine that belong to different angles.
        EXPECT_NEAR(c * c + s * s, 1.0, 0x1p-22);
    }
}

// The operands stand in the order of atan2, y before x.
struct ArcTangentRow {
    const char* name;
    float y;
    float x;
    std::uint32_t expected;
};

// Takes a pointer range so that tables of different lengths can share the loop. The second trace
// prints the operands, which the row names don't always give.
void expectArcTangents(const ArcTangentRow* begin, const ArcTangentRow* end) {
    for (const ArcTangentRow* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->name);
        SCOPED_TRACE(testing::Message() << "atan2(" << row->y << ", " << row->x << ")");
        EXPECT_EQ(bitsOf(arcTangent2(row->y, row->x)), row->expected);
    }
}

TEST(CorrectlyRoundedArcTangent, NearestFloats) {
    // In the "pick" rows u is x and v is y: for u -128 v -117, y is -0x1.d4p+6 = -117. Both
    // operands are negative there, so the angle lies in the third quadrant, about -2.40. The
    // quotient of "tiny over huge" is near 2^-277, far below half the smallest subnormal, and must
    // come out as +0.
    const ArcTangentRow rows[] = {
        {"u 1 v 1", 0x1p+0f, 0x1p+0f, kQuarterPiBits},
        {"equal negative operands", -0x1.8p+1f, -0x1.8p+1f, 0xC016CBE4},
        {"tiny over huge", 0x1p-149f, 0x1.fffffep+127f, 0x00000000},
        {"huge over tiny", 0x1.fffffep+127f, 0x1p-149f, kHalfPiBits},
        {"pick u -128 v -117, x86-64 glibc differs", -0x1.d4p+6f, -0x1p+7f, 0xC019AB01},
        {"pick u -128 v -106, x86-64 glibc differs", -0x1.a8p+6f, -0x1p+7f, 0xC01CCBC0},
        {"pick u -121 v -29, x86-64 glibc differs", -0x1.dp+4f, -0x1.e4p+6f, 0xC03A01CF},
        {"pick u -114 v -84, x86-64 glibc differs", -0x1.5p+6f, -0x1.c8p+6f, 0xC0206B93},
        {"pick u -114 v 37, x86-64 glibc differs", 0x1.28p+5f, -0x1.c8p+6f, 0x4034F9FB},
        {"pick u -114 v 81, x86-64 glibc differs", 0x1.44p+6f, -0x1.c8p+6f, 0x4021868B},
        {"pick u -107 v -106, x86-64 glibc differs", -0x1.a8p+6f, -0x1.acp+6f, 0xC01718CF},
        {"pick u -100 v -7, x86-64 glibc differs", -0x1.cp+2f, -0x1.9p+6f, 0xC04496D7},
    };
    expectArcTangents(std::begin(rows), std::end(rows));
}

// The rules of C's atan2f for zero and infinite operands, with pi, pi/2, pi/4 and 3pi/4
// rounded to single precision.
TEST(CorrectlyRoundedArcTangent, ZeroAndInfiniteOperands) {
    // The sign of a zero operand carries information. With y = +0, an x of +0 gives 0 but an x of
    // -0 gives pi, and the sign of y is the sign of the result throughout.
    const ArcTangentRow rows[] = {
        {"+0, +0", 0.0f, 0.0f, 0x00000000},
        {"-0, +0", -0.0f, 0.0f, kMinus},
        {"+0, -0", 0.0f, -0.0f, kPiBits},
        {"-0, -0", -0.0f, -0.0f, kPiBits | kMinus},
        {"+0, negative", 0.0f, -2.0f, kPiBits},
        {"-0, negative", -0.0f, -2.0f, kPiBits | kMinus},
        {"+0, positive", 0.0f, 2.0f, 0x00000000},
        {"-0, positive", -0.0f, 2.0f, kMinus},
        {"negative, +0", -2.0f, 0.0f, kHalfPiBits | kMinus},
        {"negative, -0", -2.0f, -0.0f, kHalfPiBits | kMinus},
        {"positive, +0", 2.0f, 0.0f, kHalfPiBits},
        {"positive, -0", 2.0f, -0.0f, kHalfPiBits},
        {"positive, -infinity", 2.0f, -kInfF, kPiBits},
        {"negative, -infinity", -2.0f, -kInfF, kPiBits | kMinus},
        {"positive, +infinity", 2.0f, kInfF, 0x00000000},
        {"negative, +infinity", -2.0f, kInfF, kMinus},
        {"+infinity, finite", kInfF, -5.0f, kHalfPiBits},
        {"-infinity, finite", -kInfF, 5.0f, kHalfPiBits | kMinus},
        {"+infinity, +0", kInfF, 0.0f, kHalfPiBits},
        {"+infinity, -infinity", kInfF, -kInfF, kThreeQuarterPiBits},
        {"-infinity, -infinity", -kInfF, -kInfF, kThreeQuarterPiBits | kMinus},
        {"+infinity, +infinity", kInfF, kInfF, kQuarterPiBits},
        {"-infinity, +infinity", -kInfF, kInfF, kQuarterPiBits | kMinus},
        {"+0, +infinity", 0.0f, kInfF, 0x00000000},
        {"-0, -infinity", -0.0f, -kInfF, kPiBits | kMinus},
    };
    expectArcTangents(std::begin(rows), std::end(rows));
}

TEST(CorrectlyRoundedArcTangent, NaNOperands) {
    // Negating a NaN flips only its sign bit, which gives 0xFFC00000 and lets the rows tell which
    // operand's NaN came back.
    const float negativeNaN = -kNaNF;
    // Where both operands are NaN, the result is x's, sign included. Quieting sets bit 22 and
    // keeps the rest of the payload, so 0x7F800001 becomes 0x7FC00001. A NaN also wins over an
    // infinite or zero partner.
    const struct {
        const char* name;
        float y;
        float x;
        std::uint32_t expected;  // quieted, x's payload before y's
    } rows[] = {
        {"NaN, 1", kNaNF, 1.0f, 0x7FC00000},
        {"1, -NaN", 1.0f, negativeNaN, 0xFFC00000},
        {"NaN, -NaN", kNaNF, negativeNaN, 0xFFC00000},
        {"-NaN, NaN", negativeNaN, kNaNF, 0x7FC00000},
        {"NaN, +infinity", kNaNF, kInfF, 0x7FC00000},
        {"-infinity, NaN", -kInfF, kNaNF, 0x7FC00000},
        {"NaN, 0", kNaNF, 0.0f, 0x7FC00000},
        {"signalling NaN, 1", floatOfBits(0x7F800001), 1.0f, 0x7FC00001},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bitsOf(arcTangent2(row.y, row.x)), row.expected);
    }
}

}  // namespace
