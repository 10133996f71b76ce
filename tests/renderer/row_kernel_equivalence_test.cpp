// Every vector path of the pixel processor against the scalar reference: identical output
// bits, histogram and rand() draws for every mode, settings that take each variant of the
// kernels, special and random pixels, and rows of every width up to several vector widths.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixels/instruction_set.h"
#include "renderer/pixel_processor.h"
#include "renderer/row_kernels.h"
#include "tests/common/vector_path_comparison.h"

using namespace OvFilter;
using namespace ovfx::pixels;
using ovfx_vector_test::drawsSince;
using ovfx_vector_test::firstDifference;
using ovfx_vector_test::ValueSource;
using ovfx_vector_test::vectorSetsHere;
using ovfx_vector_test::withInstructionSet;

namespace {

struct SettingsCase {
    const char* name;
    LevelsSettings levels[kTonalRangeCount];
    float shadowsThreshold, shadowsSoftness, highlightsThreshold, highlightsSoftness;
    float fullScale;
    float midGrey;
    // Limits apart from threshold + softness, as the pixel processor accepts any settings: a hard
    // edge then has a test of its own, and crossed breakpoints test the priority of tests.
    bool explicitLimits = false;
    float shadowsUpperLimit = 0.0f;
    float highlightsLowerLimit = 0.0f;
};

constexpr LevelsSettings kIdentity{0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
constexpr float kTs = 64.0f / 255.0f;
constexpr float kSoft = 10.0f / 255.0f;
constexpr float kTh = 192.0f / 255.0f;

// Each row takes another variant of the kernels: shared or separate levels, divisions by
// the widths or multiplications by exact reciprocals, powers or none, soft or hard edges.
const SettingsCase kSettingsCases[] = {
    {"render command: identity levels", {kIdentity, kIdentity, kIdentity, kIdentity}, kTs, kSoft, kTh, kSoft, 1.0f, 0.5f},
    {"gamma only: shared power, no dither",
     {{0, 1, 2.2f, 0, 1}, {0, 1, 2.2f, 0, 1}, {0, 1, 2.2f, 0, 1}, {0, 1, 2.2f, 0, 1}}, kTs, kSoft, kTh, kSoft, 1.0f, 0.5f},
    {"levels per range with powers and odd widths",
     {{0.05f, 0.9f, 1.3f, 0.02f, 0.97f}, {0.1f, 0.8f, 0.45f, 0.0f, 1.1f}, {0, 1, 1.000001f, 0.1f, 0.9f},
      {-0.1f, 1.2f, 3.0f, 0.05f, 1.0f}},
     kTs, kSoft, kTh, kSoft, 1.0f, 0.5f},
    {"power-of-two widths: reciprocals with powers",
     {{0.25f, 0.75f, 2.0f, 0, 1}, {0, 0.5f, 0.5f, 0, 2}, {0, 2, 1, 0.25f, 0.5f}, {0.5f, 1.5f, 0.8f, 0, 1}},
     kTs, kSoft, kTh, kSoft, 1.0f, 0.5f},
    {"hard edges", {kIdentity, {0, 1, 1.7f, 0, 1}, kIdentity, kIdentity}, 0.3f, 0.0f, 0.7f, 0.0f, 1.0f, 0.5f},
    {"full scale 0.75", {kIdentity, kIdentity, {0, 1, 0.6f, 0, 1}, kIdentity}, kTs, kSoft, kTh, kSoft, 0.75f, 0.375f},
    {"full scale 2", {kIdentity, kIdentity, kIdentity, kIdentity}, 0.2f, 0.1f, 0.8f, 0.15f, 2.0f, 0.9f},
    {"overlapping transitions", {kIdentity, {0, 1, 2, 0, 1}, kIdentity, kIdentity}, 0.4f, 0.3f, 0.6f, 0.3f, 1.0f, 0.5f},
    {"hard edges inside wider limits", {kIdentity, kIdentity, {0, 1, 1.5f, 0, 1}, kIdentity}, 0.2f, 0.0f, 0.8f, 0.0f,
     1.0f, 0.5f, true, 0.35f, 0.6f},
    {"crossed thresholds, hard highlights", {kIdentity, {0, 1, 2, 0, 1}, kIdentity, kIdentity}, 0.7f, 0.1f, 0.3f, 0.0f,
     1.0f, 0.5f, true, 0.8f, 0.2f},
    // A NaN threshold and a NaN limit: on each hard edge only the other breakpoint decides.
    {"hard edges, NaN shadows threshold and highlights limit", {kIdentity, {0, 1, 2, 0, 1}, kIdentity, kIdentity},
     std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.8f, 0.0f, 1.0f, 0.5f, true, 0.3f,
     std::numeric_limits<float>::quiet_NaN()},
    {"hard edges, NaN shadows limit and highlights threshold", {kIdentity, {0, 1, 2, 0, 1}, kIdentity, kIdentity},
     0.3f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 0.5f, true,
     std::numeric_limits<float>::quiet_NaN(), 0.8f},
    // Lumas between the limits that tests 1 and 3 give to the shadows and the highlights.
    {"thresholds inside the limits", {kIdentity, {0, 1, 2, 0, 1}, kIdentity, kIdentity}, 0.5f, 0.1f, 0.6f, 0.1f, 1.0f,
     0.5f, true, 0.3f, 0.7f},
};

CorrectionSettings settingsOf(const SettingsCase& c) {
    CorrectionSettings s{};
    s.shadowsThreshold = c.shadowsThreshold;
    s.shadowsSoftness = c.shadowsSoftness;
    s.highlightsThreshold = c.highlightsThreshold;
    s.highlightsSoftness = c.highlightsSoftness;
    const float upper = c.shadowsThreshold + c.shadowsSoftness;
    const float lower = c.highlightsThreshold - c.highlightsSoftness;
    s.shadowsUpperLimit = c.explicitLimits ? c.shadowsUpperLimit : (upper < 1.0f ? upper : 1.0f);
    s.highlightsLowerLimit = c.explicitLimits ? c.highlightsLowerLimit : (lower > 0.0f ? lower : 0.0f);
    s.fullScale = c.fullScale;
    s.midGrey = c.midGrey;
    s.neutralU = 0.0f;
    s.neutralV = -0.0f;
    const float saturations[kTonalRangeCount] = {1.1f, 0.6f, 1.5f, 0.9f};
    const HueRotation rotations[3] = {{0.8660254f, -0.5f}, {-1.0f, 8.742278e-08f}, {0.9396926f, 0.34202015f}};
    for (int r = 0; r < kTonalRangeCount; ++r) {
        s.levels[r] = c.levels[r];
        s.wheels[r].saturation = saturations[r];
        s.balanceTargets[r] = BalanceTarget{0.1f * static_cast<float>(r) - 0.2f, 0.35f - 0.15f * static_cast<float>(r),
                                            0.07f * static_cast<float>(r + 1)};
    }
    s.shadowsHueRotation = rotations[0];
    s.midtonesHueRotation = rotations[1];
    s.highlightsHueRotation = rotations[2];
    return s;
}

const PixelMode kModes[] = {PixelMode::TonalPreview,   PixelMode::ImpactHighlights, PixelMode::ImpactMidtones,
                            PixelMode::ImpactShadows,  PixelMode::Correction,       PixelMode::DitheredCorrection};

const char* modeName(PixelMode mode) {
    switch (mode) {
        case PixelMode::TonalPreview: return "tonal preview";
        case PixelMode::ImpactHighlights: return "impact highlights";
        case PixelMode::ImpactMidtones: return "impact midtones";
        case PixelMode::ImpactShadows: return "impact shadows";
        case PixelMode::Correction: return "correction";
        case PixelMode::DitheredCorrection: return "dithered correction";
    }
    return "?";
}

std::vector<std::int32_t> rowWidths() {
    std::vector<std::int32_t> widths;
    for (std::int32_t w = 0; w <= 33; ++w) {
        widths.push_back(w);
    }
    widths.push_back(64);
    widths.push_back(101);
    widths.push_back(1031);  // long rows count into one histogram per lane
    return widths;
}

// One row of working pixels, 4 bytes past a 16-byte boundary (as a host row may be),
// between sentinel floats that no kernel may touch.
struct Row {
    static constexpr std::size_t kLeadFloats = 4;
    static constexpr std::size_t kTailFloats = 8;
    std::vector<float> storage;
    std::int32_t width;
    std::size_t first;  // index of the first pixel's first float

    explicit Row(std::int32_t w) : storage(static_cast<std::size_t>(w) * 4 + kLeadFloats + kTailFloats + 4), width(w) {
        const std::uint32_t sentinel = 0x7FA5A5A5u;  // a signalling NaN, so a float copy would show
        for (float& x : storage) {
            std::memcpy(&x, &sentinel, 4);
        }
        first = kLeadFloats;
        while ((reinterpret_cast<std::uintptr_t>(storage.data() + first) & 15) != 4) {
            ++first;
        }
    }
    float* pixels() { return storage.data() + first; }
    // The row and its sentinels, independent of where the allocation happened to start.
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> b((static_cast<std::size_t>(width) * 4 + kLeadFloats + kTailFloats) * 4);
        std::memcpy(b.data(), storage.data() + first - kLeadFloats, b.size());
        return b;
    }
};

// Random pixels, each of them anywhere; or, for `smooth`, a luma ramp from below black to
// above white across the row (so that whole vectors of pixels lie in one tonal range, as
// in a picture) with an occasional special value.
Row randomRow(std::int32_t width, float fullScale, std::uint32_t seed, bool smooth) {
    Row row(width);
    ValueSource values(seed);
    float* p = row.pixels();
    for (std::int32_t i = 0; i < width; ++i) {
        const int wild = values.wildChannel();
        p[4 * i + 0] = values.value(-0.8f, 0.8f, wild == 0);
        p[4 * i + 1] = values.value(-0.8f, 0.8f, wild == 1);
        p[4 * i + 2] = values.luma(fullScale, wild == 2);
        p[4 * i + 3] = values.anyBits();
        if (smooth && i % 29 != 0) {
            p[4 * i + 2] = (static_cast<float>(i) / static_cast<float>(width) * 1.2f - 0.1f) * fullScale;
        }
    }
    return row;
}

struct KernelRun {
    std::vector<unsigned char> output;
    std::vector<std::uint32_t> counts;
    int draws;
};

constexpr unsigned kDitherSeed = 20240607u;

KernelRun runKernel(RowKernel kernel, const PreparedFrame& frame, Row& src, bool inPlace) {
    Row dst(src.width);
    Row& out = inPlace ? src : dst;
    std::vector<std::uint32_t> counts(kHistogramBins, 0);
    std::srand(kDitherSeed);
    kernel(frame, src.pixels(), out.pixels(), src.width, counts.data());
    const int draws = drawsSince(kDitherSeed, src.width + 1);
    return KernelRun{out.bytes(), counts, draws};
}

void expectSameRun(const KernelRun& expected, const KernelRun& actual) {
    const long at = firstDifference(expected.output, actual.output);
    EXPECT_EQ(at, -1) << "first differing byte " << at << " (pixel "
                       << (at - static_cast<long>(4 * Row::kLeadFloats)) / 16 << ")";
    EXPECT_EQ(expected.counts, actual.counts);
    EXPECT_EQ(expected.draws, actual.draws);
}

TEST(RowKernelEquivalence, EveryModeSettingsAndWidth) {
    const std::vector<InstructionSet> sets = vectorSetsHere();
    ASSERT_FALSE(sets.empty()) << "SSE2 is the baseline of every target";
    for (const SettingsCase& settingsCase : kSettingsCases) {
        const CorrectionSettings settings = settingsOf(settingsCase);
        const PreparedFrame frame = prepareFrame(settings);
        for (PixelMode mode : kModes) {
            const RowKernel reference = scalarRowKernel(mode);
            for (std::int32_t width : rowWidths()) {
                for (bool smooth : {false, true}) {
                    const std::uint32_t seed = static_cast<std::uint32_t>(width * 131 + static_cast<int>(mode));
                    Row source = randomRow(width, settings.fullScale, seed, smooth);
                    const KernelRun expected = runKernel(reference, frame, source, false);
                    if (mode == PixelMode::DitheredCorrection) {
                        ASSERT_EQ(expected.draws, width);
                    }
                    for (InstructionSet set : sets) {
                        SCOPED_TRACE(std::string(instructionSetName(set)) + ", " + settingsCase.name + ", " +
                                     modeName(mode) + (smooth ? ", smooth" : ", random") + " row of width " +
                                     std::to_string(width));
                        const RowKernel kernel = rowKernelFor(mode, frame, set);
                        ASSERT_NE(kernel, reference);
                        Row separate = randomRow(width, settings.fullScale, seed, smooth);
                        expectSameRun(expected, runKernel(kernel, frame, separate, false));
                        Row inPlace = randomRow(width, settings.fullScale, seed, smooth);
                        expectSameRun(expected, runKernel(kernel, frame, inPlace, true));
                    }
                }
            }
        }
    }
}

// The histogram bins at the edges of the rounding: exact halves go to the even bin, and
// NaN, negatives and values from 255 up are clamped; every lane position is tried.
TEST(RowKernelEquivalence, HistogramBinsOfEveryLane) {
    const float lumas[] = {0.5f,  1.5f / 255.0f, 2.5f / 255.0f, 0.5f / 255.0f, -0.1f,         1.2f,
                           -0.0f, 255.5f / 255.0f, 254.5f / 255.0f, ovfx_vector_test::floatOfBits(0x7FC00000u),
                           1e-45f, 8388608.0f, ovfx_vector_test::floatOfBits(0xFF800000u), 0.99999994f};
    const PreparedFrame frame = prepareFrame(settingsOf(kSettingsCases[0]));
    constexpr std::int32_t kWidth = 16;
    for (float luma : lumas) {
        for (std::int32_t position = 0; position < kWidth; ++position) {
            Row row(kWidth);
            float* p = row.pixels();
            for (std::int32_t i = 0; i < kWidth; ++i) {
                p[4 * i + 0] = p[4 * i + 1] = p[4 * i + 3] = 0.0f;
                p[4 * i + 2] = i == position ? luma : 0.6f;
            }
            const KernelRun expected = runKernel(scalarRowKernel(PixelMode::TonalPreview), frame, row, false);
            for (InstructionSet set : vectorSetsHere()) {
                SCOPED_TRACE(std::string(instructionSetName(set)) + ", luma " + std::to_string(luma) + " at pixel " +
                             std::to_string(position));
                expectSameRun(expected, runKernel(rowKernelFor(PixelMode::TonalPreview, frame, set), frame, row, false));
            }
        }
    }
}

// The variants that the settings select: a wrong choice would still run, only slower or
// with different bits, so the choice itself is checked.
TEST(RowKernelEquivalence, VariantOfEachSettingsCase) {
    struct Expected {
        const char* name;
        bool correctionReciprocals;
        bool previewReciprocals;
        bool sharedLevels;
        bool identityLevels;
    } cases[] = {
        {"render command: identity levels", true, true, true, true},
        {"gamma only: shared power, no dither", true, true, true, false},
        {"levels per range with powers and odd widths", false, true, false, false},
        {"power-of-two widths: reciprocals with powers", true, true, false, false},
        {"full scale 0.75", false, false, false, false},
        {"full scale 2", true, true, true, false},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        const SettingsCase* found = nullptr;
        for (const SettingsCase& c : kSettingsCases) {
            if (std::string(c.name) == e.name) {
                found = &c;
            }
        }
        ASSERT_NE(found, nullptr);
        const PreparedFrame frame = prepareFrame(settingsOf(*found));
        const KernelVariant correction = kernelVariantOf(PixelMode::Correction, frame);
        const KernelVariant preview = kernelVariantOf(PixelMode::TonalPreview, frame);
        EXPECT_EQ(correction.exactReciprocals, e.correctionReciprocals);
        EXPECT_EQ(preview.exactReciprocals, e.previewReciprocals);
        EXPECT_EQ(correction.sharedLevels, e.sharedLevels);
        EXPECT_EQ(correction.identityLevels, e.identityLevels);
    }
}

// Identity levels take their shortcut only where every ramp position is finite: an
// infinite, NaN or subnormal ramp width could make the position infinite or NaN, and the
// blend of a value with itself would then not give the value back.
TEST(RowKernelEquivalence, IdentityLevelsOnlyWithBoundedRamps) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = ovfx_vector_test::floatOfBits(0x7FC00000u);
    const struct {
        const char* name;
        float shadowsThreshold, shadowsUpperLimit, highlightsLowerLimit, highlightsThreshold;
        LevelsSettings masterLevels;
        bool identityLevels;
    } cases[] = {
        {"render command breakpoints", kTs, kTs + kSoft, kTh - kSoft, kTh, kIdentity, true},
        {"hard edges: equal limits", 0.3f, 0.3f, 0.7f, 0.7f, kIdentity, true},
        {"crossed limits", 0.7f, 0.8f, 0.2f, 0.3f, kIdentity, true},
        {"shadows ramp from minus infinity", -kInf, 0.3f, 0.7f, 0.8f, kIdentity, false},
        {"highlights ramp to infinity", 0.2f, 0.3f, 0.7f, kInf, kIdentity, false},
        {"ramp width overflows", -3e38f, 3e38f, 0.7f, 0.8f, kIdentity, false},
        {"NaN shadows limit", 0.2f, nan, 0.7f, 0.8f, kIdentity, false},
        {"subnormal shadows ramp", 0.0f, 1e-39f, 0.7f, 0.8f, kIdentity, false},
        {"subnormal highlights ramp", 0.0f, 0.0f, 0.0f, 1e-39f, kIdentity, false},
        {"output black -0", kTs, kTs + kSoft, kTh - kSoft, kTh, {0.0f, 1.0f, 1.0f, -0.0f, 1.0f}, false},
        {"input black -0", kTs, kTs + kSoft, kTh - kSoft, kTh, {-0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, false},
        {"gamma near one: no power", kTs, kTs + kSoft, kTh - kSoft, kTh, {0.0f, 1.0f, 1.000001f, 0.0f, 1.0f}, true},
        {"output white 0.5", kTs, kTs + kSoft, kTh - kSoft, kTh, {0.0f, 1.0f, 1.0f, 0.0f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorrectionSettings settings = settingsOf(kSettingsCases[0]);
        settings.shadowsThreshold = c.shadowsThreshold;
        settings.shadowsUpperLimit = c.shadowsUpperLimit;
        settings.highlightsLowerLimit = c.highlightsLowerLimit;
        settings.highlightsThreshold = c.highlightsThreshold;
        for (LevelsSettings& levels : settings.levels) {
            levels = c.masterLevels;
        }
        EXPECT_EQ(kernelVariantOf(PixelMode::Correction, prepareFrame(settings)).identityLevels, c.identityLevels);
    }
}

}  // namespace
