// White, black, mid grey and pure red in every format, both directions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/conversion/conversion_test_support.h"

namespace ovfx::conversion::testing {
namespace {

// BT.601 pure red in the working layout.
constexpr double kRedV = 0.5;
// Blue is 0 in pure red, so (B - Y) / 1.772 leaves -0.299 / 1.772, about -0.1687. V is (1 - 0.299)
// / 1.402, which is exactly 0.5.
constexpr double kRedU = -0.299 / 1.772;
constexpr double kRedY = 0.299;

// Wide enough for single-precision rounding near 1, yet well below one 16-bit step (1 / 65535,
// about 1.5e-5), so a result off by a whole code still fails.
constexpr double kTolerance = 1e-6;

// Host samples in memory order: integer codes, or float values for the float formats.
struct Case {
    const char* name;
    HostFormat format;
    // A double holds every 16-bit code and every float exactly, so one array serves all the
    // formats.
    std::array<double, 4> host;
    std::array<double, 4> working;  // V, U, Y, A
};

// Builds the one-pixel host buffer of a case. Float formats store the bits of the value narrowed
// to float; the others store the integer code itself.
std::vector<unsigned char> hostPixel(const Case& c) {
    std::vector<unsigned char> host(c.format.pixelBytes());
    for (int ch = 0; ch < 4; ++ch) {
        const std::uint32_t sample = c.format.samples == Samples::Float32 ? bitsOf(static_cast<float>(c.host[ch]))
                                                                          : static_cast<std::uint32_t>(c.host[ch]);
        putSample(host, c.format, 0, ch, sample);
    }
    return host;
}

// The vuya rows use video range: Y is (code - 16) / 219 and chroma (code - 128) / 224, so red's
// 240, 90, 81 give 112 / 224, -38 / 224 and 65 / 219. Alpha uses the full range. The 16-bit codes
// are the 8-bit ones times 256 (235 becomes 60160), except alpha, whose full scale is 65535. Codes
// below black must decode to negative luma, not be clamped. The greys with alpha 0 or 0.25 keep
// their luma, so colour is not multiplied by alpha.
const Case kDecodeCases[] = {
    {"bgra white", kBgra8, {255, 255, 255, 255}, {0, 0, 1, 1}},
    {"bgra black", kBgra8, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"bgra grey", kBgra8, {128, 128, 128, 128}, {0, 0, 128 / 255.0, 128 / 255.0}},
    {"bgra red", kBgra8, {0, 0, 255, 255}, {kRedV, kRedU, kRedY, 1}},
    {"argb white", kArgb8, {255, 255, 255, 255}, {0, 0, 1, 1}},
    {"argb red", kArgb8, {255, 255, 0, 0}, {kRedV, kRedU, kRedY, 1}},
    {"Bgra white", kBgra16, {65535, 65535, 65535, 65535}, {0, 0, 1, 1}},
    {"Bgra grey", kBgra16, {32768, 32768, 32768, 0}, {0, 0, 32768 / 65535.0, 0}},
    {"Bgra red", kBgra16, {0, 0, 65535, 65535}, {kRedV, kRedU, kRedY, 1}},
    {"Argb red", kArgb16, {65535, 65535, 0, 0}, {kRedV, kRedU, kRedY, 1}},
    {"BGra grey", kBgraFloat, {0.5, 0.5, 0.5, 0.25}, {0, 0, 0.5, 0.25}},
    {"BGra red", kBgraFloat, {0, 0, 1, 1}, {kRedV, kRedU, kRedY, 1}},
    {"ARgb white", kArgbFloat, {1, 1, 1, 1}, {0, 0, 1, 1}},
    {"ARgb red", kArgbFloat, {1, 1, 0, 0}, {kRedV, kRedU, kRedY, 1}},
    {"vuya white", kVuya8, {128, 128, 235, 255}, {0, 0, 1, 1}},
    {"vuya black", kVuya8, {128, 128, 16, 0}, {0, 0, 0, 0}},
    {"vuya grey", kVuya8, {128, 128, 126, 255}, {0, 0, 110 / 219.0, 1}},
    {"vuya red", kVuya8, {240, 90, 81, 255}, {0.5, -38 / 224.0, 65 / 219.0, 1}},
    {"vuya below black", kVuya8, {0, 255, 0, 255}, {-128 / 224.0, 127 / 224.0, -16 / 219.0, 1}},
    {"Vuya white", kVuya16, {32768, 32768, 60160, 65535}, {0, 0, 1, 1}},
    {"Vuya black", kVuya16, {32768, 32768, 4096, 65535}, {0, 0, 0, 1}},
    {"Vuya red", kVuya16, {61440, 23040, 20736, 65535}, {0.5, -38 / 224.0, 65 / 219.0, 1}},
    {"VUya red", kVuyaFloat, {kRedV, kRedU, kRedY, 1}, {kRedV, kRedU, kRedY, 1}},
};

TEST(KnownValues, HostPixelsDecodeToTheWorkingLayout) {
    for (const Case& c : kDecodeCases) {
        // All cases share the same assertion lines, so the trace is what tells which row of the
        // table failed.
        SCOPED_TRACE(c.name);
        const std::vector<float> working = toWorking(c.format, hostPixel(c), 1);
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_NEAR(working[ch], c.working[ch], kTolerance) << "working channel " << "VUYA"[ch];
        }
        // Greys are exactly grey: luma from differences to green.
        if (c.working[0] == 0 && c.working[1] == 0) {
            // Comparing bits demands positive zero: a tiny residue would pass the tolerance above,
            // and a negative zero would pass ==, but neither passes here.
            EXPECT_EQ(bitsOf(working[0]), 0u);
            EXPECT_EQ(bitsOf(working[1]), 0u);
        }
    }
}

// Ties (127.5, 125.5, 32767.5) round upward.
const Case kEncodeCases[] = {
    {"bgra white", kBgra8, {255, 255, 255, 255}, {0, 0, 1, 1}},
    {"bgra black", kBgra8, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"bgra grey", kBgra8, {128, 128, 128, 128}, {0, 0, 0.5, 0.5}},
    {"bgra red", kBgra8, {0, 0, 255, 255}, {kRedV, kRedU, kRedY, 1}},
    {"argb red", kArgb8, {255, 255, 0, 0}, {kRedV, kRedU, kRedY, 1}},
    {"Bgra white", kBgra16, {65535, 65535, 65535, 65535}, {0, 0, 1, 1}},
    {"Bgra grey", kBgra16, {32768, 32768, 32768, 32768}, {0, 0, 0.5, 0.5}},
    {"Bgra red", kBgra16, {0, 0, 65535, 65535}, {kRedV, kRedU, kRedY, 1}},
    {"Argb black", kArgb16, {65535, 0, 0, 0}, {0, 0, 0, 1}},
    {"BGra white", kBgraFloat, {1, 1, 1, 1}, {0, 0, 1, 1}},
    {"BGra red", kBgraFloat, {0, 0, 1, 1}, {kRedV, kRedU, kRedY, 1}},
    {"ARgb grey", kArgbFloat, {0.5, 0.5, 0.5, 0.5}, {0, 0, 0.5, 0.5}},
    {"vuya white", kVuya8, {128, 128, 235, 255}, {0, 0, 1, 1}},
    {"vuya black", kVuya8, {128, 128, 16, 0}, {0, 0, 0, 0}},
    {"vuya grey", kVuya8, {128, 128, 126, 128}, {0, 0, 0.5, 0.5}},
    {"vuya red", kVuya8, {240, 90, 81, 255}, {kRedV, kRedU, kRedY, 1}},
    {"Vuya white", kVuya16, {32768, 32768, 60160, 65535}, {0, 0, 1, 1}},
    {"Vuya grey", kVuya16, {32768, 32768, 32128, 32768}, {0, 0, 0.5, 0.5}},
    {"Vuya red", kVuya16, {61440, 23092, 20859, 65535}, {kRedV, kRedU, kRedY, 1}},
};

// Encoding rounds, so it does not simply reverse the decode table. Red's U in 8-bit vuya is 128 -
// 0.1687 * 224 = 90.2, stored as 90, while 16-bit Vuya keeps the finer 23092 instead of 90 * 256 =
// 23040. Grey at 0.5 gives 127.5 in bgra and 16 + 109.5 = 125.5 for luma in vuya, ties that must
// become 128 and 126.
TEST(KnownValues, WorkingPixelsEncodeToHostSamples) {
    for (const Case& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        std::vector<float> working(4);
        for (int ch = 0; ch < 4; ++ch) {
            // The working layout is single precision, so the expected doubles are narrowed before
            // the conversion sees them.
            working[ch] = static_cast<float>(c.working[ch]);
        }
        const std::vector<unsigned char> host = fromWorking(c.format, working, 1);
        for (int ch = 0; ch < 4; ++ch) {
            const std::uint32_t sample = getSample(host, c.format, 0, ch);
            // Float hosts keep a rounding error and get the tolerance. Integer hosts must match
            // the code exactly, since being one code off would mean wrong rounding or scaling.
            if (c.format.samples == Samples::Float32) {
                EXPECT_NEAR(floatOfBits(sample), c.host[ch], kTolerance) << "host channel " << ch;
            } else {
                EXPECT_EQ(sample, static_cast<std::uint32_t>(c.host[ch])) << "host channel " << ch;
            }
        }
    }
}

}  // namespace
}  // namespace ovfx::conversion::testing
