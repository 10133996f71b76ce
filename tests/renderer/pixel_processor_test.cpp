/*
 * Tests the pixel processor from its small parts, such as the histogram, the noise and the mode
 * selection, up to whole frames. Most tests set up a renderer, let derived() complete its
 * settings, and run processPixels through process() or processFrame(), which return the histogram
 * of that one job. Expected pixels are known values, a replay of the same arithmetic, or a second
 * run that must give the same bytes. Levels that dither draw from the global rand(), so runs that
 * are compared have to be seeded alike just before they start.
 */
#include "renderer/pixel_processor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "tests/renderer/test_support.h"

using namespace OvFilter;
using namespace ovfx::pixels;
using ovfx_test::bitsOf;
using ovfx_test::floatOfBits;
using ovfx_test::Pixel;
using ovfx_test::VuyaFrame;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The limits that the render command sets.
void setRenderCommandLimits(ColorCorrectorThreeWayFilterRenderer& r) {
    // With these values the shadows transition spans 64/255 to 74/255 and the highlights
    // transition 182/255 to 192/255, the numbers that the preview and blend tests are built on.
    r.setShadowsThreshold(64.0f / 255.0f);
    r.setShadowsSoftness(10.0f / 255.0f);
    r.setHighlightsThreshold(192.0f / 255.0f);
    r.setHighlightsSoftness(10.0f / 255.0f);
}

// The renderer's settings with the derived fields filled in, by rendering an empty frame.
CorrectionSettings derived(ColorCorrectorThreeWayFilterRenderer& r) {
    // The image is 0 by 0 with no pixel pointer, so render() touches no pixels and is called for
    // its effect on the settings. Setters called on the renderer afterwards need another call of
    // derived().
    ImageDescriptor empty{0, 0, 0, nullptr, kFormat_VUya};
    HistogramBlock block{};
    r.render(&empty, &empty, &block);
    return r.correctionSettings();
}

// The defaults describe a correction from "VUya" to "VUya". The initialisers in the tests, such as
// JobSetup{1, 0}, depend on the order of the fields: preview first, then impact area.
struct JobSetup {
    std::int32_t previewTonalRanges = 0;
    std::int32_t impactArea = 0;
    PixelFormat srcFormat = kFormat_VUya;
    PixelFormat dstFormat = kFormat_VUya;
};

// src and dst point at the first row of the frame, not at the lowest address: for a bottom-up
// frame that is the last row in memory, together with a negative stride. The block starts zeroed,
// so the returned counts belong to this call alone.
HistogramBlock process(const CorrectionSettings& settings, const JobSetup& run, const void* src, std::int32_t srcRowBytes,
                       void* dst, std::int32_t dstRowBytes, std::int32_t width, std::uint32_t rows) {
    HistogramBlock block{};
    RenderJob job{};
    job.rowCount = rows;
    job.pixelsPerRow = width;
    job.srcRow = static_cast<const unsigned char*>(src);
    job.srcRowBytes = srcRowBytes;
    job.srcFormat = run.srcFormat;
    job.dstRow = static_cast<unsigned char*>(dst);
    job.dstRowBytes = dstRowBytes;
    job.dstFormat = run.dstFormat;
    job.histogram = &block;
    job.previewTonalRanges = run.previewTonalRanges;
    job.impactArea = run.impactArea;
    job.settings = &settings;
    processPixels(job);
    return block;
}

// The size comes from src, so dst has to be at least as large. The two may be the same frame.
HistogramBlock processFrame(const CorrectionSettings& settings, const JobSetup& run, VuyaFrame& src, VuyaFrame& dst) {
    return process(settings, run, src.data.data(), src.rowBytes(), dst.data.data(), dst.rowBytes(), src.width,
                   static_cast<std::uint32_t>(src.height));
}

// How many times rand() was called since srand(seed): the next draw is compared with a
// freshly seeded sequence.
int drawsSince(unsigned seed, int limit) {
    // Takes the first value the code under test left unused. After 21 draws this is the 22nd of
    // the sequence, which the loop below meets at n = 21. The lowest match is returned, or -1 if
    // there is none up to and including the limit. The generator ends up reseeded and advanced, so
    // a caller has to seed it again before the next run.
    const int next = std::rand();
    std::srand(seed);
    for (int n = 0; n <= limit; ++n) {
        if (std::rand() == next) {
            return n;
        }
    }
    return -1;
}

TEST(Histogram, Bins) {
    // Luma times 255 is rounded to the nearest bin with ties to even: 1.5 and 2.5 both go to bin
    // 2, and 0.5 gives 127.5, which goes to 128. Values outside 0 to 1 land in the end bins, and
    // NaN of either sign in bin 0.
    struct Case {
        const char* name;
        float y;
        int bin;
    } cases[] = {
        {"0.5/255", 0.5f / 255.0f, 0},   {"1.5/255", 1.5f / 255.0f, 2}, {"2.5/255", 2.5f / 255.0f, 2},
        {"0.5 ties to even", 0.5f, 128}, {"1.0", 1.0f, 255},            {"-0.1", -0.1f, 0},
        {"1.2", 1.2f, 255},              {"-0", -0.0f, 0},              {"NaN", kNaN, 0},
        {"-NaN", -kNaN, 0},              {"+inf", kInf, 255},           {"-inf", -kInf, 0},
        {"1e30", 1e30f, 255},            {"-1e30", -1e30f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramBlock block{};
        addToHistogram(&block, c.y);
        // The second call shows that the bin is incremented and not merely set.
        addToHistogram(&block, c.y);
        for (int i = 0; i < kHistogramBins; ++i) {
            ASSERT_EQ(block.counts[i], i == c.bin ? 2u : 0u) << "bin " << i;
        }
    }
}

TEST(SignedNoise, StaysWithinMinusOneToOne) {
    std::srand(7);
    // Both start outside the possible range, so the first draw replaces them.
    float lowest = 2.0f, highest = -2.0f;
    for (int i = 0; i < 20000; ++i) {
        const float n = signedNoise();
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    // The bounds alone would also accept noise that is far too weak; these two checks demand that
    // it comes close to both ends.
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 0.99f);
}

// The pattern is about 0.00255, or 0.65 of an 8-bit step of 1/255.
TEST(Dither, AmplitudeBits) { EXPECT_EQ(bitsOf(kDitherAmplitude), 0x3B270D73u); }

TEST(Dither, Formats) {
    // The codes are spelled out as numbers, so the test doesn't move along when a format constant
    // changes.
    const std::uint32_t expected[] = {0x61726762, 0x61726742, 0x61724742, 0x61797576, 0x61797556,
                                                        0x61795556, 0x62677261, 0x62677241, 0x62675241, 0x32797579,
                                                        0x33797579, 0x79767975, 0x37767975};
    for (std::uint32_t code : expected) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(isDitherFormat(code));
    }
    // Codes are matched exactly: "VUYA" differs from "VUya" in case alone and is refused.
    for (std::uint32_t code : {fourCharCode("rgba"), fourCharCode("yuy4"), fourCharCode("VUYA"), 0u}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(isDitherFormat(code));
    }
}

TEST(PixelMode, Selection) {
    // The preview flag counts only when it is exactly 1, and then it wins over the impact area.
    // With 2 the impact area decides, so {2, 3} selects the shadows. Impact values outside 1 to 3
    // mean the plain correction.
    struct Case {
        std::int32_t preview;
        std::int32_t impact;
        PixelMode expected;
    } cases[] = {
        {1, 0, PixelMode::TonalPreview},      {1, 2, PixelMode::TonalPreview},    {0, 1, PixelMode::ImpactHighlights},
        {0, 2, PixelMode::ImpactMidtones},    {0, 3, PixelMode::ImpactShadows},   {0, 0, PixelMode::Correction},
        {0, 4, PixelMode::Correction},        {0, -1, PixelMode::Correction},     {2, 0, PixelMode::Correction},
        {2, 3, PixelMode::ImpactShadows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preview " << c.preview << " impact " << c.impact);
        RenderJob job{};
        job.previewTonalRanges = c.preview;
        job.impactArea = c.impact;
        EXPECT_EQ(selectPixelMode(job), c.expected);
    }
}

TEST(Dither, NeedsNonIdentityWidths) {
    // The setters build on one another in the same renderer, so the checks that expect no dither
    // have to come before the output white is changed.
    ColorCorrectorThreeWayFilterRenderer r;
    EXPECT_FALSE(prepareFrame(derived(r)).levelsMayDither);
    r.setLevelsGamma(Shadows, 2.2f);  // the exponent alone does not dither
    r.setLevelsInputBlack(Midtones, 0.5f);
    r.setLevelsInputWhite(Midtones, 1.5f);  // width still 1
    EXPECT_FALSE(prepareFrame(derived(r)).levelsMayDither);
    // The output range is now 0 to 0.99, and one range with a width other than 1 is enough to set
    // the flag for the frame.
    r.setLevelsOutputWhite(Highlights, 0.99f);
    EXPECT_TRUE(prepareFrame(derived(r)).levelsMayDither);
}

// Lumas at and between the render command's breakpoints, with the expected output luma
// of the tonal-range preview and of the three impact previews.
TEST(Previews, RenderCommandBreakpoints) {
    ColorCorrectorThreeWayFilterRenderer r;
    setRenderCommandLimits(r);
    const CorrectionSettings s = derived(r);
    // 69/255 is the middle of 64 to 74, and its tonal output 0.25 is the middle of black and mid
    // grey; 187/255 gives 0.75 in the same way between 182 and 192. In the impact columns at most
    // one area claims a luma: 69 still counts as shadows, 74 as midtones and 187 as highlights.
    // NaN belongs to no area and shows as mid grey in the tonal preview.
    struct Case {
        const char* name;
        float y;
        float tonal;
        float highlights, midtones, shadows;
    } cases[] = {
        {"-0.5", -0.5f, 0.0f, 0, 0, 1},
        {"64/255", 64.0f / 255.0f, 0.0f, 0, 0, 1},
        {"69/255 low mark", 69.0f / 255.0f, 0.25f, 0, 0, 1},
        {"74/255 shadows limit", 74.0f / 255.0f, 0.5f, 0, 1, 0},
        {"128/255", 128.0f / 255.0f, 0.5f, 0, 1, 0},
        {"182/255 highlights limit", 182.0f / 255.0f, 0.5f, 0, 1, 0},
        {"187/255 high mark", 187.0f / 255.0f, 0.75f, 1, 0, 0},
        {"192/255", 192.0f / 255.0f, 1.0f, 1, 0, 0},
        {"1.0", 1.0f, 1.0f, 1, 0, 0},
        {"+inf", kInf, 1.0f, 1, 0, 0},
        {"NaN", kNaN, 0.5f, 0, 0, 0},
    };
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    VuyaFrame src(n, 1);
    for (int i = 0; i < n; ++i) {
        // The chroma is nonzero so that a preview that fails to replace it with the neutral value
        // shows up. The alpha bits carry the index, which ties an output pixel to its source.
        src.set(i, 0, Pixel{0.3f, -0.2f, cases[i].y, 0x3F000000u + static_cast<std::uint32_t>(i)});
    }
    // The pointer to member picks the column of Case that a mode is checked against, so one loop
    // serves both kinds of preview.
    struct Mode {
        const char* name;
        JobSetup run;
        float Case::*expected;
    } modes[] = {
        {"tonal", JobSetup{1, 0}, &Case::tonal},
        {"tonal wins over impact", JobSetup{1, 2}, &Case::tonal},
        {"impact highlights", JobSetup{0, 1}, &Case::highlights},
        {"impact midtones", JobSetup{0, 2}, &Case::midtones},
        {"impact shadows", JobSetup{0, 3}, &Case::shadows},
    };
    for (const Mode& m : modes) {
        VuyaFrame dst(n, 1);
        const HistogramBlock block = processFrame(s, m.run, src, dst);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(testing::Message() << m.name << ", luma " << cases[i].name);
            const Pixel out = dst.get(i, 0);
            EXPECT_SAME_BITS(cases[i].*m.expected, out.y);
            EXPECT_SAME_BITS(0.0f, out.v);
            EXPECT_SAME_BITS(0.0f, out.u);
            EXPECT_EQ(out.alphaBits, 0x3F000000u + static_cast<std::uint32_t>(i));
        }
        // The histogram counts the source luma, not the picture that the preview draws, so the
        // same counts hold in all the modes.
        EXPECT_EQ(block.counts[0], 2u);    // -0.5 and NaN
        EXPECT_EQ(block.counts[64], 1u);
        EXPECT_EQ(block.counts[69], 1u);
        EXPECT_EQ(block.counts[187], 1u);
        EXPECT_EQ(block.counts[255], 2u);  // 1.0 and +inf
    }
}

TEST(Previews, ImpactUsesLiteralWhiteAndTonalUsesFullScale) {
    ColorCorrectorThreeWayFilterRenderer r;
    CorrectionSettings s = derived(r);
    // Set after derived() so that these values reach the processor as they are. They all differ
    // from one another and from the defaults, which shows where an output value came from.
    s.fullScale = 2.0f;
    s.midGrey = 0.75f;
    s.neutralU = 0.125f;
    s.neutralV = -0.25f;
    VuyaFrame src(3, 1);
    // Luma is divided by the full scale before it is sorted into a range, so 2.0 counts as 1 and
    // 0.2 as 0.1.
    src.set(0, 0, Pixel{0, 0, 2.0f, 0});   // y = 1
    src.set(1, 0, Pixel{0, 0, 1.0f, 0});   // y = 0.5, midtones
    src.set(2, 0, Pixel{0, 0, 0.2f, 0});   // y = 0.1, shadows
    VuyaFrame tonal(3, 1), impact(3, 1);
    processFrame(s, JobSetup{1, 0}, src, tonal);
    processFrame(s, JobSetup{0, 1}, src, impact);
    // White in the tonal preview is the full scale, 2.0, and the middle is the mid grey setting.
    // The impact preview below marks its area with 1.0 whatever the full scale is.
    EXPECT_SAME_BITS(2.0f, tonal.get(0, 0).y);
    EXPECT_SAME_BITS(0.75f, tonal.get(1, 0).y);
    EXPECT_SAME_BITS(0.0f, tonal.get(2, 0).y);
    EXPECT_SAME_BITS(1.0f, impact.get(0, 0).y);
    EXPECT_SAME_BITS(0.0f, impact.get(1, 0).y);
    for (VuyaFrame* f : {&tonal, &impact}) {
        EXPECT_SAME_BITS(-0.25f, f->get(1, 0).v);
        EXPECT_SAME_BITS(0.125f, f->get(1, 0).u);
    }
}

// Alpha sentinels, NaN payloads included, come out with the same bits in every mode.
TEST(Alpha, BitPatternsPassUnchangedInEveryMode) {
    // Alpha has to be moved as bits. Float arithmetic would turn the signalling NaN 0x7F800001
    // into 0x7FC00001, and a mode that flushes subnormals would turn 0x00000001 into 0.
    const std::uint32_t sentinels[] = {0x7FC00001u, 0x7F800001u, 0xFFBADBADu, 0x80000000u, 0x7F800000u,
                                       0x00000001u, 0x3F800000u, 0xDEADBEEFu};
    const int n = static_cast<int>(sizeof sentinels / sizeof sentinels[0]);
    ColorCorrectorThreeWayFilterRenderer identity;
    ColorCorrectorThreeWayFilterRenderer dithering;
    dithering.setLevelsOutputWhite(Master, 0.9f);
    // Identity and dithering levels are both run, since the correction has extra work to do on a
    // pixel when it dithers.
    const CorrectionSettings settings[] = {derived(identity), derived(dithering)};
    VuyaFrame src(n, 1);
    for (int i = 0; i < n; ++i) {
        src.set(i, 0, Pixel{0.1f, 0.2f, static_cast<float>(i) / n, sentinels[i]});
    }
    const JobSetup runs[] = {JobSetup{1, 0}, JobSetup{0, 1}, JobSetup{0, 2}, JobSetup{0, 3}, JobSetup{0, 0}};
    for (int k = 0; k < 2; ++k) {
        for (const JobSetup& run : runs) {
            VuyaFrame dst(n, 1);
            processFrame(settings[k], run, src, dst);
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE(testing::Message() << (k ? "dithering" : "identity") << " levels, preview "
                                                << run.previewTonalRanges << " impact " << run.impactArea
                                                << " alpha 0x" << std::hex << sentinels[i]);
                EXPECT_EQ(dst.get(i, 0).alphaBits, sentinels[i]);
            }
        }
    }
}

TEST(Correction, IdentityLevelsDrawNoNoise) {
    ColorCorrectorThreeWayFilterRenderer r;
    const CorrectionSettings s = derived(r);
    VuyaFrame src(4, 2);
    // The lumas reach past both ends of the range. Identity levels lift -0.25 to 0 but leave 1.25
    // alone, so the clamp is on the low side only.
    const float lumas[] = {-0.25f, 0.0f, 0.5f, 1.25f};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 4; ++i) {
            src.set(i, row, Pixel{0.125f, -0.0625f, lumas[i], 0});
        }
    }
    std::srand(99);
    VuyaFrame dst(4, 2);
    processFrame(s, JobSetup{}, src, dst);
    // Has to follow the frame directly, before anything else calls rand().
    EXPECT_EQ(drawsSince(99, 100), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lumas[i]);
        // Reads the second row, which also shows that the stride was applied to both frames.
        const Pixel out = dst.get(i, 1);
        EXPECT_SAME_BITS(std::max(lumas[i], 0.0f), out.y);
        EXPECT_SAME_BITS(0.125f, out.v);
        EXPECT_SAME_BITS(-0.0625f, out.u);
    }
}

TEST(Dither, OneDrawPerCorrectedPixelOnly) {
    ColorCorrectorThreeWayFilterRenderer r;
    // Narrows the master output to a width of 0.5, which is what turns the dither on.
    r.setLevelsOutputWhite(Master, 0.5f);
    const CorrectionSettings s = derived(r);
    VuyaFrame src(7, 3);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 7; ++i) {
            src.set(i, row, Pixel{0, 0, 0.5f, 0});
        }
    }
    // The frame has 7 x 3 = 21 pixels, and the correction draws once for each. The previews don't
    // apply the levels and must leave the sequence untouched, although the same settings would
    // dither.
    struct Case {
        const char* name;
        JobSetup run;
        int draws;
    } cases[] = {
        {"correction", JobSetup{0, 0}, 21},
        {"tonal preview", JobSetup{1, 0}, 0},
        {"impact preview", JobSetup{0, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VuyaFrame dst(7, 3);
        std::srand(4242);
        const HistogramBlock block = processFrame(s, c.run, src, dst);
        EXPECT_EQ(drawsSince(4242, 100), c.draws);
        // 0.5 scales to 127.5 and goes to bin 128. Noise of up to 0.65 of a step would spread the
        // pixels between 126.85 and 128.15, so part of them would be counted in bin 127.
        EXPECT_EQ(block.counts[128], 21u);  // counted before the noise
    }
}

TEST(Dither, NoiseIsAddedToLumaBeforeTheLevels) {
    ColorCorrectorThreeWayFilterRenderer r;
    r.setLevelsOutputWhite(Master, 0.5f);
    const CorrectionSettings s = derived(r);
    const int n = 64;
    VuyaFrame src(n, 1), dst(n, 1);
    for (int i = 0; i < n; ++i) {
        src.set(i, 0, Pixel{0, 0, 0.5f, 0});
    }
    std::srand(31337);
    processFrame(s, JobSetup{}, src, dst);
    // Replays the sequence that the frame has just used. The loop must draw exactly once per
    // pixel, in pixel order, to stay in step with it.
    std::srand(31337);
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // The mask keeps 15 bits, so 0 maps to -1 and 32767 to 32767 / 16383.5 - 1 = 1.
        const float noise = static_cast<float>(std::rand() & 0x7FFF) / 16383.5f - 1.0f;
        const float dithered = 0.5f + noise * kDitherAmplitude;
        const float master = dithered * 0.5f;
        // Without noise this is 0.25 + (0.5 - 0.25) * 0.5 = 0.375. The operations have to stay in
        // this order, since the comparison is for equal bits.
        const float expected = master + (dithered - master) * 0.5f;  // a pure midtone, identity midtones levels
        EXPECT_SAME_BITS(expected, dst.get(i, 0).y);
        // The expected value is 0.75 times the dithered luma, so the noise arrives scaled by 0.75
        // as well.
        EXPECT_LE(std::fabs(dst.get(i, 0).y - 0.375f), 0.75f * kDitherAmplitude + 1e-6f);
        changed += dst.get(i, 0).y != 0.375f;
    }
    // Shows that the noise really reaches the output; noise of zero would meet the bound above
    // without trouble.
    EXPECT_GT(changed, n / 2);
}

// In the shadows transition the blend position follows the dithered luma too.
TEST(Dither, BlendPositionUsesTheDitheredLuma) {
    ColorCorrectorThreeWayFilterRenderer r;
    setRenderCommandLimits(r);
    // The shadows now differ from the midtones, so a shift of the blend position changes the
    // result.
    r.setLevelsOutputWhite(Shadows, 0.5f);
    const CorrectionSettings s = derived(r);
    // Gives the test the same breakpoints and levels that the processor prepares for itself from
    // these settings.
    const PreparedFrame f = prepareFrame(s);
    const int n = 64;
    VuyaFrame src(n, 1), dst(n, 1);
    for (int i = 0; i < n; ++i) {
        // The middle of the shadows transition from 64/255 to 74/255. On the flat parts outside a
        // transition the noise would not move the blend position.
        src.set(i, 0, Pixel{0, 0, 69.0f / 255.0f, 0});
    }
    std::srand(777);
    processFrame(s, JobSetup{}, src, dst);
    std::srand(777);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const float noise = static_cast<float>(std::rand() & 0x7FFF) / 16383.5f - 1.0f;
        const float dithered = 69.0f / 255.0f + noise * kDitherAmplitude;
        // The dithered luma goes in as the position and as the input of the three ranges, and
        // below of the master. Using the source luma in any of these places would change the bits.
        const float blend = tonalBlend(f.breakpoints, dithered, applyLevels(f.levels[Shadows], dithered),
                                       applyLevels(f.levels[Midtones], dithered),
                                       applyLevels(f.levels[Highlights], dithered));
        EXPECT_SAME_BITS(mixWithMaster(applyLevels(f.levels[Master], dithered), blend), dst.get(i, 0).y);
    }
}

// Settings that exercise every step of the correction.
CorrectionSettings busySettings() {
    // The master input width of 0.95 makes these settings dither, so tests that compare two runs
    // have to seed rand() before each of them.
    ColorCorrectorThreeWayFilterRenderer r;
    setRenderCommandLimits(r);
    r.setLevelsInputBlack(Master, 0.05f);
    r.setLevelsGamma(Shadows, 1.8f);
    r.setLevelsOutputWhite(Highlights, 0.9f);
    r.setLevelsInputWhite(Midtones, 0.8f);
    r.setHueAngle(Master, 0.3f);
    r.setHueAngle(Midtones, -1.1f);
    r.setSaturation(Shadows, 1.4f);
    r.setSaturation(Master, 0.8f);
    r.setBalanceAngle(Highlights, 2.0f);
    r.setBalanceMagnitude(Highlights, 0.6f);
    r.setBalanceMagnitude(Master, 0.2f);
    return derived(r);
}

// A ramp over the whole frame: t runs from 0 at the first pixel to 1 at the last, v from 0.4 to
// -0.3, u from -0.2 to 0.3 and luma from -0.1 to 1.1, past both ends. Alpha is a NaN whose payload
// is the pixel index. At least two pixels are needed, because t is divided by their number minus
// one.
VuyaFrame busyFrame(int width, int height) {
    VuyaFrame f(width, height);
    for (int row = 0; row < height; ++row) {
        for (int i = 0; i < width; ++i) {
            const float t = static_cast<float>(row * width + i) / static_cast<float>(width * height - 1);
            f.set(i, row, Pixel{0.4f - t * 0.7f, t * 0.5f - 0.2f, t * 1.2f - 0.1f, 0x7FC00000u + row * width + i});
        }
    }
    return f;
}

TEST(Frame, InPlaceEqualsSeparateBuffers) {
    const CorrectionSettings s = busySettings();
    const JobSetup runs[] = {JobSetup{0, 0}, JobSetup{1, 0}, JobSetup{0, 2}};
    for (const JobSetup& run : runs) {
        SCOPED_TRACE(testing::Message() << "preview " << run.previewTonalRanges << " impact " << run.impactArea);
        // Rebuilt for each mode, since the in-place run overwrites it. For the same reason the run
        // into a separate frame has to come first.
        VuyaFrame src = busyFrame(37, 5);
        VuyaFrame separate(37, 5);
        std::srand(5);
        const HistogramBlock a = processFrame(s, run, src, separate);
        std::srand(5);
        const HistogramBlock b = processFrame(s, run, src, src);
        EXPECT_EQ(0, std::memcmp(separate.data.data(), src.data.data(), src.data.size() * sizeof(float)));
        EXPECT_EQ(0, std::memcmp(a.counts, b.counts, sizeof a.counts));
    }
}

TEST(Frame, ConvertedInPlaceEqualsSeparateBuffers) {
    const CorrectionSettings s = busySettings();
    const int width = 29, height = 4;
    std::vector<unsigned char> src(width * 4 * height);
    // Because 37 is odd, any 256 consecutive bytes take on all 256 values.
    for (std::size_t i = 0; i < src.size(); ++i) {
        src[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    for (PixelFormat format : {kFormat_bgra, kFormat_argb, kFormat_vuya}) {
        SCOPED_TRACE(format);
        std::vector<unsigned char> inPlace = src, separate(src.size(), 0);
        JobSetup run;
        run.srcFormat = run.dstFormat = format;
        std::srand(11);
        const HistogramBlock a = process(s, run, src.data(), width * 4, separate.data(), width * 4, width, height);
        std::srand(11);
        const HistogramBlock b = process(s, run, inPlace.data(), width * 4, inPlace.data(), width * 4, width, height);
        EXPECT_EQ(separate, inPlace);
        EXPECT_EQ(0, std::memcmp(a.counts, b.counts, sizeof a.counts));
        // Guards against a false success: if neither run had changed anything, the two results
        // would be equal as well.
        EXPECT_NE(separate, src);
    }
}

// A bottom-up frame: the first row is the last in memory and the stride is negative.
TEST(Frame, NegativeStride) {
    const CorrectionSettings s = busySettings();
    const int width = 11, height = 6;
    VuyaFrame topDown = busyFrame(width, height);
    VuyaFrame bottomUp(width, height);
    for (int row = 0; row < height; ++row) {
        // Stores the same picture upside down: row 0 goes to row 5 of the six.
        std::memcpy(bottomUp.row(height - 1 - row), topDown.row(row), topDown.rowBytes());
    }
    VuyaFrame expected(width, height), got(width, height);
    std::srand(3);
    const HistogramBlock a = processFrame(s, JobSetup{}, topDown, expected);
    std::srand(3);
    // Source and destination both start at their last row in memory and step backwards, so the
    // pixels are visited in the same order as in the top-down run and take the same noise.
    const HistogramBlock b = process(s, JobSetup{}, bottomUp.row(height - 1), -bottomUp.rowBytes(), got.row(height - 1),
                                     -got.rowBytes(), width, height);
    for (int row = 0; row < height; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(0, std::memcmp(expected.row(row), got.row(height - 1 - row), expected.rowBytes()));
    }
    EXPECT_EQ(0, std::memcmp(a.counts, b.counts, sizeof a.counts));

    // Through the conversion service: 8-bit bgra, bottom-up into a top-down destination.
    std::vector<unsigned char> bgra(width * 4 * height), bgraUp(bgra.size()), out1(bgra.size()), out2(bgra.size());
    for (std::size_t i = 0; i < bgra.size(); ++i) {
        bgra[i] = static_cast<unsigned char>(i * 53 + 7);
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(&bgraUp[(height - 1 - row) * width * 4], &bgra[row * width * 4], width * 4);
    }
    JobSetup run;
    run.srcFormat = run.dstFormat = kFormat_bgra;
    std::srand(3);
    process(s, run, bgra.data(), width * 4, out1.data(), width * 4, width, height);
    std::srand(3);
    // Only the source stride is negative here, which shows that the two strides are independent.
    // The output is top-down in both runs, so the buffers can be compared directly.
    process(s, run, &bgraUp[(height - 1) * width * 4], -width * 4, out2.data(), width * 4, width, height);
    EXPECT_EQ(out1, out2);
}

TEST(Frame, MixedFormatsConvertOnOneSideOnly) {
    ColorCorrectorThreeWayFilterRenderer r;
    const CorrectionSettings s = derived(r);
    // A grey, a black and a white pixel with the alphas 255, 7 and 0, so the way back also shows
    // whether alpha survives apart from the colour.
    const unsigned char grey[4 * 3] = {128, 128, 128, 255, 0, 0, 0, 7, 255, 255, 255, 0};
    VuyaFrame working(3, 1);
    JobSetup in;
    // The destination keeps the default "VUya", so only the reading side converts. The second job
    // below does the reverse.
    in.srcFormat = kFormat_bgra;
    process(s, in, grey, 12, working.data.data(), working.rowBytes(), 3, 1);
    EXPECT_NEAR(working.get(0, 0).y, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(working.get(2, 0).y, 1.0f, 1e-6f);
    unsigned char back[12] = {};
    JobSetup out;
    out.dstFormat = kFormat_bgra;
    process(s, out, working.data.data(), working.rowBytes(), back, 12, 3, 1);
    // The identity levels change nothing and add no noise, so 8-bit values have to survive the
    // trip through floats exactly.
    EXPECT_EQ(0, std::memcmp(grey, back, sizeof grey));
}

// Frames that must process nothing: the destination and the counts stay untouched.
TEST(Frame, NothingProcessed) {
    ColorCorrectorThreeWayFilterRenderer r;
    const CorrectionSettings s = derived(r);
    // The widest rows are refused by arithmetic alone. The last case works out to 134217718
    // pixels, and 134217718 * 16 + 160 is exactly 2^31, one more than a signed 32-bit integer
    // holds.
    struct Case {
        const char* name;
        std::int32_t width;
        std::uint32_t rows;
    } cases[] = {
        {"no rows", 4, 0},
        {"zero width", 0, 3},
        {"negative width", -4, 3},
        {"width overflowing the work rows", std::numeric_limits<std::int32_t>::max(), 3},
        {"widest row plus one", (std::numeric_limits<std::int32_t>::max() - 160) / 16 + 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frames are only 4 x 3, so a size that is not refused before the first row would run
        // past them.
        VuyaFrame src = busyFrame(4, 3);
        VuyaFrame dst(4, 3);
        // A pattern that no correct result contains, so a single written float is noticed. It is a
        // NaN, which compares unequal to itself, hence the memcmp below.
        std::fill(dst.data.begin(), dst.data.end(), floatOfBits(0x7FA5A5A5u));
        const std::vector<float> before = dst.data;
        // One format is used as it is and the other goes through the row conversion, and both
        // paths have to refuse.
        for (PixelFormat format : {kFormat_VUya, kFormat_bgra}) {
            JobSetup run;
            run.srcFormat = run.dstFormat = format;
            const HistogramBlock block =
                process(s, run, src.data.data(), src.rowBytes(), dst.data.data(), dst.rowBytes(), c.width, c.rows);
            for (std::uint32_t count : block.counts) {
                ASSERT_EQ(count, 0u);
            }
            EXPECT_EQ(0, std::memcmp(before.data(), dst.data.data(), before.size() * sizeof(float)));
        }
    }
}

}  // namespace
