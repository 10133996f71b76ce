// Working values outside the nominal range: clamped into integer formats, carried by float ones.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/conversion/conversion_test_support.h"

namespace ovfx::conversion::testing {
namespace {

// Each test feeds hand-written working pixels, or alpha bit patterns, through fromWorking one
// pixel at a time and reads the result back channel by channel with getSample. The integer cases
// compare codes, because out-of-range input has to end on a definite code. The float cases compare
// bit patterns, since the same input must pass through unchanged. The last test also runs
// toWorking, so alpha is followed into the working layout and out of it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One working pixel and the four codes it must become. The expected codes are held as 32-bit
// values so that 8-bit and 16-bit formats share one table.
struct ClampCase {
    const char* name;
    HostFormat format;
    std::array<float, 4> working;  // V, U, Y, A
    // Alpha sits where the format stores it: last for the BGRA and VUYA cases, first for the ARGB
    // ones. In "luma below black" the leading 255 is therefore alpha, and the three zeros are
    // colour.
    std::array<std::uint32_t, 4> host;  // memory order
};

// NaN becomes code 0; infinities and out-of-range values the nearest end of the code range.
const ClampCase kClampCases[] = {
    {"luma NaN", kBgra8, {0, 0, kNaN, 1}, {0, 0, 0, 255}},
    {"luma +inf", kBgra8, {0, 0, kInf, 1}, {255, 255, 255, 255}},
    {"luma -inf", kBgra8, {0, 0, -kInf, 1}, {0, 0, 0, 255}},
    {"luma above white", kBgra8, {0, 0, 1.5f, 1}, {255, 255, 255, 255}},
    {"luma below black", kArgb8, {0, 0, -0.5f, 1}, {255, 0, 0, 0}},
    {"V +inf drives red up, green down", kBgra8, {kInf, 0, 0.5f, 1}, {128, 0, 255, 255}},
    {"V +inf with U -inf makes green NaN", kBgra8, {kInf, -kInf, 0.5f, 1}, {0, 0, 255, 255}},
    {"alpha NaN", kBgra8, {0, 0, 1, kNaN}, {255, 255, 255, 0}},
    {"alpha +inf", kArgb8, {0, 0, 1, kInf}, {255, 255, 255, 255}},
    {"alpha -1", kBgra8, {0, 0, 1, -1}, {255, 255, 255, 0}},
    {"alpha 2", kBgra8, {0, 0, 1, 2}, {255, 255, 255, 255}},
    {"largest float luma", kBgra16, {0, 0, std::numeric_limits<float>::max(), 1}, {65535, 65535, 65535, 65535}},
    {"16-bit luma NaN, alpha -inf", kArgb16, {0, 0, kNaN, -kInf}, {0, 0, 0, 0}},
    {"16-bit luma above white", kBgra16, {0, 0, 1.0001f, 0.5f}, {65535, 65535, 65535, 32768}},
    {"vuya luma NaN", kVuya8, {0, 0, kNaN, 1}, {128, 128, 0, 255}},
    {"vuya chroma +inf and -inf", kVuya8, {kInf, -kInf, 1, 1}, {255, 0, 235, 255}},
    {"vuya chroma NaN", kVuya8, {kNaN, kNaN, 0, 1}, {0, 0, 16, 255}},
    {"vuya luma 2", kVuya8, {0, 0, 2, 1}, {128, 128, 255, 255}},
    {"vuya luma -1", kVuya8, {0, 0, -1, 1}, {128, 128, 0, 255}},
    {"vuya chroma 0.6", kVuya8, {0.6f, -0.6f, 0.5f, 1}, {255, 0, 126, 255}},
    {"Vuya luma +inf, alpha NaN", kVuya16, {0, 0, kInf, kNaN}, {32768, 32768, 65535, 0}},
    {"Vuya chroma beyond both ends", kVuya16, {0.6f, -0.6f, -0.1f, 1}, {65535, 0, 0, 65535}},
};

// Clamping is to the whole code range, not to nominal black and white. In 8-bit vuya, luma 1 gives
// 235, yet luma 2 goes on to 255 and luma -1 to 0. NaN needs its own rule because it compares
// false with both limits. It can also arise inside the conversion: with V at +inf and U at -inf,
// green adds infinities of opposite sign.
TEST(OutOfRange, IntegerFormatsClampAndMapNaNToZero) {
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(::testing::Message() << c.format.name << ": " << c.name);
        const std::vector<float> working(c.working.begin(), c.working.end());
        const std::vector<unsigned char> host = fromWorking(c.format, working, 1);
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_EQ(getSample(host, c.format, 0, ch), c.host[ch]) << "host channel " << ch;
        }
    }
}

struct FloatCase {
    const char* name;
    HostFormat format;
    std::array<float, 4> working;
    std::array<float, 4> host;  // memory order; NaN expects any NaN
};

// Chroma is zero in every row, so blue, green and red must all equal luma exactly and no tolerance
// is needed.
const FloatCase kFloatCases[] = {
    {"luma above white", kBgraFloat, {0, 0, 1.5f, 1}, {1.5f, 1.5f, 1.5f, 1}},
    {"luma below black", kArgbFloat, {0, 0, -0.25f, 1}, {1, -0.25f, -0.25f, -0.25f}},
    {"luma +inf", kBgraFloat, {0, 0, kInf, 1}, {kInf, kInf, kInf, 1}},
    {"luma NaN", kArgbFloat, {0, 0, kNaN, 1}, {1, kNaN, kNaN, kNaN}},
    {"alpha above 1", kBgraFloat, {0, 0, 0, 3.5f}, {0, 0, 0, 3.5f}},
};

TEST(OutOfRange, FloatFormatsCarryValuesUnclamped) {
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(::testing::Message() << c.format.name << ": " << c.name);
        const std::vector<float> working(c.working.begin(), c.working.end());
        const std::vector<unsigned char> host = fromWorking(c.format, working, 1);
        for (int ch = 0; ch < 4; ++ch) {
            // getSample returns the stored 32 bits, which are turned back into a float here.
            const float got = floatOfBits(getSample(host, c.format, 0, ch));
            // A NaN that went through colour arithmetic has no promised payload, and NaN never
            // equals itself, so only its kind is checked.
            if (std::isnan(c.host[ch])) {
                EXPECT_TRUE(std::isnan(got)) << "host channel " << ch << " is " << got;
            } else {
                // Comparing bits is stricter than comparing floats: -0.0 in place of 0.0 would
                // fail here.
                EXPECT_EQ(bitsOf(got), bitsOf(c.host[ch])) << "host channel " << ch << " is " << got;
            }
        }
    }
}

// Signalling and negative NaNs, infinity, negative zero and a subnormal as alpha sentinels.
TEST(OutOfRange, FloatAlphaKeepsItsBitPatternBothWays) {
    // Each pattern is one that ordinary float handling may alter. Quieting the first NaN would
    // turn 0x7F812345 into 0x7FC12345, and flushing subnormals would turn 0x00000001 into zero.
    const std::uint32_t kSentinels[] = {0x7F812345u, 0xFFC00001u, 0x7F800000u, 0x80000000u, 0x00000001u};
    for (const HostFormat& format : {kBgraFloat, kArgbFloat, kVuyaFloat}) {
        for (std::uint32_t sentinel : kSentinels) {
            SCOPED_TRACE(::testing::Message() << format.name << " alpha 0x" << std::hex << sentinel);
            std::vector<unsigned char> host(16);
            for (int ch = 0; ch < 4; ++ch) {
                // Colour gets a plain 0.25, so the sentinel is the only special value in the
                // pixel.
                putSample(host, format, 0, ch, ch == format.alphaChannel ? sentinel : bitsOf(0.25f));
            }
            const std::vector<float> working = toWorking(format, host, 1);
            // Alpha is the fourth float of a working pixel, wherever the host format keeps it.
            EXPECT_EQ(bitsOf(working[3]), sentinel) << "in the working layout";

            std::vector<float> source{0.0f, 0.0f, 0.5f, floatOfBits(sentinel)};
            // Passing a signalling NaN around as a float can set its quiet bit on some platforms,
            // so the exact bits are written over the element afterwards.
            std::memcpy(&source[3], &sentinel, 4);
            const std::vector<unsigned char> back = fromWorking(format, source, 1);
            EXPECT_EQ(getSample(back, format, 0, format.alphaChannel), sentinel) << "in the host format";
        }
    }
}

}  // namespace
}  // namespace ovfx::conversion::testing
