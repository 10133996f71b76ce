// Whole frames through processPixels on every instruction set, in every registered format:
// the row conversions in and out and the kernels together must give the scalar bits, the
// same histogram and the same rand() draws, with odd and negative strides, rows that are
// only 4-byte aligned and "VUya" processed in place.
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixels/instruction_set.h"
#include "renderer/pixel_processor.h"
#include "tests/common/vector_path_comparison.h"

using namespace OvFilter;
using namespace ovfx::pixels;
using ovfx_vector_test::drawsSince;
using ovfx_vector_test::firstDifference;
using ovfx_vector_test::ValueSource;
using ovfx_vector_test::vectorSetsHere;
using ovfx_vector_test::withInstructionSet;

namespace {

// Renders the same pseudo-random frame once with the scalar code and once with each vector
// instruction set available, and demands identical bytes, histogram counts and numbers of rand()
// draws. The tables of formats, modes and levels are crossed with a list of geometries; render()
// builds the source from a seed, runs processPixels and returns what is compared. Further tests
// cover the caller's rounding mode and the choice of instruction set. The rand() sequence, the
// instruction set override and the rounding mode are global or per-thread state, so a test must
// seed, restore or clear what it touches before the next run.
struct FormatCase {
    const char* name;
    PixelFormat format;
    std::int32_t bytesPerPixel;
    bool floats;
};

// A pixel has four channels of 1, 2 or 4 bytes. The flag marks the 4-byte ones, which fill() must
// write as floats rather than as arbitrary bytes.
const FormatCase kFormats[] = {
    {"vuya", kFormat_vuya, 4, false},  {"Vuya", kFormat_Vuya, 8, false}, {"VUya", kFormat_VUya, 16, true},
    {"bgra", kFormat_bgra, 4, false},  {"Bgra", kFormat_Bgra, 8, false}, {"BGra", kFormat_BGra, 16, true},
    {"argb", kFormat_argb, 4, false},  {"Argb", kFormat_Argb, 8, false}, {"ARgb", kFormat_ARgb, 16, true},
};

// The two selectors are copied unchanged into the RenderJob.
struct ModeCase {
    const char* name;
    std::int32_t previewTonalRanges;
    std::int32_t impactArea;
};

// The tonal preview row also asks for an impact area, so it covers the case where both are set and
// the preview has to win.
const ModeCase kModes[] = {
    {"tonal preview", 1, 2},      {"impact highlights", 0, 1}, {"impact midtones", 0, 2},
    {"impact shadows", 0, 3},     {"correction", 0, 0},
};

// fullScale sets more than the field of that name: settingsOf() derives the mid grey from it and
// fill() passes it on when it draws lumas.
struct LevelsCase {
    const char* name;
    LevelsSettings levels[kTonalRangeCount];
    float fullScale;
};

constexpr LevelsSettings kIdentity{0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

// Identity levels never dither; the others dither every format.
const LevelsCase kLevels[] = {
    {"identity levels", {kIdentity, kIdentity, kIdentity, kIdentity}, 1.0f},
    {"levels per range, dithered",
     {{0.05f, 0.9f, 1.3f, 0.02f, 0.97f}, {0.1f, 0.8f, 0.45f, 0.0f, 1.1f}, kIdentity, {0, 0.5f, 2.0f, 0, 1}},
     1.0f},
    {"full scale 0.75, dithered", {kIdentity, {0, 1, 0.6f, 0, 1}, kIdentity, kIdentity}, 0.75f},
};

// Builds the settings without a renderer, so the fields a renderer would derive have to be filled
// in by hand and kept consistent with the others.
CorrectionSettings settingsOf(const LevelsCase& c) {
    CorrectionSettings s{};
    s.shadowsThreshold = 64.0f / 255.0f;
    s.shadowsSoftness = 10.0f / 255.0f;
    s.highlightsThreshold = 192.0f / 255.0f;
    s.highlightsSoftness = 10.0f / 255.0f;
    // These limits follow from the thresholds and softnesses above: 64 + 10 = 74 and 192 - 10 =
    // 182, in steps of 1/255. Change them together.
    s.shadowsUpperLimit = 74.0f / 255.0f;
    s.highlightsLowerLimit = 182.0f / 255.0f;
    s.fullScale = c.fullScale;
    s.midGrey = 0.5f * c.fullScale;
    s.neutralU = 0.0f;
    s.neutralV = 0.0f;
    // The values differ from range to range so that a kernel that picks the wrong range changes
    // the output: the saturations run 0.8, 1.0, 1.2 and on, the balance targets (0.3, -0.2, 0),
    // (0.2, -0.1, 0.05) and on.
    for (int r = 0; r < kTonalRangeCount; ++r) {
        s.levels[r] = c.levels[r];
        s.wheels[r].saturation = 0.8f + 0.2f * static_cast<float>(r);
        s.balanceTargets[r] = BalanceTarget{0.3f - 0.1f * static_cast<float>(r), -0.2f + 0.1f * static_cast<float>(r), 0.05f * static_cast<float>(r)};
    }
    // The pairs lie on the unit circle, 0.81 + 0.19 and 0.25 + 0.75, so they turn the chroma
    // without scaling it. The highlights pair (1, 0) leaves it as it is.
    s.shadowsHueRotation = HueRotation{0.9f, 0.43588990f};
    s.midtonesHueRotation = HueRotation{-0.5f, 0.8660254f};
    s.highlightsHueRotation = HueRotation{1.0f, 0.0f};
    return s;
}

// A frame in host memory: rows `rowBytes` apart (negative: the first row is the last in
// memory), the first pixel 4 bytes past a 16-byte boundary, sentinel bytes around.
struct HostFrame {
    static constexpr std::size_t kSentinelBytes = 16;
    std::vector<unsigned char> storage;
    // The signed stride: negative once the constructor has set up a bottom-up frame.
    std::int32_t rowBytes;
    // Bytes from the lowest row in memory to the end of the highest, padding included. It has to
    // stay declared after rowBytes: members are initialised in declaration order, and this one is
    // computed from the stride while that is still positive.
    std::size_t span;
    std::size_t start;  // of the lowest row in memory
    std::size_t firstRow;

    HostFrame(std::int32_t width, std::int32_t height, std::int32_t bytesPerPixel, std::int32_t padding, bool bottomUp)
        : rowBytes(width * bytesPerPixel + padding), span(static_cast<std::size_t>(rowBytes) * height) {
        // The 16 extra bytes are slack for the alignment loop, which moves start by at most 15.
        // Padding and sentinels keep the value 0xA5 unless a row conversion writes outside its
        // pixels.
        storage.assign(span + 2 * kSentinelBytes + 16, 0xA5);
        start = kSentinelBytes;
        // Tests the real address, since the allocation may start anywhere: if the storage begins
        // on a 16-byte boundary, start goes from 16 to 20.
        while ((reinterpret_cast<std::uintptr_t>(storage.data() + start) & 15) != 4) {
            ++start;
        }
        // Must come before the stride is negated, because a negative stride cast to size_t would
        // wrap. For width 19, 4 rows, 4-byte pixels and padding 12 the stride is 88, so the first
        // row lies 264 bytes above start and rowBytes then becomes -88.
        firstRow = bottomUp ? start + static_cast<std::size_t>(rowBytes) * (height - 1) : start;
        if (bottomUp) {
            rowBytes = -rowBytes;
        }
    }
    unsigned char* row(std::int32_t r) { return storage.data() + firstRow + static_cast<std::ptrdiff_t>(r) * rowBytes; }
    // The frame and its sentinels, independent of where the allocation happened to start.
    std::vector<unsigned char> bytes() const {
        return std::vector<unsigned char>(storage.begin() + static_cast<std::ptrdiff_t>(start - kSentinelBytes),
                                          storage.begin() + static_cast<std::ptrdiff_t>(start + span + kSentinelBytes));
    }
};

// Draws the pixels in row order from a generator seeded here, so equal arguments give equal
// frames; render() relies on that to build the same source again for another instruction set. The
// padding is left alone.
void fill(HostFrame& frame, const FormatCase& format, std::int32_t width, std::int32_t height, float fullScale,
          std::uint32_t seed) {
    ValueSource values(seed);
    for (std::int32_t r = 0; r < height; ++r) {
        unsigned char* p = frame.row(r);
        for (std::int32_t i = 0; i < width; ++i, p += format.bytesPerPixel) {
            if (!format.floats) {
                for (std::int32_t b = 0; b < format.bytesPerPixel; ++b) {
                    p[b] = values.byte();
                }
                continue;
            }
            float pixel[4];
            // At most one colour channel of a pixel matches this index and is drawn with the wild
            // flag set; the others stay in their usual range.
            const int wild = values.wildChannel();
            if (format.format == kFormat_VUya) {
                pixel[0] = values.value(-0.8f, 0.8f, wild == 0);
                pixel[1] = values.value(-0.8f, 0.8f, wild == 1);
                pixel[2] = values.luma(fullScale, wild == 2);
                pixel[3] = values.anyBits();
            } else {
                // "BGra" holds alpha last, "ARgb" first.
                const int alpha = format.format == kFormat_ARgb ? 0 : 3;
                for (int c = 0; c < 4; ++c) {
                    pixel[c] = c == alpha ? values.anyBits() : values.value(-0.2f, 1.2f, wild == c);
                }
            }
            // Copied bytewise because the rows are only 4-byte aligned and the storage is an array
            // of bytes.
            std::memcpy(p, pixel, sizeof pixel);
        }
    }
}

// What must not depend on the instruction set. The source is left out, as it is rebuilt from the
// seed.
struct FrameRun {
    std::vector<unsigned char> bytes;  // the destination storage (the source's, in place)
    std::vector<std::uint32_t> counts;
    int draws;
};

// padding is added to the packed row size and also moves the alignment from row to row: one
// 16-byte pixel plus 4 makes a stride of 20, so the rows start at 4, 8 and 12 past a 16-byte
// boundary.
struct Geometry {
    std::int32_t width;
    std::int32_t height;
    std::int32_t padding;
    bool bottomUp;
    bool inPlace;
};

FrameRun render(const CorrectionSettings& settings, const ModeCase& mode, const FormatCase& format, const Geometry& g,
                std::uint32_t seed) {
    HostFrame source(g.width, g.height, format.bytesPerPixel, g.padding, g.bottomUp);
    fill(source, format, g.width, g.height, settings.fullScale, seed);
    HostFrame separate(g.width, g.height, format.bytesPerPixel, g.padding, g.bottomUp);
    // In place, both row pointers of the job refer to the source frame, which then is also the one
    // whose bytes are returned; the separate frame stays unused.
    HostFrame& destination = g.inPlace ? source : separate;
    HistogramBlock block{};
    RenderJob job{};
    job.rowCount = static_cast<std::uint32_t>(g.height);
    job.pixelsPerRow = g.width;
    job.srcRow = source.row(0);
    job.srcRowBytes = source.rowBytes;
    job.srcFormat = format.format;
    job.dstRow = destination.row(0);
    job.dstRowBytes = destination.rowBytes;
    job.dstFormat = format.format;
    job.histogram = &block;
    job.previewTonalRanges = mode.previewTonalRanges;
    job.impactArea = mode.impactArea;
    job.settings = &settings;
    constexpr unsigned kSeed = 97531u;
    // Seeded directly before the call, after the frame has been filled, so that the draws counted
    // below are those of processPixels.
    std::srand(kSeed);
    processPixels(job);
    // Dithering takes one draw per pixel at most, so the limit of one more than the pixel count
    // still leaves room to notice an extra draw.
    const int draws = drawsSince(kSeed, g.width * g.height + 1);
    return FrameRun{destination.bytes(), std::vector<std::uint32_t>(block.counts, block.counts + kHistogramBins), draws};
}

TEST(FrameEquivalence, EveryFormatModeAndInstructionSet) {
    std::vector<Geometry> geometries;
    // Widths just below, at and just above 8, 16 and 32 make rows end in a full vector, a partial
    // one or a single leftover pixel.
    for (std::int32_t width : {1, 2, 3, 5, 7, 8, 9, 13, 15, 16, 17, 31, 33, 64}) {
        geometries.push_back(Geometry{width, 3, 4, false, false});
    }
    geometries.push_back(Geometry{19, 4, 12, true, false});
    geometries.push_back(Geometry{37, 2, 0, false, false});

    for (const LevelsCase& levels : kLevels) {
        const CorrectionSettings settings = settingsOf(levels);
        for (const ModeCase& mode : kModes) {
            for (const FormatCase& format : kFormats) {
                // A copy per format, so that the in-place geometries are added for "VUya" alone.
                std::vector<Geometry> runs = geometries;
                if (format.format == kFormat_VUya) {
                    runs.push_back(Geometry{21, 3, 4, false, true});
                    runs.push_back(Geometry{11, 3, 4, true, true});
                }
                for (const Geometry& g : runs) {
                    // Depends on the geometry only, so the scalar and the vector run see the same
                    // source: 19 x 4 gives 19 * 7919 + 4 = 150465.
                    const std::uint32_t seed = static_cast<std::uint32_t>(g.width * 7919 + g.height);
                    FrameRun expected;
                    // The scalar result is the reference and is computed once for all vector sets
                    // of this combination.
                    withInstructionSet(InstructionSet::Scalar, [&] { expected = render(settings, mode, format, g, seed); });
                    for (InstructionSet set : vectorSetsHere()) {
                        SCOPED_TRACE(std::string(instructionSetName(set)) + ", " + levels.name + ", " + mode.name + ", \"" +
                                     format.name + "\", width " + std::to_string(g.width) + (g.bottomUp ? ", bottom up" : "") +
                                     (g.inPlace ? ", in place" : ""));
                        FrameRun actual;
                        withInstructionSet(set, [&] { actual = render(settings, mode, format, g, seed); });
                        // The compared bytes include padding and sentinels, so a write past the
                        // end of a row fails here as well as a wrong pixel.
                        const long at = firstDifference(expected.bytes, actual.bytes);
                        EXPECT_EQ(at, -1) << "first differing byte " << at;
                        EXPECT_EQ(expected.counts, actual.counts);
                        // Equal pixels don't prove equal draws: a kernel that drew for a whole
                        // vector at the end of a row would shift the noise of what follows.
                        EXPECT_EQ(expected.draws, actual.draws);
                    }
                }
            }
        }
    }
}

// The vector kernels round the histogram bins with the CPU's conversion, which follows
// the rounding mode; a caller's other mode must change neither the bins of exact ties nor
// any output bit, and the caller gets its mode back.
TEST(FrameEquivalence, CallersRoundingModeChangesNothing) {
    // Lumas k / 510: where Y x 255 is exactly a half, the tie goes to the even bin.
    constexpr std::int32_t kWidth = 523;
    // One row of "VUya" pixels whose lumas run from 0 to 522/510, a little past full scale. The
    // odd width leaves a remainder for the vector kernels.
    std::vector<float> pixels(4 * kWidth);
    int ties = 0;
    for (std::int32_t k = 0; k < kWidth; ++k) {
        const float y = static_cast<float>(k / 510.0);
        const float scaled = y * 255.0f;
        // Odd k aim at a half, but the float division and product don't always hit it, so the
        // exact ties are counted. For k = 5 the scaled luma is 2.5, which belongs in bin 2; a
        // conversion that rounds upward would put it in bin 3.
        ties += scaled - static_cast<float>(static_cast<int>(scaled)) == 0.5f ? 1 : 0;
        const float pixel[4] = {0.1f, -0.05f, y, 1.0f};
        std::memcpy(&pixels[4 * k], pixel, sizeof pixel);
    }
    // Without plenty of exact ties the comparison of the counts would prove little.
    ASSERT_GT(ties, 100);
    // Has to be the identity entry: renderRow doesn't seed rand(), so levels that dither would
    // give different noise from one run to the next.
    const CorrectionSettings settings = settingsOf(kLevels[0]);
    // Returns the output row and hands the counts back through the parameter. The preview and
    // impact fields stay 0, which selects the correction.
    const auto renderRow = [&](std::vector<std::uint32_t>& counts) {
        std::vector<float> out(pixels.size());
        HistogramBlock block{};
        RenderJob job{};
        job.rowCount = 1;
        job.pixelsPerRow = kWidth;
        job.srcRow = reinterpret_cast<const unsigned char*>(pixels.data());
        job.srcRowBytes = kWidth * 16;
        job.srcFormat = kFormat_VUya;
        job.dstRow = reinterpret_cast<unsigned char*>(out.data());
        job.dstRowBytes = kWidth * 16;
        job.dstFormat = kFormat_VUya;
        job.histogram = &block;
        job.settings = &settings;
        processPixels(job);
        counts.assign(block.counts, block.counts + kHistogramBins);
        return out;
    };
    std::vector<std::uint32_t> expectedCounts;
    std::vector<float> expected;
    withInstructionSet(InstructionSet::Scalar, [&] { expected = renderRow(expectedCounts); });

    const struct {
        const char* name;
        int mode;
    } kRoundingModes[] = {{"upward", FE_UPWARD}, {"downward", FE_DOWNWARD}, {"toward zero", FE_TOWARDZERO}};
    // Walks the full list instead of only the vector sets, because the scalar code has to
    // withstand the caller's rounding mode as well.
    for (InstructionSet set : kAllInstructionSets) {
        if (!instructionSetSupported(set)) {
            continue;
        }
        for (const auto& rounding : kRoundingModes) {
            SCOPED_TRACE(std::string(instructionSetName(set)) + ", rounding " + rounding.name);
            std::vector<std::uint32_t> counts;
            std::vector<float> actual;
            // A nonzero result means that the mode was not set, and the run would then test
            // nothing.
            ASSERT_EQ(std::fesetround(rounding.mode), 0);
            withInstructionSet(set, [&] { actual = renderRow(counts); });
            // Read before the mode is reset, as this is what processPixels left behind. The reset
            // comes ahead of the checks so that no later code runs with the odd mode.
            const int after = std::fegetround();
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(after, rounding.mode);
            EXPECT_EQ(counts, expectedCounts);
            EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0);
        }
    }
}

// The frame's instruction set is chosen once, from the CPU, unless a test overrides
// it; an unsupported override is refused.
TEST(InstructionSetChoice, OverrideAndBest) {
    EXPECT_TRUE(instructionSetSupported(InstructionSet::Scalar));
    EXPECT_TRUE(instructionSetSupported(InstructionSet::Sse2));
    // Holds only while no override is set, so a test that sets one has to clear it again.
    EXPECT_EQ(activeInstructionSet(), bestInstructionSet());
    for (InstructionSet set : kAllInstructionSets) {
        SCOPED_TRACE(instructionSetName(set));
        // The return value says whether the override was taken. It must agree with
        // instructionSetSupported for every set, including those this CPU lacks.
        EXPECT_EQ(setInstructionSetOverride(set), instructionSetSupported(set));
        if (instructionSetSupported(set)) {
            EXPECT_EQ(activeInstructionSet(), set);
        }
        // Also called after a refusal, so each pass ends with the best set active whatever the
        // outcome.
        clearInstructionSetOverride();
        EXPECT_EQ(activeInstructionSet(), bestInstructionSet());
    }
}

}  // namespace
