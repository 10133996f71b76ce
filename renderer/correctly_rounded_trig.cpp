#include "renderer/correctly_rounded_trig.h"

#include <cstdint>
#include <cstring>

// Error bounds of the double-word operations below, with u = 2^-53, are those proved by
// Joldes, Muller and Popescu ("Tight and rigorous error bounds for basic building blocks of
// double-word arithmetic", 2017): sum of two double-words 3u^2, double-word plus double
// 2u^2, double-word times double 2u^2, double-word times double-word 7u^2, double-word over
// double 3.5u^2, double-word over double-word 15u^2 + 56u^3, all relative to the result.
// They hold while no intermediate result overflows or falls below 2^-969, where the low
// word would lose bits; the callers keep to that range or, below it, only need the sign.

namespace ovfx {

namespace {

struct DoubleWord {
    double hi;
    double lo;  // |lo| <= ulp(hi) / 2
};

bool isNaN(double v) { return v != v; }
bool isFinite(double v) { return v - v == 0.0; }
double magnitude(double v) { return v < 0.0 ? -v : v; }
bool signBit(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 31) != 0;
}

// Exact: s + e == a + b (Knuth).
DoubleWord twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// Exact when |a| >= |b| or a == 0 (Dekker).
DoubleWord fastTwoSum(double a, double b) {
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// Veltkamp's split into two halves of at most 26 significant bits each. 2^27 + 1 times a
// value above 2^996 would overflow, so such a value is split at a scale 2^28 lower.
DoubleWord split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    if (magnitude(a) > 0x1p996) {
        const DoubleWord scaled = split(a * 0x1p-28);
        return {scaled.hi * 0x1p28, scaled.lo * 0x1p28};
    }
    const double c = kSplitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// Exact: p + e == a * b (Dekker), without a fused multiply-add.
DoubleWord twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleWord as = split(a);
    const DoubleWord bs = split(b);
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

DoubleWord negate(DoubleWord a) { return {-a.hi, -a.lo}; }

DoubleWord plus(DoubleWord x, double y) {
    const DoubleWord s = twoSum(x.hi, y);
    return fastTwoSum(s.hi, x.lo + s.lo);
}

DoubleWord plus(DoubleWord x, DoubleWord y) {
    const DoubleWord s = twoSum(x.hi, y.hi);
    const DoubleWord t = twoSum(x.lo, y.lo);
    const DoubleWord v = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(v.hi, t.lo + v.lo);
}

DoubleWord times(DoubleWord x, double y) {
    const DoubleWord c = twoProduct(x.hi, y);
    const DoubleWord t = fastTwoSum(c.hi, x.lo * y);
    return fastTwoSum(t.hi, t.lo + c.lo);
}

DoubleWord times(DoubleWord x, DoubleWord y) {
    const DoubleWord c = twoProduct(x.hi, y.hi);
    const double cross = x.hi * y.lo + x.lo * y.hi;
    return fastTwoSum(c.hi, c.lo + cross);
}

DoubleWord dividedBy(DoubleWord x, double y) {
    const double th = x.hi / y;
    const DoubleWord p = twoProduct(th, y);
    const double delta = (x.hi - p.hi) - p.lo + x.lo;
    return fastTwoSum(th, delta / y);
}

DoubleWord dividedBy(DoubleWord x, DoubleWord y) {
    const double th = x.hi / y.hi;
    const DoubleWord r = times(y, th);
    const double delta = (x.hi - r.hi) + (x.lo - r.lo);
    return fastTwoSum(th, delta / y.hi);
}

// pi/2 as four doubles: their sum differs from pi/2 by less than 2^-217.
constexpr double kHalfPi[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                               0x1.4cf98e804177dp-164};
constexpr DoubleWord kHalfPiWord = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DoubleWord kPiWord = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Where the Taylor series below, truncated after the power 29, stays below 2^-117 of the
// result: a little more than pi/4, so that a quotient rounded to the nearest integer
// always leaves a remainder inside.
constexpr double kKernelLimit = 0.786;

// The nearest float to hi + lo. Only when hi lies exactly halfway between two floats can lo
// move the result, and then only its sign counts.
float nearestFloat(DoubleWord v) {
    const float f = static_cast<float>(v.hi);
    if (v.lo == 0.0 || !isFinite(f)) return f;
    const double d = v.hi - static_cast<double>(f);  // exact: within half a float step
    if (d == 0.0) return f;
    // 2 hi - f, exact; a float exactly when hi is the midpoint between f and its neighbour.
    const double mirrored = v.hi + d;
    const float neighbour = static_cast<float>(mirrored);
    if (static_cast<double>(neighbour) != mirrored) return f;
    return (v.lo > 0.0) == (d > 0.0) ? neighbour : f;
}

// The integer nearest to v (ties to even); v itself when it has no fraction bits.
double nearestInteger(double v) {
    if (!(magnitude(v) < 0x1p52)) return v;
    const double shift = v < 0.0 ? -0x1p52 : 0x1p52;
    return (v + shift) - shift;
}

// k mod 4 of an integral double k, from 0 to 3.
int quarterTurns(double k) {
    if (magnitude(k) >= 0x1p62) return 0;  // a multiple of 2^10
    return static_cast<int>(static_cast<std::int64_t>(k) & 3);
}

// x - k pi/2 for the integer k nearest to x 2/pi. The products of k with the four parts of
// pi/2 are exact as double words, and the two leading pairs of terms are summed exactly
// before they meet, so every rounding happens on a partial sum no larger than
// |r| + |k| 2^-105. The absolute error is then below
// 2^-102 |r| + |k| 2^-207, and over every double |x| <= 2^22 the remainder is at least
// 2^-61 (a search over all multiples of pi/2 there: 2^-60.49 for the closest double,
// 0x1.6c6cbc45dc8dep+5), which makes the relative error below 2^-102.
struct Reduced {
    DoubleWord r;
    int quarterTurns;
};

Reduced reduceOnce(DoubleWord x) {
    // Near the top of the double range k pi/2 could round above the largest double; a
    // quotient of half the size leaves half of x for the next pass.
    const double scale = magnitude(x.hi) > 0x1p1020 ? 0.5 : 1.0;
    const double k = nearestInteger(x.hi * scale * kTwoOverPi);
    if (k == 0.0) return {x, 0};
    const DoubleWord p1 = twoProduct(k, kHalfPi[0]);
    const DoubleWord p2 = twoProduct(k, kHalfPi[1]);
    const DoubleWord p3 = twoProduct(k, kHalfPi[2]);
    const DoubleWord p4 = twoProduct(k, kHalfPi[3]);
    const DoubleWord leading = twoSum(x.hi, -p1.hi);
    const DoubleWord next = twoSum(-p1.lo, -p2.hi);
    DoubleWord r = plus(leading, next);
    r = plus(r, x.lo);
    r = plus(r, -p2.lo);
    r = plus(r, -p3.hi);
    r = plus(r, -p3.lo);
    r = plus(r, -p4.hi);
    r = plus(r, -p4.lo);
    return {r, quarterTurns(k)};
}

// Each pass leaves at most about 2^-50 of what it was given, so 1024 binades take
// about 21 passes; the bound only guards the loop, and a remainder that never comes inside
// is taken as 0 so that the results stay on the unit circle.
Reduced reduce(double x) {
    Reduced total{{x, 0.0}, 0};
    for (int pass = 0; pass < 64 && !(magnitude(total.r.hi) <= kKernelLimit); ++pass) {
        const Reduced step = reduceOnce(total.r);
        total.r = step.r;
        total.quarterTurns = (total.quarterTurns + step.quarterTurns) & 3;
    }
    if (!(magnitude(total.r.hi) <= kKernelLimit)) total.r = {0.0, 0.0};
    return total;
}

// Taylor series in Horner form for |r| <= kKernelLimit: every step shrinks the error that
// it carries by r^2/2 or less (0.31), so the result is within 2^-98 of sin r and of cos r,
// relatively.
struct DoubleWordPair {
    DoubleWord cosine;
    DoubleWord sine;
};

DoubleWordPair kernel(DoubleWord r) {
    constexpr int kTerms = 14;  // the last powers are r^28 and r^29
    const DoubleWord z = times(r, r);
    DoubleWord s = {1.0, 0.0};
    DoubleWord c = {1.0, 0.0};
    for (int n = kTerms; n >= 1; --n) {
        const double sineDivisor = static_cast<double>((2 * n) * (2 * n + 1));
        const double cosineDivisor = static_cast<double>((2 * n - 1) * (2 * n));
        s = plus(negate(dividedBy(times(s, z), sineDivisor)), 1.0);
        c = plus(negate(dividedBy(times(c, z), cosineDivisor)), 1.0);
    }
    return {c, times(r, s)};
}

// For x != 0: neither result is zero, as pi is irrational.
DoubleWordPair cosineAndSineWords(double x) {
    const Reduced reduced = reduce(x);
    const DoubleWordPair k = kernel(reduced.r);
    switch (reduced.quarterTurns) {
        case 1:
            return {negate(k.sine), k.cosine};
        case 2:
            return {negate(k.cosine), negate(k.sine)};
        case 3:
            return {k.sine, negate(k.cosine)};
        default:
            return k;
    }
}

// atan t for 0 < t <= 1 by Newton's method on tan: with theta the current angle,
// tan(atan t - theta) = (t cos theta - sin theta) / (cos theta + t sin theta) = d exactly, and
// atan d = d - d^3/3 to within d^5/5. The start is within 0.78% of atan t (0.0049 at
// most), so the first step leaves less than 2^-37 of it and the second less than 2^-180,
// far below the second step's own rounding: the result is within 2^-96 of atan t,
// relatively.
DoubleWord arcTangentOfRatio(DoubleWord t) {
    DoubleWord theta = {t.hi / (1.0 + 0.28 * t.hi * t.hi), 0.0};
    for (int step = 0; step < 2; ++step) {
        const DoubleWordPair cs = kernel(theta);
        const DoubleWord numerator = plus(times(cs.cosine, t), negate(cs.sine));
        const DoubleWord denominator = plus(cs.cosine, times(cs.sine, t));
        const DoubleWord d = dividedBy(numerator, denominator);
        const DoubleWord cubeThird = dividedBy(times(times(d, d), d), 3.0);
        theta = plus(theta, plus(d, negate(cubeThird)));
    }
    return theta;
}

// y / x for floats y and x, 0 < y <= x: the low word from the exact remainder.
DoubleWord ratio(double y, double x) { return dividedBy(DoubleWord{y, 0.0}, x); }

// The nearest float to v m. The magnitudes are multiplied and the sign applied last, so
// that a product too small for a double still rounds to a zero of the right sign; v is
// never zero here, and for a zero or non-finite m the IEEE product of v's leading word is
// the exact one.
float nearestProduct(DoubleWord v, double m) {
    if (m == 0.0 || !isFinite(m)) return static_cast<float>(v.hi * m);
    const bool negative = (v.hi < 0.0) != (m < 0.0);
    const DoubleWord vMagnitude = v.hi < 0.0 ? negate(v) : v;
    const float f = nearestFloat(times(vMagnitude, magnitude(m)));
    return negative ? -f : f;
}

}  // namespace

CosineSine cosineAndSine(double x) { return cosineAndSineTimes(x, 1.0f); }

CosineSine cosineAndSineTimes(double x, float m) {
    const double factor = m;
    if (!isFinite(x)) {
        const float nan = static_cast<float>((x - x) * factor);
        return {nan, nan};
    }
    // cos 0 m and sin 0 m are exact, with the signs of IEEE multiplication.
    if (x == 0.0) return {static_cast<float>(1.0 * factor), static_cast<float>(x * factor)};
    const DoubleWordPair cs = cosineAndSineWords(x);
    return {nearestProduct(cs.cosine, factor), nearestProduct(cs.sine, factor)};
}

float arcTangent2(float y, float x) {
    // A NaN operand comes back quieted, x's when both are NaN, as from C's x + y on SSE.
    if (isNaN(x)) return x + 1.0f;
    if (isNaN(y)) return y + 1.0f;
    const bool negativeY = signBit(y);
    const bool negativeX = signBit(x);
    const double ay = magnitude(y);
    const double ax = magnitude(x);

    DoubleWord angle;
    if (ay == 0.0) {
        angle = negativeX ? kPiWord : DoubleWord{0.0, 0.0};
    } else if (!isFinite(ay) && !isFinite(ax)) {
        angle = dividedBy(negativeX ? times(kPiWord, 3.0) : kPiWord, 4.0);
    } else if (!isFinite(ay) || ax == 0.0) {
        angle = kHalfPiWord;
    } else if (!isFinite(ax)) {
        angle = negativeX ? kPiWord : DoubleWord{0.0, 0.0};
    } else {
        if (ay <= ax) {
            angle = arcTangentOfRatio(ratio(ay, ax));
        } else {
            angle = plus(kHalfPiWord, negate(arcTangentOfRatio(ratio(ax, ay))));
        }
        if (negativeX) angle = plus(kPiWord, negate(angle));
    }
    const float result = nearestFloat(angle);
    return negativeY ? -result : result;
}

}  // namespace ovfx
