#include "matching/polar_angle.h"

#include <cmath>

namespace matching {

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;

// atan(t) for 0 <= t <= 1: two halvings of the angle, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))),
// bring t below tan(pi / 16), where the odd series to t^23 is exact to double precision.
double arcTangentOfUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double sum = 0.0;
    for (int k = 23; k >= 1; k -= 2) sum = 1.0 / k - t2 * sum;
    return 4.0 * t * sum;
}

}  // namespace

double polarAngleDegrees(double y, double x) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    if (ax == 0.0 && ay == 0.0) return 0.0;
    double a = ay <= ax ? arcTangentOfUnit(ay / ax) : kPi / 2.0 - arcTangentOfUnit(ax / ay);
    if (x < 0.0) a = kPi - a;
    if (y < 0.0) a = -a;
    return a * (180.0 / kPi);
}

}  // namespace matching
