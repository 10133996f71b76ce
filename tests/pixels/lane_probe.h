// What one set of lanes makes of a block of input pairs (a[i], b[i] in lane i): every lane
// value operation that the kernels and the row conversions are written with, each result
// as the bit pattern of its lane. The probes are defined in the translation unit of each
// instruction set; this header declares them with plain data only, so that a unit compiled
// for a wider set defines no inline function that another unit could share.
#pragma once

#include <cstdint>

namespace ovfx_lane_test {

inline constexpr int kMaxLanes = 8;

struct LaneResults {
    // Float arithmetic and its comparisons, the masks as 0 or all ones.
    std::uint32_t sum, difference, product, quotient;
    std::uint32_t less, lessEqual, greater, greaterEqual, equal, notEqual;
    std::uint32_t maximum, minimum, magnitude, withSignOfB;
    // Masks combined and applied.
    std::uint32_t lessAndNotNegative, lessOrEqual, notLessAndNotEqual;
    std::uint32_t selectLess, zeroUnlessLess, zeroWhereLess, minusOneWhereLess;
    std::uint32_t anyLess, allLess, anyNotLess;  // 0 or 1, the same in every lane of a block
    // Conversions between floats and 32-bit integers.
    std::uint32_t truncated, rounded, bitsBack, intToFloat;
    // The bit patterns of a and b as integers.
    std::uint32_t intSum, intDifference, intAnd, intOr, intShiftLeft7, intShiftRight7, intEqual;
    // Through double lanes and back to float.
    std::uint32_t doubleSum, doubleDifference, doubleProduct, doubleQuotient, throughDouble;
    // The colour math templates instantiated with the lanes.
    std::uint32_t nearestEvenOfA, fastPowAB;
};

// Fills out[0 .. lanes) from a[0 .. lanes) and b[0 .. lanes); returns the lane count.
int sse2LaneProbe(const float* a, const float* b, LaneResults* out);
// Only where the CPU runs AVX2.
int avx2LaneProbe(const float* a, const float* b, LaneResults* out);

}  // namespace ovfx_lane_test
