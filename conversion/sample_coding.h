// Integer samples to working floats and back, and the unaligned sample access of host rows.
#pragma once

#include <cstdint>
#include <cstring>

namespace ovfx::conversion {

// Host rows carry no alignment promise, so samples are read and written through memcpy.
template <typename T>
inline T loadSample(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
inline void storeSample(unsigned char* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// Clamps x to 0..maxCode (NaN gives 0) and rounds to nearest, ties upward. The truncation and
// the fraction x - whole are exact for 0 <= x <= 65535, so the result does not depend on the
// floating-point rounding mode.
inline std::uint32_t roundToCode(float x, float maxCode) {
    x = x > 0.0f ? x : 0.0f;
    x = x < maxCode ? x : maxCode;
    const std::int32_t whole = static_cast<std::int32_t>(x);
    const float fraction = x - static_cast<float>(whole);
    return static_cast<std::uint32_t>(whole + (fraction >= 0.5f ? 1 : 0));
}

// Code ranges of one integer depth: full range for RGB and alpha, video range for luma/chroma.
struct Depth8 {
    using Sample = std::uint8_t;
    static constexpr float kMaxCode = 255.0f;
    static constexpr float kLumaBlack = 16.0f;
    static constexpr float kLumaScale = 219.0f;
    static constexpr float kChromaZero = 128.0f;
    static constexpr float kChromaScale = 224.0f;
};

struct Depth16 {
    using Sample = std::uint16_t;
    static constexpr float kMaxCode = 65535.0f;
    static constexpr float kLumaBlack = 4096.0f;
    static constexpr float kLumaScale = 56064.0f;
    static constexpr float kChromaZero = 32768.0f;
    static constexpr float kChromaScale = 57344.0f;
};

// Every code and every difference of codes below is an integer under 2^24, exact in float.
template <typename Depth>
inline float decodeFull(typename Depth::Sample code) {
    return static_cast<float>(code) / Depth::kMaxCode;
}

template <typename Depth>
inline float decodeLuma(typename Depth::Sample code) {
    return (static_cast<float>(code) - Depth::kLumaBlack) / Depth::kLumaScale;
}

template <typename Depth>
inline float decodeChroma(typename Depth::Sample code) {
    return (static_cast<float>(code) - Depth::kChromaZero) / Depth::kChromaScale;
}

template <typename Depth>
inline typename Depth::Sample encodeFull(float value) {
    return static_cast<typename Depth::Sample>(roundToCode(value * Depth::kMaxCode, Depth::kMaxCode));
}

template <typename Depth>
inline typename Depth::Sample encodeLuma(float value) {
    return static_cast<typename Depth::Sample>(
        roundToCode(value * Depth::kLumaScale + Depth::kLumaBlack, Depth::kMaxCode));
}

template <typename Depth>
inline typename Depth::Sample encodeChroma(float value) {
    return static_cast<typename Depth::Sample>(
        roundToCode(value * Depth::kChromaScale + Depth::kChromaZero, Depth::kMaxCode));
}

}  // namespace ovfx::conversion
