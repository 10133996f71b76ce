// The probe of lane_probe.h written once over a set of lanes; included by the probe unit
// of each instruction set after its lanes header. Everything here has internal linkage.
#pragma once

#include "renderer/color_math.h"
#include "tests/pixels/lane_probe.h"

namespace ovfx_lane_test {
namespace {

// Sends one block of pairs through the lane operations and records the results as bit patterns. It
// loads both inputs once, computes a result vector per operation, and lets the put helpers spread
// that vector over one field of out, so out[i] ends up describing lane i. The types and the
// operators on them come from V, which lets the same body serve more than one instruction set. The
// caller provides at least V::kLanes elements in a, b and out, and gets that count back.
template <class V>
int probeLanes(const float* a, const float* b, LaneResults* out) {
    using F = typename V::F;
    using I = typename V::I;
    using D = typename V::D;
    using M = typename V::M;
    // Stores the whole vector before picking it apart, so V::kLanes must not exceed kMaxLanes or
    // the buffer would overflow.
    const auto put = [out](std::uint32_t LaneResults::*field, I bits) {
        std::uint32_t lanes[kMaxLanes];
        bits.store(lanes);
        for (int i = 0; i < V::kLanes; ++i) {
            out[i].*field = lanes[i];
        }
    };
    // Reinterprets instead of converting, which preserves the sign of zero and NaN payloads.
    const auto putFloat = [&put](std::uint32_t LaneResults::*field, F x) { put(field, floatBits(x)); };
    // A lane that holds becomes -1, that is 0xFFFFFFFF; the others become 0.
    const auto putMask = [&put](std::uint32_t LaneResults::*field, M m) { put(field, minusOneWhere(m)); };
    // any() and all() give one answer for the block, which is repeated in its lanes.
    const auto putBool = [out](std::uint32_t LaneResults::*field, bool value) {
        for (int i = 0; i < V::kLanes; ++i) {
            out[i].*field = value ? 1 : 0;
        }
    };

    const F x = F::load(a);
    const F y = F::load(b);
    putFloat(&LaneResults::sum, x + y);
    putFloat(&LaneResults::difference, x - y);
    putFloat(&LaneResults::product, x * y);
    putFloat(&LaneResults::quotient, x / y);
    putMask(&LaneResults::less, x < y);
    putMask(&LaneResults::lessEqual, x <= y);
    putMask(&LaneResults::greater, x > y);
    putMask(&LaneResults::greaterEqual, x >= y);
    putMask(&LaneResults::equal, x == y);
    putMask(&LaneResults::notEqual, x != y);
    putFloat(&LaneResults::maximum, max(x, y));
    putFloat(&LaneResults::minimum, min(x, y));
    putFloat(&LaneResults::magnitude, fabs(x));
    putFloat(&LaneResults::withSignOfB, copysign(x, y));

    const M less = x < y;
    putMask(&LaneResults::lessAndNotNegative, less & (x >= 0.0f));
    putMask(&LaneResults::lessOrEqual, less | (x == y));
    putMask(&LaneResults::notLessAndNotEqual, ~less & (x != y));
    putFloat(&LaneResults::selectLess, select(less, x, y));
    putFloat(&LaneResults::zeroUnlessLess, zeroUnless(less, x));
    putFloat(&LaneResults::zeroWhereLess, zeroWhere(less, x));
    put(&LaneResults::minusOneWhereLess, minusOneWhere(less));
    putBool(&LaneResults::anyLess, any(less));
    putBool(&LaneResults::allLess, all(less));
    // A lane with a NaN is not less, so it counts here, although x >= y is false for it too.
    putBool(&LaneResults::anyNotLess, any(~less));

    put(&LaneResults::truncated, truncateToInt32(x));
    put(&LaneResults::rounded, roundToInt32(x));
    putFloat(&LaneResults::bitsBack, floatFromBits(floatBits(x)));
    const I i = floatBits(x);
    const I j = floatBits(y);
    // Converts the bit pattern as a number: 1.5f has the bits 0x3FC00000 and becomes
    // 1069547520.0f.
    putFloat(&LaneResults::intToFloat, static_cast<F>(i));
    put(&LaneResults::intSum, i + j);
    put(&LaneResults::intDifference, i - j);
    put(&LaneResults::intAnd, i & j);
    put(&LaneResults::intOr, i | j);
    put(&LaneResults::intShiftLeft7, i << 7);
    put(&LaneResults::intShiftRight7, i >> 7);
    putMask(&LaneResults::intEqual, i == j);

    // A double is twice as wide as a float, so each input takes two double vectors; fromDoubles
    // narrows them and expects the low half first.
    const D xLow = V::lowToDouble(x);
    const D xHigh = V::highToDouble(x);
    const D yLow = V::lowToDouble(y);
    const D yHigh = V::highToDouble(y);
    putFloat(&LaneResults::doubleSum, V::fromDoubles(xLow + yLow, xHigh + yHigh));
    putFloat(&LaneResults::doubleDifference, V::fromDoubles(xLow - yLow, xHigh - yHigh));
    putFloat(&LaneResults::doubleProduct, V::fromDoubles(xLow * yLow, xHigh * yHigh));
    putFloat(&LaneResults::doubleQuotient, V::fromDoubles(xLow / yLow, xHigh / yHigh));
    putFloat(&LaneResults::throughDouble, V::fromDoubles(xLow, xHigh));

    putFloat(&LaneResults::nearestEvenOfA, OvFilter::nearestEven(x));
    putFloat(&LaneResults::fastPowAB, OvFilter::fastPow(x, y));
    return V::kLanes;
}

}  // namespace
}  // namespace ovfx_lane_test
