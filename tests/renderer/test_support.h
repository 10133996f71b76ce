// Bit-exact comparisons and working-format frames for the renderer tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/float_bits.h"

namespace ovfx_test {

using ovfx::test_bits::bitsOf;
using ovfx::test_bits::floatOfBits;

// Compares bit patterns, so NaN payloads and the sign of zero count.
#define EXPECT_SAME_BITS(expected, actual)                                                            \
    EXPECT_EQ(::ovfx_test::bitsOf(expected), ::ovfx_test::bitsOf(actual))                            \
        << "expected " << (expected) << " got " << (actual)

// One pixel of the working format; alpha is kept as a bit pattern.
struct Pixel {
    float v;
    float u;
    float y;
    std::uint32_t alphaBits;
};

// A frame in the working layout, rows packed top to bottom.
struct VuyaFrame {
    std::int32_t width;
    std::int32_t height;
    std::vector<float> data;

    VuyaFrame(std::int32_t w, std::int32_t h) : width(w), height(h), data(static_cast<std::size_t>(w) * h * 4) {}

    std::int32_t rowBytes() const { return width * 16; }
    float* row(std::int32_t r) { return data.data() + static_cast<std::size_t>(r) * width * 4; }

    void set(std::int32_t x, std::int32_t r, const Pixel& p) {
        float* d = row(r) + 4 * x;
        d[0] = p.v;
        d[1] = p.u;
        d[2] = p.y;
        std::memcpy(&d[3], &p.alphaBits, 4);
    }
    Pixel get(std::int32_t x, std::int32_t r) {
        const float* d = row(r) + 4 * x;
        Pixel p{d[0], d[1], d[2], 0};
        std::memcpy(&p.alphaBits, &d[3], 4);
        return p;
    }
};

}  // namespace ovfx_test
