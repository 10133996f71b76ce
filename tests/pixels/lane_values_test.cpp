// The lane values of every instruction set against the scalar expressions that the kernels
// and the row conversions reproduce with them: each operation, lane by lane, on pairs of
// ordinary and special floats (both zeros, NaNs with payloads, infinities, denormals,
// values beyond the 32-bit range and at the rounding boundaries).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/color_math.h"
#include "pixels/instruction_set.h"
#include "tests/common/float_bits.h"
#include "tests/pixels/lane_probe.h"

using ovfx::test_bits::bitsOf;
using ovfx::test_bits::floatOfBits;
using ovfx_lane_test::LaneResults;

namespace {

// Holds the lane probes to the scalar expressions they stand in for. kPairs supplies the inputs,
// and kOperations ties a field of LaneResults to a scalar lambda that computes the expected bits.
// probesHere picks the probes this CPU can run, and forEachBlock feeds them the pairs a block at a
// time and hands the results to a test. A new operation needs a field in LaneResults, a line in
// the probe body and a row in kOperations. The any and all results describe a whole block, so two
// separate tests cover them.
struct PairCase {
    const char* name;
    float a;
    float b;
};

// NaNs are built from bits, since the sign, payload and signalling state matter to the operations
// that must match exactly. The order of the rows decides which pairs share a block, and with it
// what any() and all() see.
const PairCase kPairs[] = {
    {"ordered", 1.5f, 2.25f},
    {"equal", 0.75f, 0.75f},
    {"descending, signs differ", 3.0f, -2.0f},
    {"zero and negative zero", 0.0f, -0.0f},
    {"negative zero and zero", -0.0f, 0.0f},
    {"quiet NaN first", floatOfBits(0x7FC00000u), 1.0f},
    {"quiet NaN second", 1.0f, floatOfBits(0x7FC00000u)},
    {"negative NaN with payload first", floatOfBits(0xFFC12345u), -3.0f},
    {"signalling NaN first", floatOfBits(0x7F800001u), 2.0f},
    {"infinities", INFINITY, -INFINITY},
    {"infinity and a finite", INFINITY, 2.0f},
    {"denormals", 1e-40f, -1e-41f},
    {"largest finite", FLT_MAX, -FLT_MAX},
    {"beyond the 32-bit range", 3e9f, -3e9f},
    {"ties, even neighbour", 2.5f, -2.5f},
    {"ties, odd neighbour", 3.5f, -3.5f},
    {"at 2^23", 8388607.5f, 8388608.0f},
    {"just below one half", 0.49999997f, -0.49999997f},
    {"small integers", 7.0f, 3.0f},
    {"negative halves", -0.5f, -1.5f},
    {"fastPow: a square root of one half", 0.5f, 0.5f},
    {"fastPow: a negative power of two", 2.0f, -3.0f},
    {"fastPow: a luma and a gamma", 0.71f, 0.45454547f},
    {"fastPow: a shadow and a steep gamma", 0.03f, 2.2f},
};

std::uint32_t maskOf(bool holds) { return holds ? 0xFFFFFFFFu : 0u; }

// Scalar counterpart of the packed float to int32 conversion, which answers INT32_MIN for whatever
// does not fit.
std::int32_t roundedInCurrentMode(float a) {
    // Written as a negated range test so that a NaN, for which both comparisons are false, also
    // lands here. The upper bound is exclusive because 2^31 itself does not fit; casting such a
    // value would be undefined behaviour.
    if (!(a >= -2147483648.0f && a < 2147483648.0f)) {
        return INT32_MIN;
    }
    // Under the default rounding mode ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and
    // -0.5 gives 0.
    return static_cast<std::int32_t>(std::nearbyint(a));
}

// Which NaN an arithmetic operation returns is not fixed between scalar and vector code
// (operands of commutative operations trade places, constants fold), so there any NaN
// will do; every other operation must give the very bits.
enum class Match { Bits, BitsOrAnyNaN };

// One row of the comparison: where the probe left its result, how strictly to compare it, and the
// scalar expression. The lambdas capture nothing, which is what lets them convert to the plain
// function pointer.
struct Operation {
    const char* name;
    std::uint32_t LaneResults::*field;
    Match match;
    std::uint32_t (*expected)(float a, float b);
};

// The scalar forms are spelled out where the choice of operand matters: a > b ? a : b yields b
// when either input is a NaN and when the inputs are zeros of opposite sign. For (1, NaN) that is
// the NaN, for (NaN, 1) it is 1. The integer rows work on unsigned values, so sums and differences
// wrap modulo 2^32 and the right shift brings in zeros; only the conversion to float reads the
// bits as signed.
const Operation kOperations[] = {
    {"a + b", &LaneResults::sum, Match::BitsOrAnyNaN, [](float a, float b) { return bitsOf(a + b); }},
    {"a - b", &LaneResults::difference, Match::BitsOrAnyNaN, [](float a, float b) { return bitsOf(a - b); }},
    {"a * b", &LaneResults::product, Match::BitsOrAnyNaN, [](float a, float b) { return bitsOf(a * b); }},
    {"a / b", &LaneResults::quotient, Match::BitsOrAnyNaN, [](float a, float b) { return bitsOf(a / b); }},
    {"a < b", &LaneResults::less, Match::Bits, [](float a, float b) { return maskOf(a < b); }},
    {"a <= b", &LaneResults::lessEqual, Match::Bits, [](float a, float b) { return maskOf(a <= b); }},
    {"a > b", &LaneResults::greater, Match::Bits, [](float a, float b) { return maskOf(a > b); }},
    {"a >= b", &LaneResults::greaterEqual, Match::Bits, [](float a, float b) { return maskOf(a >= b); }},
    {"a == b", &LaneResults::equal, Match::Bits, [](float a, float b) { return maskOf(a == b); }},
    {"a != b", &LaneResults::notEqual, Match::Bits, [](float a, float b) { return maskOf(a != b); }},
    {"max(a, b) as a > b ? a : b", &LaneResults::maximum, Match::Bits,
     [](float a, float b) { return bitsOf(a > b ? a : b); }},
    {"min(a, b) as a < b ? a : b", &LaneResults::minimum, Match::Bits,
     [](float a, float b) { return bitsOf(a < b ? a : b); }},
    {"fabs(a)", &LaneResults::magnitude, Match::Bits, [](float a, float) { return bitsOf(a) & 0x7FFFFFFFu; }},
    {"copysign(a, b)", &LaneResults::withSignOfB, Match::Bits,
     [](float a, float b) { return (bitsOf(a) & 0x7FFFFFFFu) | (bitsOf(b) & 0x80000000u); }},
    {"(a < b) & (a >= 0)", &LaneResults::lessAndNotNegative, Match::Bits,
     [](float a, float b) { return maskOf(a < b && a >= 0.0f); }},
    {"(a < b) | (a == b)", &LaneResults::lessOrEqual, Match::Bits,
     [](float a, float b) { return maskOf(a < b || a == b); }},
    {"~(a < b) & (a != b)", &LaneResults::notLessAndNotEqual, Match::Bits,
     [](float a, float b) { return maskOf(!(a < b) && a != b); }},
    {"select(a < b, a, b)", &LaneResults::selectLess, Match::Bits,
     [](float a, float b) { return bitsOf(a < b ? a : b); }},
    {"zeroUnless(a < b, a)", &LaneResults::zeroUnlessLess, Match::Bits,
     [](float a, float b) { return a < b ? bitsOf(a) : 0u; }},
    {"zeroWhere(a < b, a)", &LaneResults::zeroWhereLess, Match::Bits,
     [](float a, float b) { return a < b ? 0u : bitsOf(a); }},
    {"minusOneWhere(a < b)", &LaneResults::minusOneWhereLess, Match::Bits,
     [](float a, float b) { return maskOf(a < b); }},
    {"truncateToInt32(a)", &LaneResults::truncated, Match::Bits,
     [](float a, float) { return static_cast<std::uint32_t>(OvFilter::truncateToInt32(a)); }},
    {"roundToInt32(a), to nearest", &LaneResults::rounded, Match::Bits,
     [](float a, float) { return static_cast<std::uint32_t>(roundedInCurrentMode(a)); }},
    {"floatFromBits(floatBits(a))", &LaneResults::bitsBack, Match::Bits, [](float a, float) { return bitsOf(a); }},
    {"float(bits of a)", &LaneResults::intToFloat, Match::Bits,
     [](float a, float) { return bitsOf(static_cast<float>(static_cast<std::int32_t>(bitsOf(a)))); }},
    {"bits of a + bits of b", &LaneResults::intSum, Match::Bits, [](float a, float b) { return bitsOf(a) + bitsOf(b); }},
    {"bits of a - bits of b", &LaneResults::intDifference, Match::Bits,
     [](float a, float b) { return bitsOf(a) - bitsOf(b); }},
    {"bits of a & bits of b", &LaneResults::intAnd, Match::Bits, [](float a, float b) { return bitsOf(a) & bitsOf(b); }},
    {"bits of a | bits of b", &LaneResults::intOr, Match::Bits, [](float a, float b) { return bitsOf(a) | bitsOf(b); }},
    {"bits of a << 7", &LaneResults::intShiftLeft7, Match::Bits, [](float a, float) { return bitsOf(a) << 7; }},
    {"bits of a >> 7, logical", &LaneResults::intShiftRight7, Match::Bits,
     [](float a, float) { return bitsOf(a) >> 7; }},
    {"bits of a == bits of b", &LaneResults::intEqual, Match::Bits,
     [](float a, float b) { return maskOf(bitsOf(a) == bitsOf(b)); }},
    {"double a + double b, to float", &LaneResults::doubleSum, Match::BitsOrAnyNaN,
     [](float a, float b) { return bitsOf(static_cast<float>(static_cast<double>(a) + static_cast<double>(b))); }},
    {"double a - double b, to float", &LaneResults::doubleDifference, Match::BitsOrAnyNaN,
     [](float a, float b) { return bitsOf(static_cast<float>(static_cast<double>(a) - static_cast<double>(b))); }},
    {"double a * double b, to float", &LaneResults::doubleProduct, Match::BitsOrAnyNaN,
     [](float a, float b) { return bitsOf(static_cast<float>(static_cast<double>(a) * static_cast<double>(b))); }},
    {"double a / double b, to float", &LaneResults::doubleQuotient, Match::BitsOrAnyNaN,
     [](float a, float b) { return bitsOf(static_cast<float>(static_cast<double>(a) / static_cast<double>(b))); }},
    {"a through double", &LaneResults::throughDouble, Match::BitsOrAnyNaN,
     [](float a, float) { return bitsOf(static_cast<float>(static_cast<double>(a))); }},
    {"nearestEven(a)", &LaneResults::nearestEvenOfA, Match::Bits,
     [](float a, float) { return bitsOf(OvFilter::nearestEven(a)); }},
    {"fastPow(a, b)", &LaneResults::fastPowAB, Match::Bits,
     [](float a, float b) { return bitsOf(OvFilter::fastPow(a, b)); }},
};

// With the sign masked off, infinity is exactly 0x7F800000 and NaNs lie above it: 0xFFC12345
// becomes 0x7FC12345 and counts, 0xFF800000 does not. Working on bits keeps the float unit out of
// it.
bool isNaN(std::uint32_t bits) { return (bits & 0x7FFFFFFFu) > 0x7F800000u; }

// The set serves for the check of CPU support and for naming the culprit in messages; run returns
// how many lanes it filled.
struct Probe {
    ovfx::pixels::InstructionSet set;
    int (*run)(const float* a, const float* b, LaneResults* out);
};

std::vector<Probe> probesHere() {
    std::vector<Probe> probes = {{ovfx::pixels::InstructionSet::Sse2, &ovfx_lane_test::sse2LaneProbe}};
    // Executing AVX2 code on a CPU without it would end the process, so the probe is only listed
    // after this check. On such a machine the tests still pass, having covered SSE2 alone.
    if (ovfx::pixels::instructionSetSupported(ovfx::pixels::InstructionSet::Avx2)) {
        probes.push_back({ovfx::pixels::InstructionSet::Avx2, &ovfx_lane_test::avx2LaneProbe});
    }
    return probes;
}

// The pairs in blocks of the probe's width, the last block filled up from the first pairs;
// `body` gets each block's case indices and its results.
template <class Body>
void forEachBlock(const Probe& probe, Body body) {
    constexpr int kPairCount = sizeof kPairs / sizeof kPairs[0];
    // The width is unknown until a probe has run, so the step of the loop is set inside its body.
    // A probe has to return a positive count, or the loop would not advance.
    int lanes = 0;
    for (int first = 0; first == 0 || first < kPairCount; first += lanes) {
        float a[ovfx_lane_test::kMaxLanes];
        float b[ovfx_lane_test::kMaxLanes];
        int cases[ovfx_lane_test::kMaxLanes];
        // Fills the arrays to the largest width, because the probe may read that many. With 24
        // pairs and a width of 8 the blocks start at 0, 8 and 16. At a width of 4 the last one
        // starts at 20, and its spare places 4 to 7 wrap to pairs 0 to 3, which the probe does not
        // read.
        for (int i = 0; i < ovfx_lane_test::kMaxLanes; ++i) {
            cases[i] = (first + i) % kPairCount;
            a[i] = kPairs[cases[i]].a;
            b[i] = kPairs[cases[i]].b;
        }
        // Left uninitialised; the probe writes only the first lanes entries, so a body must not
        // look beyond them.
        LaneResults results[ovfx_lane_test::kMaxLanes];
        lanes = probe.run(a, b, results);
        body(cases, results, lanes);
    }
}

TEST(LaneValues, EveryOperationGivesTheScalarResultInEveryLane) {
    for (const Probe& probe : probesHere()) {
        forEachBlock(probe, [&](const int* cases, const LaneResults* results, int lanes) {
            for (int lane = 0; lane < lanes; ++lane) {
                const PairCase& c = kPairs[cases[lane]];
                for (const Operation& op : kOperations) {
                    // The member pointer picks the field that belongs to this operation from the
                    // lane's results.
                    const std::uint32_t got = results[lane].*op.field;
                    const std::uint32_t expected = op.expected(c.a, c.b);
                    // The looser match still asks for a NaN on both sides, so a number in place of
                    // a NaN fails. Infinity minus infinity shows the need for it: the processor
                    // produces 0xFFC00000, while a constant folded in advance may have the sign
                    // bit clear.
                    const bool matches =
                        got == expected || (op.match == Match::BitsOrAnyNaN && isNaN(expected) && isNaN(got));
                    // Non-fatal, so one run lists the failing combinations of set, operation, pair
                    // and lane. The lane number is streamed before std::hex, which stays in force
                    // for both values after it.
                    EXPECT_TRUE(matches) << ovfx::pixels::instructionSetName(probe.set) << ", " << op.name << " for "
                                         << c.name << " (lane " << lane << "): got 0x" << std::hex << got
                                         << ", expected 0x" << expected;
                }
            }
        });
    }
}

TEST(LaneValues, AnyAndAllLookAtEveryLaneOfTheBlock) {
    for (const Probe& probe : probesHere()) {
        forEachBlock(probe, [&](const int* cases, const LaneResults* results, int lanes) {
            // The starting values are those of an empty block: nothing holds yet for any, nothing
            // has failed yet for all.
            bool anyLess = false;
            bool allLess = true;
            bool anyNotLess = false;
            std::string block;
            for (int lane = 0; lane < lanes; ++lane) {
                const PairCase& c = kPairs[cases[lane]];
                anyLess = anyLess || c.a < c.b;
                allLess = allLess && c.a < c.b;
                // Negates the comparison instead of using >=, so that a pair with a NaN counts as
                // not less, just as ~ flips its mask lane.
                anyNotLess = anyNotLess || !(c.a < c.b);
                // The answer depends on the block as a whole, so the message names its pairs
                // rather than a single case.
                block += std::string(lane == 0 ? "" : ", ") + c.name;
            }
            const std::string where = std::string(ovfx::pixels::instructionSetName(probe.set)) + ", block " + block;
            // Reading lane 0 is enough, because the probe writes the same 0 or 1 to the lanes of a
            // block.
            EXPECT_EQ(results[0].anyLess, anyLess ? 1u : 0u) << where << ": any(a < b)";
            EXPECT_EQ(results[0].allLess, allLess ? 1u : 0u) << where << ": all(a < b)";
            EXPECT_EQ(results[0].anyNotLess, anyNotLess ? 1u : 0u) << where << ": any(~(a < b))";
        });
    }
}

// Every lane alike, and one lane apart from the others in each position: any() and all()
// must see every lane.
TEST(LaneValues, AnyAndAllSeeEachLane) {
    // Describes a block in which one lane disagrees with the rest, the arrangement that exposes an
    // any() or all() that overlooks a lane.
    struct Pattern {
        const char* name;
        bool others;  // whether a < b holds in the lanes other than the one apart
    };
    const Pattern kPatterns[] = {{"only this lane holds", false}, {"only this lane fails", true}};
    for (const Probe& probe : probesHere()) {
        // The uniform blocks come first: 1.0 < 1.5 holds throughout, or 2.0 < 1.5 fails
        // throughout. They are the cases in which all() must be true and any() must be false.
        for (const bool every : {true, false}) {
            float a[ovfx_lane_test::kMaxLanes];
            float b[ovfx_lane_test::kMaxLanes];
            for (int i = 0; i < ovfx_lane_test::kMaxLanes; ++i) {
                a[i] = every ? 1.0f : 2.0f;
                b[i] = 1.5f;
            }
            LaneResults results[ovfx_lane_test::kMaxLanes];
            probe.run(a, b, results);
            const std::string where = std::string(ovfx::pixels::instructionSetName(probe.set)) +
                                      (every ? ", every lane holds" : ", no lane holds");
            EXPECT_EQ(results[0].anyLess, every ? 1u : 0u) << where << ": any(a < b)";
            EXPECT_EQ(results[0].allLess, every ? 1u : 0u) << where << ": all(a < b)";
            EXPECT_EQ(results[0].anyNotLess, every ? 0u : 1u) << where << ": any(~(a < b))";
        }
        for (const Pattern& pattern : kPatterns) {
            // Moves the odd lane through the positions, since a lane missing from the combined
            // mask would only be noticed when it is the one that differs.
            for (int apart = 0; apart < ovfx_lane_test::kMaxLanes; ++apart) {
                float a[ovfx_lane_test::kMaxLanes];
                float b[ovfx_lane_test::kMaxLanes];
                for (int i = 0; i < ovfx_lane_test::kMaxLanes; ++i) {
                    // The lane apart gets the opposite of the others. With others false and apart
                    // 2, a is 2, 2, 1, 2 and so on against 1.5, so lane 2 alone is less.
                    const bool holds = i == apart ? !pattern.others : pattern.others;
                    a[i] = holds ? 1.0f : 2.0f;
                    b[i] = 1.5f;
                }
                LaneResults results[ovfx_lane_test::kMaxLanes];
                const int lanes = probe.run(a, b, results);
                // Past the probe's width the odd lane lies outside what was compared and the block
                // is uniform, so the expectations below would no longer apply. The width is only
                // known after the run, hence the check here and not in the loop condition.
                if (apart >= lanes) {
                    break;
                }
                const std::string where = std::string(ovfx::pixels::instructionSetName(probe.set)) + ", " +
                                          pattern.name + ": lane " + std::to_string(apart);
                // The same three answers fit both patterns: a mixed block has a lane that holds
                // and one that fails, whichever of the two is in the minority.
                EXPECT_EQ(results[0].anyLess, 1u) << where << ": any(a < b)";
                EXPECT_EQ(results[0].allLess, 0u) << where << ": all(a < b)";
                EXPECT_EQ(results[0].anyNotLess, 1u) << where << ": any(~(a < b))";
            }
        }
    }
}

}  // namespace
