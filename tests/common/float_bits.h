// Floating-point values as bit patterns, so that tests compare NaN payloads and the
// sign of zero instead of what == makes of them.
#pragma once

#include <cstdint>
#include <cstring>

namespace ovfx::test_bits {

inline std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatOfBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace ovfx::test_bits
