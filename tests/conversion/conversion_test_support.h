// The nine host formats as the conversion tests see them, and small buffer helpers.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/pixel_conversion.h"
#include "pixels/pixel_formats.h"
#include "tests/common/float_bits.h"

namespace ovfx::conversion::testing {

enum class Samples { Unsigned8, Unsigned16, Float32 };

// The conversion helpers below pass only converterCode to convertPixels; the sample type and the
// sizes derived from it decide how the bytes are laid out and read.
struct HostFormat {
    const char* name;
    std::uint32_t hostCode;
    std::uint32_t converterCode;
    Samples samples;
    int alphaChannel;  // sample index of alpha within a pixel, in memory order

    int sampleBytes() const { return samples == Samples::Unsigned8 ? 1 : samples == Samples::Unsigned16 ? 2 : 4; }
    // Every format has four samples to a pixel, so a pixel takes 4, 8 or 16 bytes.
    int pixelBytes() const { return 4 * sampleBytes(); }
};

// GoogleTest prints a value through this operator, so a failure shows the format's name instead of
// its raw bytes.
inline std::ostream& operator<<(std::ostream& out, const HostFormat& format) { return out << format.name; }

// Within a family the names differ by case alone: no capital for 8-bit, one for 16-bit, two for
// float. The last argument is 3 where alpha comes last in memory and 0 for the argb family, where
// it comes first.
inline const HostFormat kVuya8{"vuya", ovfx::pixels::kFormat_vuya, kConverterFormat_vuya, Samples::Unsigned8, 3};
inline const HostFormat kVuya16{"Vuya", ovfx::pixels::kFormat_Vuya, kConverterFormat_Vuya, Samples::Unsigned16, 3};
inline const HostFormat kVuyaFloat{"VUya", ovfx::pixels::kFormat_VUya, kConverterFormat_VUya, Samples::Float32, 3};
inline const HostFormat kBgra8{"bgra", ovfx::pixels::kFormat_bgra, kConverterFormat_bgra, Samples::Unsigned8, 3};
inline const HostFormat kBgra16{"Bgra", ovfx::pixels::kFormat_Bgra, kConverterFormat_Bgra, Samples::Unsigned16, 3};
inline const HostFormat kBgraFloat{"BGra", ovfx::pixels::kFormat_BGra, kConverterFormat_BGra, Samples::Float32, 3};
inline const HostFormat kArgb8{"argb", ovfx::pixels::kFormat_argb, kConverterFormat_argb, Samples::Unsigned8, 0};
inline const HostFormat kArgb16{"Argb", ovfx::pixels::kFormat_Argb, kConverterFormat_Argb, Samples::Unsigned16, 0};
inline const HostFormat kArgbFloat{"ARgb", ovfx::pixels::kFormat_ARgb, kConverterFormat_ARgb, Samples::Float32, 0};

inline const std::vector<HostFormat>& allHostFormats() {
    static const std::vector<HostFormat> formats{kVuya8,  kVuya16,  kVuyaFloat, kBgra8,    kBgra16,
                                                 kBgraFloat, kArgb8, kArgb16,    kArgbFloat};
    return formats;
}

// Names parameterised tests. GoogleTest needs these to be unique and free of punctuation, which
// the four-letter names satisfy as long as their case is kept.
inline std::string formatName(const ::testing::TestParamInfo<HostFormat>& info) { return info.param.name; }

using ovfx::test_bits::bitsOf;
using ovfx::test_bits::floatOfBits;

// Writes one sample of a host pixel buffer; floats take the value's bit pattern.
inline void putSample(std::vector<unsigned char>& buffer, const HostFormat& format, std::size_t pixel, int channel,
                      std::uint32_t value) {
    // Pixels are packed without padding: channel 3 of pixel 2 in a 16-bit format starts at byte 2
    // * 8 + 3 * 2 = 22. Nothing checks the bounds, so the buffer must already hold the pixel.
    unsigned char* p = buffer.data() + pixel * format.pixelBytes() + channel * format.sampleBytes();
    if (format.samples == Samples::Unsigned8) {
        *p = static_cast<unsigned char>(value);
    } else if (format.samples == Samples::Unsigned16) {
        // Narrowed first, so that the two bytes copied are the low half of the value whatever the
        // machine's byte order.
        const auto sample = static_cast<std::uint16_t>(value);
        std::memcpy(p, &sample, 2);
    } else {
        std::memcpy(p, &value, 4);
    }
}

// The inverse of putSample: integer codes come back widened with zeros, floats as their bit
// pattern, so a NaN payload or the sign of a zero survives the trip.
inline std::uint32_t getSample(const std::vector<unsigned char>& buffer, const HostFormat& format, std::size_t pixel,
                               int channel) {
    const unsigned char* p = buffer.data() + pixel * format.pixelBytes() + channel * format.sampleBytes();
    if (format.samples == Samples::Unsigned8) {
        return *p;
    }
    if (format.samples == Samples::Unsigned16) {
        std::uint16_t sample;
        std::memcpy(&sample, p, 2);
        return sample;
    }
    std::uint32_t bits;
    std::memcpy(&bits, p, 4);
    return bits;
}

// One row of `pixels` host pixels to the working layout.
inline std::vector<float> toWorking(const HostFormat& format, const std::vector<unsigned char>& host, int pixels) {
    std::vector<float> working(static_cast<std::size_t>(pixels) * 4);
    // Row sizes are in bytes: a working pixel is four 4-byte floats, hence 16 * pixels.
    const std::int32_t result = convertPixels(host.data(), format.pixelBytes() * pixels, format.converterCode,
                                              working.data(), 16 * pixels, kConverterFormatVUya, pixels, 1, 4);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed conversion the caller still gets a buffer of the full size.
    EXPECT_EQ(result, kConversionOk) << format.name << " to VUya";
    return working;
}

// The way back from toWorking: one row of working pixels to a tightly packed host row, so 3 pixels
// of a 16-bit format give 24 bytes.
inline std::vector<unsigned char> fromWorking(const HostFormat& format, const std::vector<float>& working,
                                              int pixels) {
    std::vector<unsigned char> host(static_cast<std::size_t>(pixels) * format.pixelBytes());
    const std::int32_t result = convertPixels(working.data(), 16 * pixels, kConverterFormatVUya, host.data(),
                                              format.pixelBytes() * pixels, format.converterCode, pixels, 1, 4);
    EXPECT_EQ(result, kConversionOk) << "VUya to " << format.name;
    return host;
}

}  // namespace ovfx::conversion::testing
