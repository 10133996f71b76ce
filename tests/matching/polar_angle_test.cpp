// The angle of a chroma point: the quadrants and axes exactly, and the library's arc tangent
// to within a few units of the last place everywhere.
#include <gtest/gtest.h>

#include <cmath>

#include "matching/polar_angle.h"

namespace matching {
namespace {

TEST(PolarAngle, AxesAndQuadrants) {
    struct Case {
        double y, x, degrees;
    };
    const Case cases[] = {
        {0, 0, 0},    {0, 1, 0},      {1, 0, 90},    {0, -1, 180},    {-1, 0, -90},
        {1, 1, 45},   {1, -1, 135},   {-1, -1, -135}, {-1, 1, -45},   {0.5, 2e-300, 90},
    };
    for (const Case& c : cases) EXPECT_NEAR(polarAngleDegrees(c.y, c.x), c.degrees, 1e-12) << c.y << "," << c.x;
}

TEST(PolarAngle, FollowsTheArcTangentAroundTheCircle) {
    for (int i = 0; i < 3600; ++i) {
        const double a = (i - 1800) * 0.1 + 0.0137;
        const double radians = a * (3.141592653589793 / 180.0);
        const double y = 0.3 * std::sin(radians), x = 0.3 * std::cos(radians);
        EXPECT_NEAR(polarAngleDegrees(y, x), std::atan2(y, x) * (180.0 / 3.141592653589793), 1e-11) << a;
    }
}

}  // namespace
}  // namespace matching
