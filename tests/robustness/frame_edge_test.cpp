// Frames a host may hand over: not-a-number and infinite values in every channel, bottom-up
// rows (negative strides), widths of 1 and 16,384, no rows at all, data pointers off 16-byte
// alignment, and source and destination in the same memory. Each through the module, each
// compared with the same pixels in a plain frame: every output pixel depends only on its own
// input pixel, so the shape of the frame must not change a bit of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/robustness/robustness_fixture.h"

namespace ovfx::test {
namespace {

using namespace ovfx::pixels;

// Each test renders generated pixels through the fixture's session, once as a reference and then
// in the variant under test, and compares the output bytes. SetUp starts the session and sets the
// sliders and angles, and setMode picks one of the three modes by writing two check boxes. The
// fixture's render() returns the destination's pixels and leaves the histogram in counts, so
// countedPixels() speaks of the latest render() only. Calls made directly on rig.session leave
// counts as it was. TearDown shuts the module down before it looks at what the host recorded.
enum class Mode { Correction, TonalPreview, ImpactPreview };
const Mode kModes[] = {Mode::Correction, Mode::TonalPreview, Mode::ImpactPreview};
const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Correction: return "correction";
        case Mode::TonalPreview: return "tonal-range preview";
        case Mode::ImpactPreview: return "midtones impact preview";
    }
    return "?";
}

class FrameEdgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test renders with a module that did
        // not load or a session that did not start.
        ASSERT_TRUE(module().loaded()) << module().error();
        ASSERT_EQ(rig.session.start(), 0);
        host::Session& s = rig.session;
        // Angles are fixed-point numbers in units of 1/65536 degree: 41 degrees is stored as
        // 2686976, and the -120 degrees further down as -7864320. Sliders hold plain doubles.
        s.param(7).u.angle.value = 41 * 65536;
        s.param(8).u.slider.value = 35.0;
        s.param(10).u.angle.value = 300 * 65536;
        s.param(13).u.slider.value = 150.0;
        s.param(22).u.slider.value = 20.0;
        s.param(24).u.angle.value = 45 * 65536;
        s.param(27).u.slider.value = 60.0;
        s.param(35).u.angle.value = -120 * 65536;
        s.param(36).u.slider.value = 80.0;
    }
    void TearDown() override {
        // The shutdown comes first, so that violations it causes are in the list when the next
        // lines read it.
        EXPECT_EQ(rig.session.globalShutdown(), 0);
        EXPECT_TRUE(rig.host.violations().empty()) << rig.host.describeViolations();
        EXPECT_TRUE(rig.check.problems.empty()) << rig.check.describe();
    }

    // Writes both boxes on each call, so a box switched on for the previous mode is cleared again.
    // At most one of them is 1, and Correction leaves both at 0.
    void setMode(Mode mode) {
        rig.session.param(1).u.checkBox.value = mode == Mode::TonalPreview ? 1 : 0;
        rig.session.param(3).u.checkBox.value = mode == Mode::ImpactPreview ? 1 : 0;
    }

    // Renders and returns the destination's pixels; the histogram is kept in `counts`.
    std::vector<unsigned char> render(FrameBuffer& source, FrameBuffer& destination) {
        // The ASSERT_ macros work only in functions that return void. A failure here is therefore
        // recorded and the pixels are returned all the same.
        EXPECT_EQ(rig.session.render(source.frame(), destination.frame()), 0);
        EXPECT_TRUE(source.sentinelsIntact()) << "a write outside the source's pixels";
        EXPECT_TRUE(destination.sentinelsIntact()) << "a write outside the destination's pixels";
        // Copies the 256 bins, so the numbers a test checks no longer depend on what happens to
        // the module's block afterwards.
        counts.assign(rig.session.histogram()->counts, rig.session.histogram()->counts + 256);
        return destination.pixels();
    }

    // Adds the bins in 64 bits. The total equals the number of pixels in the frame when each pixel
    // was counted once; it does not tell which bins they went to.
    std::uint64_t countedPixels() const {
        std::uint64_t total = 0;
        for (std::uint32_t c : counts) total += c;
        return total;
    }

    Rig rig;
    std::vector<std::uint32_t> counts;
};

std::string pairName(PixelFormat source, PixelFormat destination) {
    return formatName(source) + " to " + formatName(destination);
}

// ----- not-a-number and infinity -----

const std::uint32_t kNonFinite[] = {
    0x7FC00000u,  // quiet NaN
    0xFFC00000u,  // negative quiet NaN
    0x7F800001u,  // signalling NaN
    0x7F800000u,  // +infinity
    0xFF800000u,  // -infinity
};

// Runs 3 source formats, 4 destination formats and 3 modes, which is 36 combinations. Each has one
// reference render and 20 renders with a special value (4 channels by 5 values), so a change to
// any of the lists multiplies through.
TEST_F(FrameEdgeTest, NonFiniteValuesInEveryChannelStayInTheirPixel) {
    constexpr std::int32_t kWidth = 8;
    constexpr std::int32_t kHeight = 2;
    // Pixel 5 of 16 has pixels both before and after it, so a value that leaks in either direction
    // changes a byte that is compared.
    constexpr std::int32_t kSpecial = 5;  // the pixel that gets the value
    const PixelFormat floatFormats[] = {kFormat_VUya, kFormat_BGra, kFormat_ARgb};
    const PixelFormat destinations[] = {kFormat_VUya, kFormat_bgra, kFormat_Vuya, kFormat_ARgb};
    ByteSource bytes(77);
    for (PixelFormat sourceFormat : floatFormats) {
        // Drawn once per source format and shared by all destinations and modes. A reference and
        // its special renders thus differ in the one replaced value and nothing else.
        const std::vector<unsigned char> plain = plausiblePixels(sourceFormat, kWidth * kHeight, bytes);
        for (PixelFormat destinationFormat : destinations) {
            for (Mode mode : kModes) {
                setMode(mode);
                FrameBuffer source(sourceFormat, kWidth, kHeight);
                FrameBuffer destination(destinationFormat, kWidth, kHeight);
                source.setPixels(plain);
                // The reference has to come from the same formats and the same mode as the renders
                // compared with it, which is why it is made inside all three loops.
                const std::vector<unsigned char> reference = render(source, destination);
                const std::size_t outBytes = static_cast<std::size_t>(bytesPerPixel(destinationFormat));
                for (int channel = 0; channel < 4; ++channel) {
                    for (std::uint32_t value : kNonFinite) {
                        SCOPED_TRACE(pairName(sourceFormat, destinationFormat) + ", " + modeName(mode) + ", channel " +
                                     std::to_string(channel) + " = 0x" + std::to_string(value));
                        std::vector<unsigned char> special = plain;
                        // The source formats used here take 16 bytes a pixel, 4 per channel:
                        // channel 3 of pixel 5 starts at 5 * 16 + 3 * 4 = 92. Copying the bits
                        // avoids a float assignment, which could turn a signalling NaN into a
                        // quiet one.
                        std::memcpy(&special[kSpecial * 16 + channel * 4], &value, 4);
                        FrameBuffer s(sourceFormat, kWidth, kHeight);
                        FrameBuffer d(destinationFormat, kWidth, kHeight);
                        s.setPixels(special);
                        const std::vector<unsigned char> out = render(s, d);
                        // The special pixel must be counted too, once like the others, which makes
                        // 16 in total.
                        EXPECT_EQ(countedPixels(), static_cast<std::uint64_t>(kWidth * kHeight));
                        for (std::size_t i = 0; i < out.size(); ++i) {
                            // Dividing by the output's pixel size gives the pixel a byte belongs
                            // to. With 16 bytes a pixel, bytes 80 to 95 are skipped as pixel 5.
                            if (i / outBytes == static_cast<std::size_t>(kSpecial)) continue;
                            ASSERT_EQ(out[i], reference[i]) << "byte " << i << " of another pixel changed";
                        }
                        // Float alpha is copied bit for bit, signalling NaNs included.
                        if (sourceFormat == kFormat_VUya && destinationFormat == kFormat_VUya && channel == 3) {
                            std::uint32_t alpha;
                            std::memcpy(&alpha, &out[kSpecial * 16 + 12], 4);
                            // Compared as integers, because a NaN is unequal to itself as a float.
                            EXPECT_EQ(alpha, value);
                        }
                    }
                }
            }
        }
    }
}

// ----- strides, widths, rows, alignment, in place -----

// Renders `pixels` in a frame of the given shape and returns the output pixels in order.
struct Shape {
    std::int32_t width;
    std::int32_t height;
    // One value for both frames; direction and misalignment are set for each frame separately.
    std::int32_t rowPadding;
    bool sourceBottomUp;
    bool destinationBottomUp;
    std::size_t sourceMisalignment;
    std::size_t destinationMisalignment;
};

TEST_F(FrameEdgeTest, TheFramesShapeDoesNotChangeAnyPixel) {
    // A shape's pixel n is pixel n mod 96 of the 12 x 8 reference frame.
    const Shape shapes[] = {
        {12, 8, 0, true, true, 0, 0},     {12, 8, 0, true, false, 0, 0},   {12, 8, 12, false, true, 0, 0},
        {12, 8, 4, false, false, 4, 0},   {12, 8, 0, false, false, 0, 8},  {12, 8, 20, true, true, 12, 4},
        {1, 96, 0, false, false, 0, 0},   {1, 96, 4, true, false, 4, 12},  {96, 1, 0, false, false, 8, 8},
        {16384, 2, 0, false, false, 0, 0}, {16384, 1, 0, true, true, 4, 4},
    };
    for (PixelFormat format : kRegisteredFormats) {
        // Keeps the second output format different from the source format, so each source is
        // rendered once to its own format and once to another.
        const PixelFormat destinationFormat = format == kFormat_VUya ? kFormat_bgra : kFormat_VUya;
        for (PixelFormat outFormat : {format, destinationFormat}) {
            ByteSource bytes(format ^ outFormat);
            const std::vector<unsigned char> basePixels = plausiblePixels(format, 96, bytes);
            FrameBuffer plainSource(format, 12, 8);
            FrameBuffer plainDestination(outFormat, 12, 8);
            plainSource.setPixels(basePixels);
            const std::vector<unsigned char> reference = render(plainSource, plainDestination);
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(pairName(format, outFormat) + ", " + std::to_string(shape.width) + " x " +
                             std::to_string(shape.height) + (shape.sourceBottomUp ? ", bottom-up source" : "") +
                             (shape.destinationBottomUp ? ", bottom-up destination" : "") + ", padding " +
                             std::to_string(shape.rowPadding) + ", data +" +
                             std::to_string(shape.sourceMisalignment) + "/+" +
                             std::to_string(shape.destinationMisalignment));
                const std::size_t pixelCount = static_cast<std::size_t>(shape.width) * shape.height;
                std::vector<unsigned char> pixels;
                std::vector<unsigned char> expected;
                const std::size_t inBytes = static_cast<std::size_t>(bytesPerPixel(format));
                const std::size_t outBytes = static_cast<std::size_t>(bytesPerPixel(outFormat));
                // Repeats the 96 base pixels over the shape and builds the expected output from
                // the reference in the same way, without a second render. In the 16384 x 2 frame
                // pixel 100 is base pixel 4, and the second row starts at base pixel 16384 mod 96
                // = 64, so the two rows do not hold the same sequence.
                for (std::size_t n = 0; n < pixelCount; ++n) {
                    const auto in = basePixels.begin() + static_cast<std::ptrdiff_t>((n % 96) * inBytes);
                    pixels.insert(pixels.end(), in, in + static_cast<std::ptrdiff_t>(inBytes));
                    const auto ref = reference.begin() + static_cast<std::ptrdiff_t>((n % 96) * outBytes);
                    expected.insert(expected.end(), ref, ref + static_cast<std::ptrdiff_t>(outBytes));
                }
                FrameBuffer source(format, shape.width, shape.height, shape.rowPadding, shape.sourceBottomUp,
                                   shape.sourceMisalignment);
                FrameBuffer destination(outFormat, shape.width, shape.height, shape.rowPadding,
                                        shape.destinationBottomUp, shape.destinationMisalignment);
                source.setPixels(pixels);
                const std::vector<unsigned char> out = render(source, destination);
                EXPECT_TRUE(out == expected) << "the output differs from the same pixels in a plain frame";
                EXPECT_EQ(countedPixels(), pixelCount);
            }
        }
    }
}

TEST_F(FrameEdgeTest, SourceAndDestinationInTheSameMemory) {
    for (PixelFormat format : kRegisteredFormats) {
        for (std::size_t misalignment : {0u, 4u, 12u}) {
            for (bool bottomUp : {false, true}) {
                SCOPED_TRACE(formatName(format) + (bottomUp ? ", bottom-up" : "") + ", data +" +
                             std::to_string(misalignment));
                ByteSource bytes(format + misalignment);
                const std::vector<unsigned char> pixels = plausiblePixels(format, 7 * 5, bytes);
                FrameBuffer source(format, 7, 5, 8, bottomUp, misalignment);
                FrameBuffer separate(format, 7, 5, 8, bottomUp, misalignment);
                source.setPixels(pixels);
                // The separate render has to come first, since the in-place render overwrites the
                // source pixels that both start from.
                const std::vector<unsigned char> expected = render(source, separate);
                // The same buffer as source and destination.
                EXPECT_EQ(rig.session.render(source.frame(), source.frame()), 0);
                // After the in-place render the source buffer holds the output.
                EXPECT_TRUE(source.pixels() == expected) << "in place differs from separate buffers";
                EXPECT_TRUE(source.sentinelsIntact());
            }
        }
    }
}

TEST_F(FrameEdgeTest, FramesWithoutRowsOrColumnsWriteNothing) {
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{8, 0}, {0, 3}, {0, 0}};
    for (PixelFormat format : {kFormat_VUya, kFormat_bgra, kFormat_Vuya}) {
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(formatName(format) + ", " + std::to_string(width) + " x " + std::to_string(height));
            FrameBuffer source(format, width, height);
            // The destination has room for rows that must stay untouched.
            FrameBuffer destination(format, 8, 3);
            // The destination's frame still describes 8 x 3 pixels; only the source's frame is
            // empty. Rows written from the destination's size would show in the comparison with
            // the pixels saved below.
            host::Frame out = destination.frame();
            const std::vector<unsigned char> before = destination.pixels();
            EXPECT_EQ(rig.session.render(source.frame(), out), 0);
            EXPECT_EQ(destination.pixels(), before);
            EXPECT_TRUE(destination.sentinelsIntact());
            const HistogramBlock* block = rig.session.histogram();
            // An empty frame still has to leave a histogram with all 256 bins at 0.
            for (int bin = 0; bin < 256; ++bin) ASSERT_EQ(block->counts[bin], 0u) << "bin " << bin;
        }
    }
}

}  // namespace
}  // namespace ovfx::test
