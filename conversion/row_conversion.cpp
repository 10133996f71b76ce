/*
 * Holds the scalar row conversions and chooses the function that converts a given pair of formats.
 * Each conversion loads one pixel, decodes its samples, applies the BT.601 matrix where the host
 * format is RGB, and stores the result. The working layout must be on one side of a pair, so the
 * choice splits into one table into it and one out of it. A vector conversion is preferred when
 * the instruction set has one, with the scalar function as the fallback. The functions share no
 * state, and each pixel depends on its own samples alone.
 */
#include "conversion/row_conversion.h"

#include <cstddef>
#include <cstring>

#include "conversion/bt601.h"
#include "conversion/pixel_conversion.h"
#include "conversion/sample_coding.h"

namespace ovfx::conversion {

namespace {

// V, U, Y, A floats.
constexpr std::size_t kWorkingPixelBytes = 16;
constexpr std::size_t kWorkingAlphaOffset = 12;

// One pixel in local variables, with the fields in the memory order of the working layout.
struct WorkingPixel {
    float v;
    float u;
    float y;
    float a;
};

// Copies each float by itself, since p may be unaligned; the offsets 0, 4, 8 and 12 must match
// storeWorking.
inline WorkingPixel loadWorking(const unsigned char* p) {
    WorkingPixel pixel;
    std::memcpy(&pixel.v, p, 4);
    std::memcpy(&pixel.u, p + 4, 4);
    std::memcpy(&pixel.y, p + 8, 4);
    std::memcpy(&pixel.a, p + 12, 4);
    return pixel;
}

inline void storeWorking(unsigned char* p, float v, float u, float y, float a) {
    std::memcpy(p, &v, 4);
    std::memcpy(p + 4, &u, 4);
    std::memcpy(p + 8, &y, 4);
    std::memcpy(p + 12, &a, 4);
}

// The width is widened before the multiplication, because 16 bytes per pixel would overflow a
// 32-bit int from 134217728 pixels on. memcpy relies on the two rows not overlapping.
void copyWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    std::memcpy(destination, source, static_cast<std::size_t>(width) * kWorkingPixelBytes);
}

// Channel positions are sample indices within a pixel, in memory order.
template <typename Depth, int kR, int kG, int kB, int kA>
void integerRgbToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using Sample = typename Depth::Sample;
    constexpr std::size_t kSize = sizeof(Sample);
    // Both pointers advance by whole pixels: four samples on the host side (4 bytes at 8 bits, 8
    // bytes at 16 bits) against 16 bytes on the working side.
    for (std::int32_t i = 0; i < width; ++i, source += 4 * kSize, destination += kWorkingPixelBytes) {
        const float r = decodeFull<Depth>(loadSample<Sample>(source + kR * kSize));
        const float g = decodeFull<Depth>(loadSample<Sample>(source + kG * kSize));
        const float b = decodeFull<Depth>(loadSample<Sample>(source + kB * kSize));
        const float a = decodeFull<Depth>(loadSample<Sample>(source + kA * kSize));
        // For example, the "bgra" bytes 0, 0, 255, 255 decode to r = 1, g = b = 0, which gives Y =
        // 0.299, U about -0.169 and V = 0.5.
        const bt601::LumaChroma<float> lc = bt601::fromRgb(r, g, b);
        storeWorking(destination, lc.v, lc.u, lc.y, a);
    }
}

// The inverse of integerRgbToWorking; both must be given the same channel positions for a format,
// or a round trip would swap channels.
template <typename Depth, int kR, int kG, int kB, int kA>
void workingToIntegerRgb(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using Sample = typename Depth::Sample;
    constexpr std::size_t kSize = sizeof(Sample);
    for (std::int32_t i = 0; i < width; ++i, source += kWorkingPixelBytes, destination += 4 * kSize) {
        const WorkingPixel p = loadWorking(source);
        const bt601::Rgb<float> rgb = bt601::toRgb(p.v, p.u, p.y);
        // A colour outside the RGB cube can give channels below 0 or above 1 here; encodeFull
        // clamps them, so such a colour does not survive a round trip.
        storeSample<Sample>(destination + kR * kSize, encodeFull<Depth>(rgb.r));
        storeSample<Sample>(destination + kG * kSize, encodeFull<Depth>(rgb.g));
        storeSample<Sample>(destination + kB * kSize, encodeFull<Depth>(rgb.b));
        // Alpha bypasses the matrix but is clamped and rounded like a colour: 0.5 becomes 127.5
        // and is stored as 128 at 8 bits.
        storeSample<Sample>(destination + kA * kSize, encodeFull<Depth>(p.a));
    }
}

// Alpha moves as a 32-bit pattern so that no NaN payload is touched on the way.
template <int kR, int kG, int kB, int kA>
void floatRgbToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    for (std::int32_t i = 0; i < width; ++i, source += 16, destination += kWorkingPixelBytes) {
        // Widening a float to double is exact, and the double arguments select the double version
        // of the matrix.
        const double r = loadSample<float>(source + kR * 4);
        const double g = loadSample<float>(source + kG * 4);
        const double b = loadSample<float>(source + kB * 4);
        const bt601::LumaChroma<double> lc = bt601::fromRgb(r, g, b);
        // The only rounding to single comes here, after the matrix; rounding earlier would change
        // the result bits that the vector conversions must match.
        storeSample<float>(destination, static_cast<float>(lc.v));
        storeSample<float>(destination + 4, static_cast<float>(lc.u));
        storeSample<float>(destination + 8, static_cast<float>(lc.y));
        std::memcpy(destination + kWorkingAlphaOffset, source + kA * 4, 4);
    }
}

// Works in double like floatRgbToWorking and narrows each channel once, without clamping, so
// values outside 0..1 are kept.
template <int kR, int kG, int kB, int kA>
void workingToFloatRgb(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    for (std::int32_t i = 0; i < width; ++i, source += kWorkingPixelBytes, destination += 16) {
        const double v = loadSample<float>(source);
        const double u = loadSample<float>(source + 4);
        const double y = loadSample<float>(source + 8);
        const bt601::Rgb<double> rgb = bt601::toRgb(v, u, y);
        storeSample<float>(destination + kR * 4, static_cast<float>(rgb.r));
        storeSample<float>(destination + kG * 4, static_cast<float>(rgb.g));
        storeSample<float>(destination + kB * 4, static_cast<float>(rgb.b));
        std::memcpy(destination + kA * 4, source + kWorkingAlphaOffset, 4);
    }
}

// Integer luma/chroma formats hold V, U, Y, A in the working order.
template <typename Depth>
void integerLumaChromaToWorking(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using Sample = typename Depth::Sample;
    constexpr std::size_t kSize = sizeof(Sample);
    for (std::int32_t i = 0; i < width; ++i, source += 4 * kSize, destination += kWorkingPixelBytes) {
        // Chroma and luma need different decoders, as they have different zero points and scales:
        // at 8 bits, code 240 is chroma (240 - 128) / 224 = 0.5, while luma reaches 1 at code 235.
        // Alpha uses the full range.
        const float v = decodeChroma<Depth>(loadSample<Sample>(source));
        const float u = decodeChroma<Depth>(loadSample<Sample>(source + kSize));
        const float y = decodeLuma<Depth>(loadSample<Sample>(source + 2 * kSize));
        const float a = decodeFull<Depth>(loadSample<Sample>(source + 3 * kSize));
        storeWorking(destination, v, u, y, a);
    }
}

// Needs no matrix, since host and working pixels both hold luma and chroma in the same order; only
// the coding of each sample changes.
template <typename Depth>
void workingToIntegerLumaChroma(const unsigned char* source, unsigned char* destination, std::int32_t width) {
    using Sample = typename Depth::Sample;
    constexpr std::size_t kSize = sizeof(Sample);
    for (std::int32_t i = 0; i < width; ++i, source += kWorkingPixelBytes, destination += 4 * kSize) {
        const WorkingPixel p = loadWorking(source);
        storeSample<Sample>(destination, encodeChroma<Depth>(p.v));
        storeSample<Sample>(destination + kSize, encodeChroma<Depth>(p.u));
        // For example, luma 0.5 at 8 bits gives 0.5 x 219 + 16 = 125.5, and the tie rounds up to
        // 126.
        storeSample<Sample>(destination + 2 * kSize, encodeLuma<Depth>(p.y));
        storeSample<Sample>(destination + 3 * kSize, encodeFull<Depth>(p.a));
    }
}

// The template numbers are the positions of R, G, B and A counted in samples, not bytes: 2, 1, 0,
// 3 puts R third, at byte 2 for 8-bit, 4 for 16-bit and 8 for float samples. A code without a case
// gives null.
RowConversion toWorking(std::uint32_t sourceFormat) {
    switch (sourceFormat) {
        case kConverterFormat_vuya: return &integerLumaChromaToWorking<Depth8>;
        case kConverterFormat_Vuya: return &integerLumaChromaToWorking<Depth16>;
        case kConverterFormat_VUya: return &copyWorking;
        case kConverterFormat_bgra: return &integerRgbToWorking<Depth8, 2, 1, 0, 3>;
        case kConverterFormat_Bgra: return &integerRgbToWorking<Depth16, 2, 1, 0, 3>;
        case kConverterFormat_BGra: return &floatRgbToWorking<2, 1, 0, 3>;
        case kConverterFormat_argb: return &integerRgbToWorking<Depth8, 1, 2, 3, 0>;
        case kConverterFormat_Argb: return &integerRgbToWorking<Depth16, 1, 2, 3, 0>;
        case kConverterFormat_ARgb: return &floatRgbToWorking<1, 2, 3, 0>;
        default: return nullptr;
    }
}

// Mirrors toWorking case by case; a format must have the same depth and channel positions in both,
// and in the vector table as well.
RowConversion fromWorking(std::uint32_t destinationFormat) {
    switch (destinationFormat) {
        case kConverterFormat_vuya: return &workingToIntegerLumaChroma<Depth8>;
        case kConverterFormat_Vuya: return &workingToIntegerLumaChroma<Depth16>;
        case kConverterFormat_VUya: return &copyWorking;
        case kConverterFormat_bgra: return &workingToIntegerRgb<Depth8, 2, 1, 0, 3>;
        case kConverterFormat_Bgra: return &workingToIntegerRgb<Depth16, 2, 1, 0, 3>;
        case kConverterFormat_BGra: return &workingToFloatRgb<2, 1, 0, 3>;
        case kConverterFormat_argb: return &workingToIntegerRgb<Depth8, 1, 2, 3, 0>;
        case kConverterFormat_Argb: return &workingToIntegerRgb<Depth16, 1, 2, 3, 0>;
        case kConverterFormat_ARgb: return &workingToFloatRgb<1, 2, 3, 0>;
        default: return nullptr;
    }
}

}  // namespace

// The destination is tested first, so a working-to-working pair is resolved by toWorking and
// becomes a plain copy. Two host formats give null, as no conversion goes through an intermediate
// row.
RowConversion findScalarRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat) {
    if (destinationFormat == kConverterFormatVUya) {
        return toWorking(sourceFormat);
    }
    if (sourceFormat == kConverterFormatVUya) {
        return fromWorking(destinationFormat);
    }
    return nullptr;
}

// The caller names the instruction set here, and must name one that the CPU can run, since the
// returned function uses it without a further check.
RowConversion findRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat,
                                ovfx::pixels::InstructionSet set) {
    RowConversion vector = nullptr;
    if (set == ovfx::pixels::InstructionSet::Avx2) {
        vector = avx2RowConversion(sourceFormat, destinationFormat);
    } else if (set == ovfx::pixels::InstructionSet::Sse2) {
        vector = sse2RowConversion(sourceFormat, destinationFormat);
    }
    // A null vector result does not mean that the pair is unsupported: 16-bit "Bgra" has no vector
    // version and gets the scalar one. Null is returned only when the scalar lookup finds nothing
    // either.
    return vector != nullptr ? vector : findScalarRowConversion(sourceFormat, destinationFormat);
}

RowConversion findRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat) {
    return findRowConversion(sourceFormat, destinationFormat, ovfx::pixels::activeInstructionSet());
}

}  // namespace ovfx::conversion
