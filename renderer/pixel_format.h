// Pixel-format codes: 32-bit little-endian integers whose bytes in memory spell the code.
#pragma once

#include <cstdint>

namespace OvFilter {

using PixelFormat = std::uint32_t;

constexpr PixelFormat fourCharCode(const char (&code)[5]) {
    return static_cast<PixelFormat>(static_cast<unsigned char>(code[0])) |
           static_cast<PixelFormat>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<PixelFormat>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<PixelFormat>(static_cast<unsigned char>(code[3])) << 24;
}

// Lower case: 8-bit unsigned channels; one capital: 16-bit unsigned; two capitals: 32-bit float.
inline constexpr PixelFormat kFormat_vuya = fourCharCode("vuya");
inline constexpr PixelFormat kFormat_Vuya = fourCharCode("Vuya");
inline constexpr PixelFormat kFormat_VUya = fourCharCode("VUya");  // the working format
inline constexpr PixelFormat kFormat_bgra = fourCharCode("bgra");
inline constexpr PixelFormat kFormat_Bgra = fourCharCode("Bgra");
inline constexpr PixelFormat kFormat_BGra = fourCharCode("BGra");
inline constexpr PixelFormat kFormat_argb = fourCharCode("argb");
inline constexpr PixelFormat kFormat_Argb = fourCharCode("Argb");
inline constexpr PixelFormat kFormat_ARgb = fourCharCode("ARgb");

// Four channels of 1, 2 or 4 bytes, after the case of the code's first two letters.
constexpr int bytesPerPixel(PixelFormat format) {
    const auto isCapital = [](PixelFormat c) { return c >= 'A' && c <= 'Z'; };
    const int capitals = (isCapital(format & 0xFF) ? 1 : 0) + (isCapital((format >> 8) & 0xFF) ? 1 : 0);
    return 4 << capitals;
}

static_assert(bytesPerPixel(kFormat_bgra) == 4 && bytesPerPixel(kFormat_Vuya) == 8 && bytesPerPixel(kFormat_ARgb) == 16);
static_assert(kFormat_bgra == 0x61726762);
static_assert(kFormat_VUya == 0x61795556);
static_assert(kFormat_ARgb == 0x62675241);

}  // namespace OvFilter
