// Render: the frame that the module renders through the host, compared bit for bit with
// a renderer set up directly with the values that the parameter conversions prescribe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "tests/params/params_fixture.h"

namespace ovfx::test {
namespace {

using OvFilter::ColorCorrectorThreeWayFilterRenderer;
using ovfx::HistogramBlock;
using OvFilter::ImageDescriptor;
using ovfx::pixels::PixelFormat;

// Writes fixed-point angles and percentages into a session's records, has the module render a
// synthetic float frame, and compares output bytes and histogram with a reference renderer given
// the same values through the conversions written out here. An Image supplies its memory both as a
// host::Frame for the module and as an ImageDescriptor for the reference. Output and expected
// images must share size, padding and initial fill, because whole buffers are compared, padding
// and guard included. The tests then vary the preview boxes, the pixel formats the host answers,
// the sequence data and the image sizes.
constexpr PixelFormat kVUya = ovfx::pixels::kFormat_VUya;
constexpr PixelFormat kBgra = ovfx::pixels::kFormat_bgra;
constexpr unsigned char kSentinel = 0x5A;
constexpr std::size_t kGuard = 256;  // bytes behind the last row of every image
constexpr std::int32_t kPixelBytes = 16;

// ----- the parameter values: non-default on every range -----

struct RangeValues {
    std::int32_t hueFixed;  // degrees x 65536
    double magnitude;       // percent
    double gain;
    std::int32_t balanceFixed;
    double saturation;
};

// Record indices in the same order as the fields of RangeValues, which setRange pairs one by one.
// Each index grows by 14 from midtones to highlights to shadows.
struct RangeIndices {
    std::int32_t hue, magnitude, gain, balance, saturation;
};

// Every percentage here gives a different single-precision value as a quotient by 100
// than as a product with 0.01f, so a swapped conversion shows in the frame.
const RangeValues kShadowsValues{30 * 65536, 40.0, 15.0, 200 * 65536, 132.0};
// The negative hue and the half degree in the balance angle make a conversion visible that loses
// the sign or drops the lower 16 bits.
const RangeValues kMidtonesValues{-60 * 65536, 27.0, 80.0, 2981888, 60.0};      // balance 45.5 degrees
const RangeValues kHighlightsValues{7880704, 66.0, 36.0, 300 * 65536, 145.0};   // hue 120.25 degrees

constexpr RangeIndices kShadowsIndices{35, 36, 37, 38, 41};
constexpr RangeIndices kMidtonesIndices{7, 8, 9, 10, 13};
constexpr RangeIndices kHighlightsIndices{21, 22, 23, 24, 27};

// Writes straight into the value fields without a ParamChanged call. Hue and balance use the angle
// member of the union and the other three the slider member, so the indices must name records of
// those kinds.
void setRange(host::Session& session, const RangeIndices& at, const RangeValues& v) {
    session.param(at.hue).u.angle.value = v.hueFixed;
    session.param(at.magnitude).u.slider.value = v.magnitude;
    session.param(at.gain).u.slider.value = v.gain;
    session.param(at.balance).u.angle.value = v.balanceFixed;
    session.param(at.saturation).u.slider.value = v.saturation;
}

// ----- the reference: the renderer set up by hand -----

float radiansOf(std::int32_t fixed) {
    // 0x1p-16f is 1/65536, a power of two, so the scaling itself adds no rounding: 2981888 becomes
    // 45.5 degrees.
    const float degrees = static_cast<float>(fixed) * 0x1p-16f;
    // The product is formed in double and narrowed once, giving about 0.7941 for 45.5 degrees. A
    // single-precision product can differ in the last bit, which is enough to fail a comparison
    // bit for bit.
    return static_cast<float>(static_cast<double>(degrees) * (3.141592653589793 / 180.0));
}

// Magnitude and gain are divided by 100 while saturation is multiplied by 0.01f. The two forms
// round differently for the values used here, so they must not be made alike.
void setReferenceRange(ColorCorrectorThreeWayFilterRenderer& r, OvFilter::TonalRange range, const RangeValues& v) {
    r.setHueAngle(range, radiansOf(v.hueFixed));
    r.setBalanceAngle(range, radiansOf(v.balanceFixed));
    r.setBalanceMagnitude(range, static_cast<float>(v.magnitude) / 100.0f);
    r.setBalanceGain(range, static_cast<float>(v.gain) / 100.0f);
    r.setSaturation(range, static_cast<float>(v.saturation) * 0.01f);
}

void renderReference(std::int32_t preview, std::int32_t impactArea, const ImageDescriptor& in,
                     const ImageDescriptor& out, HistogramBlock* histogram) {
    ColorCorrectorThreeWayFilterRenderer r;
    // No test sets a parameter for the thresholds, the softness or the master range. The reference
    // therefore matches only while these constants equal what the module gives its renderer after
    // a plain start.
    r.setShadowsThreshold(0.25098041f);
    r.setShadowsSoftness(0.039215688f);
    r.setHighlightsThreshold(0.75294119f);
    r.setHighlightsSoftness(0.039215688f);
    r.setHueAngle(OvFilter::Master, 0.0f);
    r.setBalanceAngle(OvFilter::Master, 0.0f);
    r.setBalanceMagnitude(OvFilter::Master, 0.0f);
    r.setBalanceGain(OvFilter::Master, 0.2f);
    r.setSaturation(OvFilter::Master, 1.0f);
    setReferenceRange(r, OvFilter::Shadows, kShadowsValues);
    setReferenceRange(r, OvFilter::Midtones, kMidtonesValues);
    setReferenceRange(r, OvFilter::Highlights, kHighlightsValues);
    for (const auto range : {OvFilter::Master, OvFilter::Shadows, OvFilter::Midtones, OvFilter::Highlights}) {
        r.setLevelsInputBlack(range, 0.0f);
        r.setLevelsInputWhite(range, 1.0f);
        r.setLevelsGamma(range, 1.0f);
        r.setLevelsOutputBlack(range, 0.0f);
        r.setLevelsOutputWhite(range, 1.0f);
    }
    r.setPreviewTonalRanges(preview);
    r.setImpactArea(impactArea);
    r.render(&in, &out, histogram);
}

// ----- images -----

// An image with sentinel bytes in every row's padding and in a guard behind the last row.
struct Image {
    // For 8 by 6 pixels with padding 16, a row takes 8 * 16 + 16 = 144 bytes, six rows take 864,
    // and the guard brings the buffer to 1120. An image of 0 by 0 still has its 256 guard bytes,
    // so its data pointer is not null.
    Image(std::int32_t w, std::int32_t h, std::int32_t padding)
        : width(w), height(h), rowBytes(w * kPixelBytes + padding),
          bytes(static_cast<std::size_t>(rowBytes) * h + kGuard, kSentinel) {}

    float* pixel(std::int32_t x, std::int32_t y) {
        return reinterpret_cast<float*>(bytes.data() + static_cast<std::size_t>(y) * rowBytes + x * kPixelBytes);
    }
    host::Frame frame(std::optional<PixelFormat> format) {
        return host::Frame{bytes.data(), rowBytes, width, height, format};
    }
    ImageDescriptor descriptor(PixelFormat format) {
        return ImageDescriptor{rowBytes, width, height, bytes.data(), format};
    }
    bool guardIntact() const {
        return std::all_of(bytes.end() - kGuard, bytes.end(), [](unsigned char b) { return b == kSentinel; });
    }

    // rowBytes must stay declared before bytes: members are initialised in declaration order, and
    // the size of the buffer is computed from rowBytes.
    std::int32_t width, height, rowBytes;
    std::vector<unsigned char> bytes;
};

// Luma across the whole range, so that every tonal range and transition is hit; chroma
// in both directions; a distinct alpha per pixel; and in the last row NaN, infinities,
// -0 and luma outside 0..1.
Image testFrame(std::int32_t w, std::int32_t h) {
    // The padding of 32 differs from the 16 or 0 of the output images, so using one image's row
    // length for the other shows up.
    Image image(w, h, 32);
    const std::int32_t total = w * h;
    const float inf = std::numeric_limits<float>::infinity();
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t n = y * w + x;
            float* p = image.pixel(x, y);
            p[0] = 0.125f * static_cast<float>(n % 5 - 2);
            p[1] = 0.2f * static_cast<float>(n % 3 - 1);
            // Luma rises evenly from 0 to 1, in steps of 1/47 for an 8 by 6 frame. A frame of one
            // pixel would divide by zero and gets 0.5 instead.
            p[2] = total > 1 ? static_cast<float>(n) / static_cast<float>(total - 1) : 0.5f;
            p[3] = 0.5f + static_cast<float>(n) / 256.0f;
        }
    }
    const std::int32_t last = h - 1;
    const struct {
        std::int32_t x, channel;
        float value;
    } oddValues[] = {{0, 2, std::numeric_limits<float>::quiet_NaN()}, {1, 0, inf}, {2, 1, -inf},
                    {3, 2, -0.0f}, {4, 2, 1.5f}, {5, 2, -0.25f}, {6, 2, inf}};
    for (const auto& s : oddValues) {
        // pixel() does not check its bounds. In the frame 5 pixels wide only x = 0 to 4 are
        // replaced; x = 5 would land in the row's padding.
        if (s.x < w) image.pixel(s.x, last)[s.channel] = s.value;
    }
    return image;
}

class RenderCommandTest : public ParamsTest {
protected:
    void SetUp() override {
        ParamsTest::SetUp();
        ASSERT_EQ(session.start(), 0);
        // The tests dereference session.histogram() after rendering, so a start that leaves no
        // block behind must stop them here.
        ASSERT_NE(session.histogram(), nullptr);
        setRange(session, kShadowsIndices, kShadowsValues);
        setRange(session, kMidtonesIndices, kMidtonesValues);
        setRange(session, kHighlightsIndices, kHighlightsValues);
    }

    // Writes all four boxes, so that a row in a table run on one session inherits nothing from the
    // row before it.
    void setBoxes(std::int32_t preview, std::int32_t midtones, std::int32_t highlights, std::int32_t shadows) {
        session.param(1).u.checkBox.value = preview;
        session.param(3).u.checkBox.value = midtones;
        session.param(17).u.checkBox.value = highlights;
        session.param(31).u.checkBox.value = shadows;
    }
};

TEST_F(RenderCommandTest, RendersLikeTheRendererSetWithTheConvertedValues) {
    Image input = testFrame(8, 6);
    const std::vector<unsigned char> inputBefore = input.bytes;
    // Output and expected image get the same padding and the same sentinel fill, so the byte
    // comparison also catches a write into the padding or the guard. Comparing bytes also lets NaN
    // pixels match, which a float comparison would never allow.
    Image output(8, 6, 16);
    Image expected(8, 6, 16);
    HistogramBlock expectedHistogram{};
    renderReference(0, 0, input.descriptor(kVUya), expected.descriptor(kVUya), &expectedHistogram);

    EXPECT_EQ(session.render(input.frame(kVUya), output.frame(kVUya)), 0);

    EXPECT_EQ(differingBytes(expected.bytes, output.bytes), "") << "the frame differs from the reference";
    EXPECT_EQ(differingBytes(expectedHistogram, *session.histogram()), "") << "histogram";
    EXPECT_TRUE(input.bytes == inputBefore) << "the source frame was written";
    EXPECT_EQ(host.output().outFlags & kShowMessage, 0u);

    const auto formats = host.log().of(HostFunction::GetPixelFormat);  // no other command asks
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].address, &session.inputLayer());
    EXPECT_EQ(formats[1].address, &host.outputImage());
    const auto calls = host.log().sinceLastMain();
    EXPECT_EQ(calls.front().function, HostFunction::AcquireSuite);
    EXPECT_EQ(calls.front().text, "PF Pixel Format Suite");
    EXPECT_EQ(calls.front().args[0], 1);
    EXPECT_EQ(calls.back().function, HostFunction::ReleaseSuite);
    EXPECT_EQ(calls.back().text, "PF Pixel Format Suite");
}

struct PreviewCase {
    const char* name;
    std::int32_t preview, midtones, highlights, shadows;
    std::int32_t expectedImpactArea;
};

TEST_F(RenderCommandTest, PreviewSwitchesReachTheRenderer) {
    // The frame tells every impact area apart, or this test would prove nothing.
    {
        Image input = testFrame(8, 6);
        std::vector<std::vector<unsigned char>> frames;
        // Each new frame is compared with those of the areas before it, six pairs in all. If two
        // areas gave the same frame, a wrong choice between them would pass the table below.
        for (std::int32_t area = 0; area < 4; ++area) {
            Image out(8, 6, 16);
            HistogramBlock block{};
            renderReference(0, area, input.descriptor(kVUya), out.descriptor(kVUya), &block);
            for (const auto& other : frames) ASSERT_FALSE(other == out.bytes) << "impact area " << area;
            frames.push_back(out.bytes);
        }
    }
    // The impact area is 1 for highlights, 2 for midtones and 3 for shadows, and with several
    // boxes on the first in that order wins: midtones with shadows gives 2. The tonal ranges value
    // is passed on separately and does not affect the area.
    const PreviewCase cases[] = {
        {"no preview", 0, 0, 0, 0, 0},
        {"midtones box", 0, 1, 0, 0, 2},
        {"highlights box", 0, 0, 1, 0, 1},
        {"shadows box with value 2", 0, 0, 0, 2, 3},
        {"all three boxes: highlights", 0, 1, 1, 1, 1},
        {"midtones and shadows: midtones", 0, 1, 0, 1, 2},
        {"tonal ranges with the shadows box", 1, 0, 0, 1, 3},
        {"tonal ranges value 2, passed on as it stands", 2, 0, 0, 0, 0},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBoxes(c.preview, c.midtones, c.highlights, c.shadows);
        Image input = testFrame(8, 6);
        Image output(8, 6, 16);
        Image expected(8, 6, 16);
        HistogramBlock expectedHistogram{};
        renderReference(c.preview, c.expectedImpactArea, input.descriptor(kVUya), expected.descriptor(kVUya),
                        &expectedHistogram);

        EXPECT_EQ(session.render(input.frame(kVUya), output.frame(kVUya)), 0);
        EXPECT_EQ(differingBytes(expected.bytes, output.bytes), "") << "the frame differs from the reference";
        // The session is reused while the reference block starts at zero in each row, so the
        // module's histogram must describe the latest frame alone and not add up over renders.
        EXPECT_EQ(differingBytes(expectedHistogram, *session.histogram()), "") << "histogram";
    }
}

struct FormatCase {
    const char* name;
    std::optional<PixelFormat> inputAnswer, outputAnswer;  // what getPixelFormat answers
    bool suiteMissing;
    bool noRegistry;
    PixelFormat expectedInput, expectedOutput;
    std::int32_t expectedResult;
};

TEST_F(RenderCommandTest, FormatsComeFromTheSuiteOrStayBgra) {
    // Each image falls back to bgra on its own when its format is not answered, and the result
    // stays 0. Without the suite or the registry the command returns 516, yet the frame must still
    // be rendered, with both images taken as bgra. Those two rows keep kVUya as the answer, so a
    // format obtained all the same would show.
    const FormatCase cases[] = {
        {"both answered", kVUya, kVUya, false, false, kVUya, kVUya, 0},
        {"input unanswered", std::nullopt, kVUya, false, false, kBgra, kVUya, 0},
        {"output unanswered", kVUya, std::nullopt, false, false, kVUya, kBgra, 0},
        {"suite missing: both bgra", kVUya, kVUya, true, false, kBgra, kBgra, 516},
        {"no suite registry: both bgra", kVUya, kVUya, false, true, kBgra, kBgra, 516},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostRig r;
        ASSERT_EQ(r.session.start(), 0);
        // The values set in SetUp belong to the fixture's session; this rig has a session of its
        // own and needs them again.
        setRange(r.session, kShadowsIndices, kShadowsValues);
        setRange(r.session, kMidtonesIndices, kMidtonesValues);
        setRange(r.session, kHighlightsIndices, kHighlightsValues);
        if (c.suiteMissing) r.host.failures().suites["PF Pixel Format Suite"] = {SuiteAvailability::Missing, 0};
        r.host.failures().noSuiteRegistry = c.noRegistry;

        Image input = testFrame(8, 6);
        Image output(8, 6, 16);
        Image expected(8, 6, 16);
        HistogramBlock expectedHistogram{};
        renderReference(0, 0, input.descriptor(c.expectedInput), expected.descriptor(c.expectedOutput),
                        &expectedHistogram);

        EXPECT_EQ(r.session.render(input.frame(c.inputAnswer), output.frame(c.outputAnswer)), c.expectedResult);
        EXPECT_EQ(differingBytes(expected.bytes, output.bytes), "") << "the frame differs from the reference";
        EXPECT_EQ(differingBytes(expectedHistogram, *r.session.histogram()), "") << "histogram";
        if (c.expectedResult == 516) {
            EXPECT_NE(r.host.output().outFlags & kShowMessage, 0u);
            EXPECT_EQ(r.host.message(), kAcquireFailed);
            // Nothing was acquired, so there is no suite to ask for a format and none to release.
            EXPECT_EQ(callsInLastCommand(r.host, HostFunction::GetPixelFormat), 0u);
            EXPECT_EQ(callsInLastCommand(r.host, HostFunction::ReleaseSuite), 0u);
        } else {
            EXPECT_EQ(r.host.output().outFlags & kShowMessage, 0u);
        }
        expectNoViolations(r.host);
    }
}

TEST_F(RenderCommandTest, TheHistogramGoesToTheInputRecordsSequenceData) {
    // A decoy in the output record: the block to fill is the one the input record names.
    const Handle decoy = host.handles().allocate(sizeof(HistogramBlock), host::HandleCreator::Host);
    host.output().sequenceData = decoy;
    Image input = testFrame(8, 6);
    Image output(8, 6, 16);
    Image expected(8, 6, 16);
    HistogramBlock expectedHistogram{};
    renderReference(0, 0, input.descriptor(kVUya), expected.descriptor(kVUya), &expectedHistogram);

    EXPECT_EQ(session.render(input.frame(kVUya), output.frame(kVUya)), 0);

    EXPECT_EQ(differingBytes(expectedHistogram, *session.histogram()), "") << "histogram";
    const auto* decoyBytes = static_cast<const unsigned char*>(*decoy);
    // The bytes must still hold the registry's fill value, which shows that the render left the
    // block alone.
    EXPECT_TRUE(std::all_of(decoyBytes, decoyBytes + sizeof(HistogramBlock),
                            [](unsigned char b) { return b == host::HandleRegistry::kFillByte; }))
        << "the output record's block was written";
    // The histogram must also fit its own block: a write past the end of the input record's data
    // would damage the guard.
    EXPECT_TRUE(host.handles().guardIntact(host.input().sequenceData));
}

TEST_F(RenderCommandTest, WithoutSequenceDataTheFrameIsStillRendered) {
    host.input().sequenceData = nullptr;
    Image input = testFrame(8, 6);
    Image output(8, 6, 16);
    Image expected(8, 6, 16);
    HistogramBlock expectedHistogram{};
    // The reference still gets a histogram block although the module has none to fill. The frames
    // must agree all the same, so the pixels may not depend on whether a histogram is kept.
    renderReference(0, 0, input.descriptor(kVUya), expected.descriptor(kVUya), &expectedHistogram);

    EXPECT_EQ(session.render(input.frame(kVUya), output.frame(kVUya)), 0);
    EXPECT_EQ(differingBytes(expected.bytes, output.bytes), "") << "the frame differs from the reference";
}

struct SizeCase {
    const char* name;
    std::int32_t inputWidth, inputHeight, outputWidth, outputHeight;
};

// Only the rows and columns that both images have are processed; an output smaller than
// the input is never written outside itself. Output rows are packed without padding, so
// a row written too wide runs into the next one and the last into the guard.
TEST_F(RenderCommandTest, OnlyTheAreaBothImagesHaveIsProcessed) {
    const SizeCase cases[] = {
        {"equal sizes", 8, 6, 8, 6},
        {"output narrower", 8, 6, 5, 6},
        {"output shorter", 8, 6, 8, 3},
        {"output smaller both ways", 8, 6, 3, 2},
        {"output larger", 5, 4, 8, 6},
        {"output empty", 8, 6, 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image input = testFrame(c.inputWidth, c.inputHeight);
        Image output(c.outputWidth, c.outputHeight, 0);
        Image expected(c.outputWidth, c.outputHeight, 0);
        const std::int32_t width = std::min(c.inputWidth, c.outputWidth);
        const std::int32_t height = std::min(c.inputHeight, c.outputHeight);
        // Only width and height are cut down; the row length stays that of the full input, so the
        // reference reads the top left part of the same frame. With a 5 by 4 input and an 8 by 6
        // output, the rest of the expected image keeps its sentinel bytes.
        ImageDescriptor common = input.descriptor(kVUya);
        common.width = width;
        common.height = height;
        HistogramBlock expectedHistogram{};
        renderReference(0, 0, common, expected.descriptor(kVUya), &expectedHistogram);

        EXPECT_EQ(session.render(input.frame(kVUya), output.frame(kVUya)), 0);
        EXPECT_TRUE(output.guardIntact()) << "written past the output image";
        EXPECT_EQ(differingBytes(expected.bytes, output.bytes), "") << "the frame differs from the reference";
        // Each processed pixel must be counted exactly once, those with NaN or infinite luma
        // included. An output of 5 by 6 from an input of 8 by 6 gives 30, and an empty output
        // gives 0, so counts from the row before may not linger.
        std::uint64_t counted = 0;
        for (const std::uint32_t count : session.histogram()->counts) counted += count;
        EXPECT_EQ(counted, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));
    }
}

}  // namespace
}  // namespace ovfx::test
