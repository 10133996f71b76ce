// The vector rounding of working values to 8-bit codes against the scalar roundToCode, on
// every instruction set the machine runs: every float from a quarter to 256 and from -1 to
// minus a quarter, where the rounding, the cap and the ties lie, a stride through the floats
// whose code is 0 either way, and a table of the values beyond them, NaNs and infinities of
// every class included. A trial rounding that was wrong for a single input (the largest
// float below one half) is the fault this catches.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/sample_coding.h"
#include "pixels/instruction_set.h"
#include "tests/common/float_bits.h"
#include "tests/conversion/byte_code_probe.h"
#include "tests/common/vector_path_comparison.h"

using ovfx::pixels::InstructionSet;
using ovfx::test_bits::bitsOf;
using ovfx::test_bits::floatOfBits;

namespace {

using ByteCodes = void (*)(const float* x, std::int32_t count, std::uint8_t* codes);

struct Probe {
    InstructionSet set;
    ByteCodes run;
};

std::vector<Probe> probesHere() {
    std::vector<Probe> probes;
    for (InstructionSet set : ovfx_vector_test::vectorSetsHere()) {
        probes.push_back({set, set == InstructionSet::Avx2 ? &ovfx_lane_test::avx2ByteCodes
                                                            : &ovfx_lane_test::sse2ByteCodes});
    }
    return probes;
}

constexpr std::int32_t kBlock = 1 << 16;

// Compares every probe's codes of x[0 .. count) (count a multiple of 8) with the scalar's;
// names the first value and channel that differ. Returns false at the first difference.
bool sameCodes(const std::vector<Probe>& probes, const std::vector<float>& x, std::int32_t count) {
    // Kept from block to block: a sweep has tens of thousands of them.
    static std::vector<std::uint8_t> expected;
    static std::vector<std::uint8_t> codes;
    expected.resize(4 * static_cast<std::size_t>(count));
    codes.resize(expected.size());
    for (std::int32_t i = 0; i < count; ++i) {
        std::memset(&expected[4 * static_cast<std::size_t>(i)], static_cast<int>(ovfx::conversion::roundToCode(x[i], 255.0f)), 4);
    }
    for (const Probe& probe : probes) {
        probe.run(x.data(), count, codes.data());
        if (codes == expected) {
            continue;
        }
        for (std::size_t k = 0; k < codes.size(); ++k) {
            if (codes[k] != expected[k]) {
                const float value = x[k / 4];
                ADD_FAILURE() << ovfx::pixels::instructionSetName(probe.set) << ": x = " << value << " (bits 0x"
                              << std::hex << bitsOf(value) << std::dec << ") channel " << k % 4 << " gave "
                              << int{codes[k]} << ", the scalar " << int{expected[k]};
                return false;
            }
        }
    }
    return true;
}

// The bit patterns from `first` to `last` inclusive, in one sign's increasing order, every
// `stride`-th of them and the last.
void expectSameCodesForPatterns(std::uint32_t first, std::uint32_t last, std::uint32_t stride) {
    const std::vector<Probe> probes = probesHere();
    std::vector<float> x(kBlock);
    for (std::uint64_t start = first; start <= last; start += static_cast<std::uint64_t>(kBlock) * stride) {
        for (std::int32_t count = 0; count < kBlock; ++count) {
            // The last block is filled up with the last pattern.
            const std::uint64_t bits = start + static_cast<std::uint64_t>(count) * stride;
            x[count] = floatOfBits(static_cast<std::uint32_t>(bits <= last ? bits : last));
        }
        if (!sameCodes(probes, x, kBlock)) {
            return;
        }
    }
}

// Every float from a quarter to 256: the ties n + 0.5, their neighbours, the largest float
// below one half, the cap at 255 and the values just past it.
TEST(ByteCodeRounding, EveryFloatFromAQuarterTo256) { expectSameCodesForPatterns(0x3E800000u, 0x43800000u, 1); }

// Every float from -1 to minus a quarter, where x + 0.5 lies from -0.5 to 0.25.
TEST(ByteCodeRounding, EveryFloatFromMinusOneToMinusAQuarter) {
    expectSameCodesForPatterns(0xBE800000u, 0xBF800000u, 1);
}

// Where x + 0.5 stays below 0.75 or at most -0.5, every code is 0: a stride through the
// patterns (coprime to the mantissa's powers of two), denormals and zeros included.
TEST(ByteCodeRounding, FloatsOfMagnitudeBelowAQuarterAndFromMinusOneToMinus256) {
    expectSameCodesForPatterns(0x00000000u, 0x3E800000u, 61);
    expectSameCodesForPatterns(0x80000000u, 0xBE800000u, 61);
    expectSameCodesForPatterns(0xBF800000u, 0xC3800000u, 61);
}

TEST(ByteCodeRounding, ValuesBeyondTheSweepsNaNsAndInfinities) {
    const float kLargestBelowHalf = 0x1.fffffep-2f;
    std::vector<float> x = {
        // NaNs: quiet and signalling, both signs, with and without payload, the largest.
        floatOfBits(0x7FC00000u), floatOfBits(0xFFC00000u), floatOfBits(0x7FC12345u), floatOfBits(0x7F800001u),
        floatOfBits(0xFF800001u), floatOfBits(0x7FBFFFFFu), floatOfBits(0x7FFFFFFFu), floatOfBits(0xFFFFFFFFu),
        // The infinities, the largest finite floats and the ends of the 32-bit range.
        floatOfBits(0x7F800000u), floatOfBits(0xFF800000u), floatOfBits(0x7F7FFFFFu), floatOfBits(0xFF7FFFFFu),
        2147483648.0f, -2147483648.0f, 2147483520.0f, -2147483520.0f, 4294967296.0f, -4294967296.0f, 1e30f, -1e30f,
        // Just beyond the sweeps, and the one value that rounds up on its own.
        256.00003f, -256.00003f, 65535.5f, -65535.5f, 8388607.5f, 16777216.0f, kLargestBelowHalf, -kLargestBelowHalf};
    while (x.size() % 8 != 0) {
        x.push_back(x.back());
    }
    sameCodes(probesHere(), x, static_cast<std::int32_t>(x.size()));
}

}  // namespace
