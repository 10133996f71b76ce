// Cosines, sines, their products and arc tangents against a 113-bit reference (GCC's
// __float128 and libquadmath), over the ranges that the parameters produce. A binary128
// result rounded to single precision is the nearest float to the exact value unless the
// exact value lies within 2^-113 of a midpoint, far closer than any case here.
//
// Each test also reports on how many of its inputs the C library's own functions, rounded
// the way the mapping rounded them before, give other bits; that count is information, not
// a condition.
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/correctly_rounded_trig.h"
#include "tests/renderer/test_support.h"

using ovfx::arcTangent2;
using ovfx::cosineAndSine;
using ovfx::cosineAndSineTimes;
using ovfx::CosineSine;
using ovfx_test::bitsOf;

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;
constexpr float kRho = 0.70710677f;
constexpr unsigned kSeed = 20261231;

// The single-precision radians of a fixed-point angle, as the parameter mapping makes them.
float radiansOfDegrees(double degrees) {
    const float d = static_cast<float>(degrees);
    return static_cast<float>(static_cast<double>(d) * kRadiansPerDegree);
}

float nearestCosine(double x, float m) { return static_cast<float>(cosq(x) * m); }
float nearestSine(double x, float m) { return static_cast<float>(sinq(x) * m); }

// Compares one argument and factor with the reference; the returned count is how many of
// the two results the C library, rounded twice as before, got differently.
int expectNearest(const char* what, double x, float m) {
    const CosineSine cs = cosineAndSineTimes(x, m);
    const float cosine = nearestCosine(x, m);
    const float sine = nearestSine(x, m);
    EXPECT_EQ(bitsOf(cs.cosine), bitsOf(cosine)) << what << ": cos(" << std::hexfloat << x << ") x " << m;
    EXPECT_EQ(bitsOf(cs.sine), bitsOf(sine)) << what << ": sin(" << std::hexfloat << x << ") x " << m;
    int library = 0;
    if (m == 1.0f) {
        const CosineSine plain = cosineAndSine(x);
        EXPECT_EQ(bitsOf(plain.cosine), bitsOf(cs.cosine)) << what << ": cos(" << std::hexfloat << x << ")";
        EXPECT_EQ(bitsOf(plain.sine), bitsOf(cs.sine)) << what << ": sin(" << std::hexfloat << x << ")";
    }
    library += bitsOf(static_cast<float>(std::cos(x) * static_cast<double>(m))) != bitsOf(cosine);
    library += bitsOf(static_cast<float>(std::sin(x) * static_cast<double>(m))) != bitsOf(sine);
    return library;
}

int expectNearestArcTangent(const char* what, float y, float x) {
    const float expected = static_cast<float>(atan2q(y, x));
    EXPECT_EQ(bitsOf(arcTangent2(y, x)), bitsOf(expected))
        << what << ": atan2(" << std::hexfloat << y << ", " << x << ")";
    return bitsOf(std::atan2(y, x)) != bitsOf(expected);
}

void report(const char* what, int libraryDifferences, int results) {
    std::printf("[ info     ] %s: the C library differs on %d of %d results\n", what, libraryDifferences, results);
}

// The error bound of the reduction rests on how close a double can come to a multiple of
// pi/2: over |x| <= 2^22 never nearer than 2^-61 (2^-60.49 at 0x1.6c6cbc45dc8dep+5, next to 29 pi/2).
TEST(CorrectlyRoundedTrigReference, NoDoubleBelowTwoToTheTwentyTwoIsCloserToAMultipleOfHalfPi) {
    const __float128 halfPi = M_PIq / 2;
    const double bound = 0x1p-61;
    double closest = 1.0;
    double closestX = 0.0;
    for (std::int64_t k = 1; k * 1.5707963267948966 <= 0x1p22 + 1.0; ++k) {
        const __float128 multiple = halfPi * k;
        const double nearest = static_cast<double>(multiple);
        for (const double x : {std::nextafter(nearest, 0.0), nearest, std::nextafter(nearest, 0x1p23)}) {
            const double distance = std::fabs(static_cast<double>(static_cast<__float128>(x) - multiple));
            if (distance < closest) {
                closest = distance;
                closestX = x;
            }
        }
    }
    EXPECT_GE(closest, bound) << "at " << std::hexfloat << closestX;
    EXPECT_EQ(closestX, 0x1.6c6cbc45dc8dep+5);
}

TEST(CorrectlyRoundedTrigReference, HueRotationsOverTheParameterRange) {
    std::mt19937_64 random(kSeed);
    std::uniform_real_distribution<double> degrees(-32768.0, 32768.0);
    int library = 0;
    int results = 0;
    for (int i = 0; i < 200000; ++i) {
        const float range = radiansOfDegrees(degrees(random));
        const float master = (i % 4 == 0) ? radiansOfDegrees(degrees(random)) : 0.0f;
        const float theta = -(range + master);
        library += expectNearest("hue rotation", theta, 1.0f);
        results += 2;
    }
    report("hue rotations", library, results);
}

TEST(CorrectlyRoundedTrigReference, BalanceVectorsOverTheParameterRange) {
    std::mt19937_64 random(kSeed + 1);
    std::uniform_real_distribution<double> degrees(-32768.0, 32768.0);
    std::uniform_real_distribution<double> percent(0.0, 100.0);
    std::uniform_real_distribution<double> picked(0.0, 120.25389862060547);
    int library = 0;
    int results = 0;
    for (int i = 0; i < 200000; ++i) {
        const float angle = radiansOfDegrees(degrees(random));
        const float magnitude = (i % 2 == 0) ? static_cast<float>(percent(random)) / 100.0f
                                             : static_cast<float>(picked(random));
        library += expectNearest("balance vector", angle, magnitude);
        results += 2;
    }
    report("balance vectors", library, results);
}

TEST(CorrectlyRoundedTrigReference, BalanceTargetsOverHalfATurnEachWay) {
    std::mt19937_64 random(kSeed + 2);
    std::uniform_real_distribution<float> phi(-3.14159274f, 3.14159274f);
    int library = 0;
    int results = 0;
    for (int i = 0; i < 200000; ++i) {
        library += expectNearest("balance target", phi(random), kRho);
        results += 2;
    }
    report("balance targets", library, results);
}

// Multiples of pi/2 and of pi near 0 and near the limits of the parameters, the doubles and
// floats around them, and tiny arguments.
TEST(CorrectlyRoundedTrigReference, EdgeArguments) {
    std::vector<double> xs = {0x1p-1074, 0x1p-1022, 0x1p-149, 0x1.8p-150, 1e-30, 0x1p-30, 0x1.000003p-30,
                              0x1p-12,   0.5,       0.785,    0.786,      0x1p22, 0x1.6c6cbc45dc8dep+5};
    const __float128 halfPi = M_PIq / 2;
    for (const std::int64_t k : {1, 2, 3, 4, 5, 29, 363, 364, 365, 727, 728, 729, 1456, 1457, 2670176}) {
        const double nearest = static_cast<double>(halfPi * k);
        const float nearestFloat = static_cast<float>(halfPi * k);
        for (int step = -2; step <= 2; ++step) {
            double d = nearest;
            float f = nearestFloat;
            for (int s = 0; s < (step < 0 ? -step : step); ++s) {
                d = std::nextafter(d, step < 0 ? 0.0 : 0x1p30);
                f = std::nextafter(f, step < 0 ? 0.0f : 0x1p30f);
            }
            xs.push_back(d);
            xs.push_back(f);
        }
    }
    for (const double degrees : {32767.0, 32768.0, 2147483647 / 65536.0, 90.0, 180.0, 270.0, 360.0}) {
        xs.push_back(radiansOfDegrees(degrees));
        xs.push_back(radiansOfDegrees(degrees) + radiansOfDegrees(degrees));
    }
    int library = 0;
    for (const double x : xs) {
        for (const double signedX : {x, -x}) {
            for (const float m : {1.0f, kRho, 0.2f, 120.25389862060547f, 0x1p-149f}) {
                library += expectNearest("edge argument", signedX, m);
            }
        }
    }
    report("edge arguments", library, static_cast<int>(xs.size()) * 2 * 5 * 2);
}

// Every chroma step that a picked colour can give.
TEST(CorrectlyRoundedTrigReference, EveryPickedChroma) {
    int library = 0;
    for (int u = -128; u <= 127; ++u) {
        for (int v = -128; v <= 127; ++v) {
            library += expectNearestArcTangent("picked chroma", static_cast<float>(v), static_cast<float>(u));
        }
    }
    report("picked chroma", library, 256 * 256);
}

// The scaled balance vectors of the targets, and operands over the whole float range.
TEST(CorrectlyRoundedTrigReference, ArcTangentOfFloatPairs) {
    std::mt19937_64 random(kSeed + 3);
    std::uniform_real_distribution<double> degrees(-32768.0, 32768.0);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-160, 127);
    int library = 0;
    int results = 0;
    for (int i = 0; i < 100000; ++i) {
        const CosineSine vector = cosineAndSineTimes(radiansOfDegrees(degrees(random)), unit(random));
        library += expectNearestArcTangent("balance target", vector.sine * 0.5f, vector.cosine * 0.5f);
        const float y = std::ldexp(unit(random), exponent(random));
        const float x = std::ldexp(unit(random), exponent(random));
        library += expectNearestArcTangent("float pair", y, x);
        library += expectNearestArcTangent("float pair of close magnitudes", y, std::ldexp(unit(random), std::ilogb(y)));
        results += 3;
    }
    report("arc tangents", library, results);
}

// The special operands give exactly the bits of the C library's atan2f.
TEST(CorrectlyRoundedTrigReference, SpecialOperandsAsTheCLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float operands[] = {0.0f, -0.0f, inf, -inf, nan, -nan, 1.5f, -1.5f, 0x1p-149f, -0x1.fffffep+127f};
    for (const float y : operands) {
        for (const float x : operands) {
            const bool ordinary = std::isfinite(y) && std::isfinite(x) && y != 0.0f && x != 0.0f;
            if (ordinary) continue;
            EXPECT_EQ(bitsOf(arcTangent2(y, x)), bitsOf(std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
        }
    }
}

}  // namespace
