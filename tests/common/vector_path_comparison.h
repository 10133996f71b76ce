// Inputs for comparing the vector paths with the scalar reference: special and random
// values, the instruction sets this machine runs, and the count of rand() draws.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixels/instruction_set.h"
#include "tests/common/float_bits.h"

namespace ovfx_vector_test {

using ovfx::test_bits::floatOfBits;

// NaNs of both signs, with and without payload, a signalling NaN and the infinities.
inline std::vector<float> nonFiniteValues() {
    return {floatOfBits(0x7FC00000u), floatOfBits(0xFFC00000u), floatOfBits(0x7FC12345u), floatOfBits(0x7F800001u),
            floatOfBits(0x7F800000u), floatOfBits(0xFF800000u)};
}

// Both zeros, denormals, the largest floats, values at the 2^23 boundary of the rounding
// helpers and the half-way lumas of the histogram bins.
inline std::vector<float> finiteSpecialValues() {
    return {0.0f,           -0.0f,          1e-40f,          -1e-40f,       floatOfBits(0x7F7FFFFFu), floatOfBits(0xFF7FFFFFu),
            1e30f,          -1e30f,         8388608.0f,      8388607.5f,    -8388607.5f,          0.5f / 255.0f,
            1.5f / 255.0f,  2.5f / 255.0f,  254.5f / 255.0f, 0.5f,          1.0f,                 1.2f,
            -0.1f,          -1.0f,          2.0f,            0.25f};
}

// The breakpoints of the render command and the middles of its transitions.
inline std::vector<float> thresholdLumas() {
    return {64.0f / 255.0f, 69.0f / 255.0f, 74.0f / 255.0f, 182.0f / 255.0f, 187.0f / 255.0f, 192.0f / 255.0f};
}

// Deterministic values: mostly uniform in [low, high], sometimes a special value or, for
// luma, a threshold.
//
// IEEE arithmetic leaves open which NaN an operation returns when both operands are NaN,
// and compilers swap the operands of additions and products freely, in scalar and vector
// code alike. So a pixel gets a NaN or an infinity in at most one of the channels that
// are computed with (a `wild` channel, chosen per pixel); with a single one, every NaN of
// the result descends from it or from one invalid operation, and the bits are fixed.
class ValueSource {
public:
    explicit ValueSource(std::uint32_t seed)
        : engine_(seed), nonFinite_(nonFiniteValues()), finite_(finiteSpecialValues()), thresholds_(thresholdLumas()) {}

    // A channel index 0..3 that may be non-finite in the next pixel, or 4: none.
    int wildChannel() { return static_cast<int>(engine_() % 5); }

    float value(float low, float high, bool mayBeNonFinite) {
        const std::uint32_t pick = engine_() % 100;
        if (pick < 12 && mayBeNonFinite) {
            return nonFinite_[engine_() % nonFinite_.size()];
        }
        if (pick < 24) {
            return finite_[engine_() % finite_.size()];
        }
        return std::uniform_real_distribution<float>(low, high)(engine_);
    }
    float luma(float fullScale, bool mayBeNonFinite) {
        const std::uint32_t pick = engine_() % 100;
        if (pick < 15) {
            return thresholds_[engine_() % thresholds_.size()] * fullScale;
        }
        if (pick < 30) {
            return value(-0.3f, 1.3f, mayBeNonFinite);
        }
        return std::uniform_real_distribution<float>(-0.3f, 1.3f)(engine_) * fullScale;
    }
    // Any 32-bit pattern, NaN payloads included.
    float anyBits() { return floatOfBits(engine_()); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(engine_()); }

private:
    std::mt19937 engine_;
    std::vector<float> nonFinite_;
    std::vector<float> finite_;
    std::vector<float> thresholds_;
};

// Equal bit patterns, or NaN in both: for results where two different NaNs meet.
inline bool sameOrBothNaN(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y || (a != a && b != b);
}

// The vector instruction sets that this CPU runs, besides the scalar reference.
inline std::vector<ovfx::pixels::InstructionSet> vectorSetsHere() {
    std::vector<ovfx::pixels::InstructionSet> sets;
    for (ovfx::pixels::InstructionSet set : ovfx::pixels::kAllInstructionSets) {
        if (set != ovfx::pixels::InstructionSet::Scalar && ovfx::pixels::instructionSetSupported(set)) {
            sets.push_back(set);
        }
    }
    return sets;
}

// How many rand() draws were made since srand(seed): the next few values are located in a
// freshly seeded sequence (several of them, since a 15-bit generator repeats values often).
inline int drawsSince(unsigned seed, int limit) {
    constexpr int kProbe = 4;
    int next[kProbe];
    for (int& n : next) {
        n = std::rand();
    }
    std::srand(seed);
    std::vector<int> sequence;
    for (int i = 0; i < limit + kProbe; ++i) {
        sequence.push_back(std::rand());
    }
    for (int start = 0; start <= limit; ++start) {
        if (std::memcmp(&sequence[start], next, sizeof next) == 0) {
            return start;
        }
    }
    return -1;
}

// Runs `body` with the pixel processor and the conversions on `set`; the override is
// lifted again afterwards.
template <typename Body>
void withInstructionSet(ovfx::pixels::InstructionSet set, Body body) {
    ASSERT_TRUE(ovfx::pixels::setInstructionSetOverride(set)) << ovfx::pixels::instructionSetName(set);
    body();
    ovfx::pixels::clearInstructionSetOverride();
}

// The first differing byte of two buffers, or -1.
inline long firstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

}  // namespace ovfx_vector_test
