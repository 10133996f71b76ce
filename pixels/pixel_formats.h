// The pixel formats that the effect, the conversion service and the hosts know: one
// catalogue, one row per format, from which every list of formats is derived.
//
// A format's code is a 32-bit little-endian integer whose bytes in memory spell its four
// characters ("bgra" is 0x61726762); its name is those four characters. Channels lie in
// memory in the order of the letters. Lower case: 8-bit unsigned samples; one capital:
// 16-bit unsigned; two capitals: 32-bit floats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ovfx::pixels {

using PixelFormat = std::uint32_t;

constexpr PixelFormat fourCharCode(const char (&code)[5]) {
    return static_cast<PixelFormat>(static_cast<unsigned char>(code[0])) |
           static_cast<PixelFormat>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<PixelFormat>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<PixelFormat>(static_cast<unsigned char>(code[3])) << 24;
}

enum class SampleType : std::uint8_t {
    None,     // packed or subsampled: known by code only, never converted
    UInt8,
    UInt16,
    Float32,
};

enum class ColourModel : std::uint8_t { LumaChroma, Rgb };

// The conversion service's code for a format that it does not convert.
inline constexpr std::uint32_t kNoConverterFormat = 0;
// Formats outside the set that the module registers with the host.
inline constexpr int kNotRegistered = -1;

struct PixelFormatInfo {
    char name[5];
    SampleType sampleType;
    ColourModel colourModel;
    std::uint32_t converterFormat;  // the conversion service's code, or kNoConverterFormat
    int registrationOrder;          // 0, 1, ... in the order of registration, or kNotRegistered

    constexpr PixelFormat code() const { return fourCharCode(name); }
    constexpr bool registered() const { return registrationOrder != kNotRegistered; }
    // Four channels of the sample type; 0 for the formats that are known by code only.
    constexpr int bytesPerPixel() const {
        switch (sampleType) {
            case SampleType::UInt8: return 4;
            case SampleType::UInt16: return 8;
            case SampleType::Float32: return 16;
            case SampleType::None: break;
        }
        return 0;
    }
};

// Every row is also a source format whose luma the correction may dither. The four packed
// 4:2:2 codes at the end are known only as such: they are neither registered nor converted.
inline constexpr PixelFormatInfo kPixelFormats[] = {
    // name    samples              model                     converter  order
    {"vuya", SampleType::UInt8,   ColourModel::LumaChroma,  2305,      0},
    {"Vuya", SampleType::UInt16,  ColourModel::LumaChroma,  2307,      1},
    {"VUya", SampleType::Float32, ColourModel::LumaChroma,  2309,      2},  // the working format
    {"bgra", SampleType::UInt8,   ColourModel::Rgb,         2321,      3},
    {"Bgra", SampleType::UInt16,  ColourModel::Rgb,         2322,      4},
    {"BGra", SampleType::Float32, ColourModel::Rgb,         2323,      5},
    {"argb", SampleType::UInt8,   ColourModel::Rgb,         2331,      6},
    {"Argb", SampleType::UInt16,  ColourModel::Rgb,         2332,      7},
    {"ARgb", SampleType::Float32, ColourModel::Rgb,         2333,      8},
    {"yuy2", SampleType::None,    ColourModel::LumaChroma,  kNoConverterFormat, kNotRegistered},
    {"yuy3", SampleType::None,    ColourModel::LumaChroma,  kNoConverterFormat, kNotRegistered},
    {"uyvy", SampleType::None,    ColourModel::LumaChroma,  kNoConverterFormat, kNotRegistered},
    {"uyv7", SampleType::None,    ColourModel::LumaChroma,  kNoConverterFormat, kNotRegistered},
};

inline constexpr std::size_t kPixelFormatCount = sizeof kPixelFormats / sizeof kPixelFormats[0];

// The row of a code in kPixelFormats, or -1. Indices rather than pointers, so that the
// constants below stay constant expressions under the sanitizers' pointer checks.
constexpr int pixelFormatIndex(PixelFormat format) {
    for (std::size_t i = 0; i < kPixelFormatCount; ++i) {
        if (kPixelFormats[i].code() == format) return static_cast<int>(i);
    }
    return -1;
}

// Null for a code that is not in the catalogue.
inline const PixelFormatInfo* findPixelFormat(PixelFormat format) {
    const int index = pixelFormatIndex(format);
    return index < 0 ? nullptr : &kPixelFormats[index];
}

// 0 for a code that the catalogue does not convert.
constexpr int bytesPerPixel(PixelFormat format) {
    const int index = pixelFormatIndex(format);
    return index < 0 ? 0 : kPixelFormats[index].bytesPerPixel();
}

// kNoConverterFormat for a code that the conversion service does not convert.
constexpr std::uint32_t converterFormatOf(PixelFormat format) {
    const int index = pixelFormatIndex(format);
    return index < 0 ? kNoConverterFormat : kPixelFormats[index].converterFormat;
}

namespace detail {

// Not constant when the name is missing from the catalogue, so a misspelt constant below
// fails to compile.
constexpr PixelFormat catalogued(const char (&name)[5]) {
    const PixelFormat code = fourCharCode(name);
    if (pixelFormatIndex(code) < 0) throw "not a catalogued pixel format";
    return code;
}

constexpr std::size_t registeredCount() {
    std::size_t count = 0;
    for (const PixelFormatInfo& info : kPixelFormats) count += info.registered() ? 1 : 0;
    return count;
}

}  // namespace detail

inline constexpr PixelFormat kFormat_vuya = detail::catalogued("vuya");
inline constexpr PixelFormat kFormat_Vuya = detail::catalogued("Vuya");
inline constexpr PixelFormat kFormat_VUya = detail::catalogued("VUya");  // the working format
inline constexpr PixelFormat kFormat_bgra = detail::catalogued("bgra");
inline constexpr PixelFormat kFormat_Bgra = detail::catalogued("Bgra");
inline constexpr PixelFormat kFormat_BGra = detail::catalogued("BGra");
inline constexpr PixelFormat kFormat_argb = detail::catalogued("argb");
inline constexpr PixelFormat kFormat_Argb = detail::catalogued("Argb");
inline constexpr PixelFormat kFormat_ARgb = detail::catalogued("ARgb");

inline constexpr std::size_t kRegisteredPixelFormatCount = detail::registeredCount();

// The formats that the module registers with the host, in the order of registration.
inline constexpr std::array<PixelFormat, kRegisteredPixelFormatCount> kRegisteredPixelFormats = [] {
    std::array<PixelFormat, kRegisteredPixelFormatCount> formats{};
    for (const PixelFormatInfo& info : kPixelFormats) {
        if (info.registered()) formats[static_cast<std::size_t>(info.registrationOrder)] = info.code();
    }
    return formats;
}();

// The registration orders are 0 .. count - 1, each once, and only registered formats convert.
static_assert([] {
    std::array<int, kRegisteredPixelFormatCount> seen{};
    for (const PixelFormatInfo& info : kPixelFormats) {
        if (info.registered() != (info.converterFormat != kNoConverterFormat)) return false;
        if (info.registered() != (info.sampleType != SampleType::None)) return false;
        if (!info.registered()) continue;
        if (info.registrationOrder >= static_cast<int>(kRegisteredPixelFormatCount)) return false;
        ++seen[static_cast<std::size_t>(info.registrationOrder)];
    }
    for (int n : seen) {
        if (n != 1) return false;
    }
    return true;
}());

static_assert(kRegisteredPixelFormatCount == 9);
static_assert(kFormat_bgra == 0x61726762 && kFormat_VUya == 0x61795556 && kFormat_ARgb == 0x62675241);
static_assert(bytesPerPixel(kFormat_bgra) == 4 && bytesPerPixel(kFormat_Vuya) == 8 && bytesPerPixel(kFormat_ARgb) == 16);
static_assert(converterFormatOf(kFormat_VUya) == 2309);

}  // namespace ovfx::pixels
