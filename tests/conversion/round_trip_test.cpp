// Host format -> working layout -> host format gives the frame back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "tests/conversion/conversion_test_support.h"

namespace ovfx::conversion::testing {
namespace {

// Frames are filled with putSample, sent through toWorking and fromWorking by roundTrip, and
// compared with the original. Integer formats must return bit for bit: 8-bit colours are tested
// exhaustively, 16-bit ones by channel sweeps and random pixels. Float RGB is allowed a small
// absolute colour error but no change in alpha, while the float layout that matches the working
// one must come back as an exact copy. The colour channels are found by leaving out the format's
// alpha position, which lets one test body serve BGRA, ARGB and VUYA orders.
std::vector<int> colourChannels(const HostFormat& format) {
    std::vector<int> channels;
    for (int c = 0; c < 4; ++c) {
        if (c != format.alphaChannel) {
            channels.push_back(c);
        }
    }
    return channels;
}

// Names the first pixel and channel that did not come back.
void expectSameSamples(const HostFormat& format, const std::vector<unsigned char>& expected,
                       const std::vector<unsigned char>& actual, std::size_t pixels) {
    // Comparing whole buffers is the quick path for frames of up to a million pixels. The
    // sample-by-sample search below runs only after a mismatch.
    if (expected == actual) {
        return;
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t want = getSample(expected, format, i, c);
            const std::uint32_t got = getSample(actual, format, i, c);
            if (want != got) {
                ADD_FAILURE() << format.name << " pixel (" << getSample(expected, format, i, 0) << ", "
                              << getSample(expected, format, i, 1) << ", " << getSample(expected, format, i, 2)
                              << ", " << getSample(expected, format, i, 3) << ") channel " << c << ": " << want
                              << " came back as " << got;
                // Stopping at the first difference keeps one systematic error from printing a
                // message for every pixel.
                return;
            }
        }
    }
}

// Both conversions get the same pixel count, and the result has the host layout again, so it can
// be compared directly with the input.
std::vector<unsigned char> roundTrip(const HostFormat& format, const std::vector<unsigned char>& host, int pixels) {
    return fromWorking(format, toWorking(format, host, pixels), pixels);
}

class EightBitRoundTrip : public ::testing::TestWithParam<HostFormat> {};

// Every combination of the three colour channels, in chunks; alpha runs through all 256 values.
TEST_P(EightBitRoundTrip, EveryColourComesBackBitIdentical) {
    const HostFormat& format = GetParam();
    const std::vector<int> colour = colourChannels(format);
    // A chunk is 2^20 pixels, so 16 chunks cover the 2^24 colours. At 16 bytes a pixel, the
    // working copy then takes 16 MiB instead of 256 MiB.
    constexpr int kChunkPixels = 1 << 20;
    std::vector<unsigned char> host(static_cast<std::size_t>(kChunkPixels) * 4);
    for (std::uint32_t first = 0; first < (1u << 24); first += kChunkPixels) {
        for (int i = 0; i < kChunkPixels; ++i) {
            const std::uint32_t index = first + static_cast<std::uint32_t>(i);
            // The pixel's index is its colour: 0x123456 puts 0x56, 0x34 and 0x12 in the three
            // channels. The top byte needs no mask because the index stays below 2^24.
            putSample(host, format, i, colour[0], index & 0xFF);
            putSample(host, format, i, colour[1], (index >> 8) & 0xFF);
            putSample(host, format, i, colour[2], index >> 16);
            // As 37 is odd, any 256 pixels sharing the upper index bytes get 256 different alphas.
            // The added term shifts the pairing from block to block: index 1 gets alpha 37, index
            // 257 gets 38.
            putSample(host, format, i, format.alphaChannel, (index * 37u + (index >> 8)) & 0xFF);
        }
        expectSameSamples(format, host, roundTrip(format, host, kChunkPixels), kChunkPixels);
        // expectSameSamples records a failure without ending the test, so the remaining chunks are
        // skipped here.
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EightBitRoundTrip, ::testing::Values(kVuya8, kBgra8, kArgb8), formatName);

class SixteenBitRoundTrip : public ::testing::TestWithParam<HostFormat> {};

// Each channel swept through all 65536 codes against fixed values of the other three.
TEST_P(SixteenBitRoundTrip, EveryCodeOfEachChannelComesBackBitIdentical) {
    const HostFormat& format = GetParam();
    const std::uint32_t kBackgrounds[] = {0, 1, 4096, 12345, 32768, 60160, 65534, 65535};
    // One pixel per code, so the pixel index doubles as the value of the swept channel.
    constexpr int kPixels = 65536;
    std::vector<unsigned char> host(static_cast<std::size_t>(kPixels) * format.pixelBytes());
    // Alpha is swept too. With channel 2 swept over background 4096, pixel 500 holds 4096, 4096,
    // 500, 4096.
    for (int swept = 0; swept < 4; ++swept) {
        for (std::uint32_t background : kBackgrounds) {
            SCOPED_TRACE(::testing::Message() << "channel " << swept << " swept, others " << background);
            for (int i = 0; i < kPixels; ++i) {
                for (int c = 0; c < 4; ++c) {
                    putSample(host, format, i, c, c == swept ? static_cast<std::uint32_t>(i) : background);
                }
            }
            expectSameSamples(format, host, roundTrip(format, host, kPixels), kPixels);
        }
    }
}

// The sweeps keep three channels equal to each other; random pixels add combinations in which all
// four differ.
TEST_P(SixteenBitRoundTrip, RandomColoursComeBackBitIdentical) {
    const HostFormat& format = GetParam();
    constexpr int kPixels = 1 << 20;
    std::mt19937 random(20240601u);
    std::vector<unsigned char> host(static_cast<std::size_t>(kPixels) * format.pixelBytes());
    for (int i = 0; i < kPixels; ++i) {
        for (int c = 0; c < 4; ++c) {
            putSample(host, format, i, c, random() & 0xFFFF);
        }
    }
    expectSameSamples(format, host, roundTrip(format, host, kPixels), kPixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, SixteenBitRoundTrip, ::testing::Values(kVuya16, kBgra16, kArgb16), formatName);

// A colour value in 0..1: the 2^24 grid, arbitrary bit patterns (down to subnormals), the ends.
float randomUnitValue(std::mt19937& random) {
    switch (random() % 4) {
        // A 24-bit integer fits a float exactly, so the division is exact and the largest result
        // is 1 - 2^-24.
        case 0: return static_cast<float>(random() & 0xFFFFFF) / 16777216.0f;
        // 0x3F800000 is the pattern of 1.0, so the remainder covers every pattern from 0.0 up to
        // and including 1.0.
        case 1: return floatOfBits(random() % 0x3F800001u);
        case 2: return (random() & 1) != 0 ? 1.0f : 0.0f;
        // The exponent runs from -24 to -63, which favours small values with a full set of
        // significant bits.
        default: return std::ldexp(static_cast<float>(random() & 0xFFFFFF), -24 - static_cast<int>(random() % 40));
    }
}

class FloatRgbRoundTrip : public ::testing::TestWithParam<HostFormat> {};

// Colour within 2^-23 (one unit in the last place at 1.0); alpha as the same bit pattern.
TEST_P(FloatRgbRoundTrip, ColourWithinOneUlpAtOneAndAlphaBitIdentical) {
    const HostFormat& format = GetParam();
    const std::vector<int> colour = colourChannels(format);
    constexpr int kPixels = 1 << 20;
    std::mt19937 random(7u);
    std::vector<unsigned char> host(static_cast<std::size_t>(kPixels) * 16);
    for (int i = 0; i < kPixels; ++i) {
        for (int c : colour) {
            putSample(host, format, i, c, bitsOf(randomUnitValue(random)));
        }
        // Any 32 bits will do for alpha, NaN patterns included, because it is compared as bits
        // below.
        putSample(host, format, i, format.alphaChannel, static_cast<std::uint32_t>(random()));
    }
    const std::vector<unsigned char> back = roundTrip(format, host, kPixels);
    double worst = 0.0;
    // The loop ends after the first pixel with a failure.
    for (int i = 0; i < kPixels && !HasFailure(); ++i) {
        for (int c : colour) {
            const float want = floatOfBits(getSample(host, format, i, c));
            const float got = floatOfBits(getSample(back, format, i, c));
            // Subtracting in double keeps the difference from being rounded to float precision
            // before it is measured.
            const double error = std::fabs(static_cast<double>(got) - static_cast<double>(want));
            worst = std::max(worst, error);
            // The bound is absolute, not relative: a colour of 2^-40 may come back as zero and
            // pass. A NaN result fails, since its comparison is false.
            EXPECT_LE(error, std::ldexp(1.0, -23)) << format.name << " pixel " << i << " channel " << c << ": "
                                                   << want << " came back as " << got;
        }
        EXPECT_EQ(getSample(back, format, i, format.alphaChannel), getSample(host, format, i, format.alphaChannel))
            << format.name << " pixel " << i << " alpha";
    }
    // Scaling by 2^23 makes the permitted limit read as 1, so an error of 2^-24 is reported as
    // 0.5.
    RecordProperty("worst_error_in_units_of_2^-23", std::to_string(std::ldexp(worst, 23)));
    std::printf("%s: worst round-trip error %.3g x 2^-23\n", format.name, std::ldexp(worst, 23));
}

INSTANTIATE_TEST_SUITE_P(Formats, FloatRgbRoundTrip, ::testing::Values(kBgraFloat, kArgbFloat), formatName);

TEST(WorkingLayoutRoundTrip, EveryBitPatternIsCopied) {
    constexpr int kPixels = 1 << 16;
    std::mt19937 random(3u);
    std::vector<unsigned char> host(static_cast<std::size_t>(kPixels) * 16);
    for (int i = 0; i < kPixels; ++i) {
        for (int c = 0; c < 4; ++c) {
            putSample(host, kVuyaFloat, i, c, static_cast<std::uint32_t>(random()));
        }
    }
    // Not-a-number, infinity and negative zero in every channel position.
    const std::uint32_t kSpecials[] = {0x7F812345u, 0xFFC00001u, 0x7F800000u, 0xFF800000u, 0x80000000u};
    // The first 20 pixels each get one special value in one channel and keep random bits in the
    // others. For s = 2 and c = 3, pixel 11 has infinity in channel 3.
    for (int s = 0; s < 5; ++s) {
        for (int c = 0; c < 4; ++c) {
            putSample(host, kVuyaFloat, s * 4 + c, c, kSpecials[s]);
        }
    }
    // The comparison is on bytes and integer samples, so NaNs can match themselves.
    expectSameSamples(kVuyaFloat, host, roundTrip(kVuyaFloat, host, kPixels), kPixels);
}

}  // namespace
}  // namespace ovfx::conversion::testing
