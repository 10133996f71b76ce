// Scopes of pictures whose scopes are known: a ramp draws the waveform's diagonal, the 75%
// colour bars land in their targets' boxes under the matrix they are measured by, and grey
// lands on the vectorscope's centre, from frames of every sample depth.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "looks/colour_matrix.h"
#include "looks/frame.h"
#include "pixels/pixel_formats.h"
#include "scopes/frame_scopes.h"
#include "scopes/luma_chroma.h"
#include "scopes/vectorscope_graticule.h"

namespace scopes {
namespace {

namespace pixels = ovfx::pixels;
using looks::ColourMatrix;

struct Depth {
    const char* name;
    pixels::PixelFormat format;
};
const Depth kDepths[] = {{"8-bit", pixels::kFormat_bgra}, {"16-bit", pixels::kFormat_Bgra},
                         {"float", pixels::kFormat_BGra}};

// A float frame from R'G'B' per pixel, in `format` through the conversion service.
looks::Frame pictureOf(int width, int height, pixels::PixelFormat format,
                       void (*colourAt)(int x, int y, float rgb[3])) {
    looks::Frame floats(width, height, pixels::kFormat_BGra);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float rgb[3];
            colourAt(x, y, rgb);
            const float bgra[4] = {rgb[2], rgb[1], rgb[0], 1.0f};
            std::memcpy(floats.row(y) + 16 * x, bgra, sizeof bgra);
        }
    }
    return looks::convertFrame(floats, format);
}

// Column x at code x of 255 in every component.
void rampColour(int x, int, float rgb[3]) { rgb[0] = rgb[1] = rgb[2] = static_cast<float>(x) / 255.0f; }

TEST(WaveformTest, ALumaRampDrawsTheDiagonal) {
    for (const Depth& depth : kDepths) {
        for (const looks::ColourMatrixInfo& matrix : looks::colourMatrices()) {
            SCOPED_TRACE(std::string(depth.name) + ", " + matrix.name);
            const FrameScopes scopes = measureScopes(pictureOf(kScopeLevels, 4, depth.format, rampColour), matrix.matrix);
            for (int x = 0; x < kScopeLevels; ++x) {
                const int diagonal = kScopeLevels - 1 - x;
                EXPECT_EQ(scopes.waveform.at(x, diagonal), 4u) << "column " << x;
                for (const ScopeGrid& component : scopes.parade) EXPECT_EQ(component.at(x, diagonal), 4u);
                EXPECT_EQ(scopes.lumaHistogram.at(x, 0), 4u);
            }
            EXPECT_EQ(scopes.waveform.maxCount(), 4u);
        }
    }
}

TEST(WaveformTest, DeepSamplesKeepTheirLevelBetweenEightBitCodes) {
    // 100.6 of 255 is level 101; read through 8 bits by truncation it would be level 100.
    auto colourAt = [](int, int, float rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 100.6f / 255.0f; };
    for (const pixels::PixelFormat format : {pixels::kFormat_Bgra, pixels::kFormat_BGra}) {
        const FrameScopes scopes = measureScopes(pictureOf(8, 2, format, colourAt), ColourMatrix::Bt709, 8);
        EXPECT_EQ(scopes.waveform.at(0, kScopeLevels - 1 - 101), 2u) << looks::formatName(format);
    }
}

// 75% bars of 8-bit codes, eight columns each, in the targets' order.
void barColour(int x, int, float rgb[3]) {
    const std::vector<BarTarget> targets = colourBarTargets(ColourMatrix::Bt601);
    const BarTarget& bar = targets[static_cast<std::size_t>(x / 8)];
    const float code = 191.0f / 255.0f;
    rgb[0] = bar.r > 0.0f ? code : 0.0f;
    rgb[1] = bar.g > 0.0f ? code : 0.0f;
    rgb[2] = bar.b > 0.0f ? code : 0.0f;
}

TEST(VectorscopeTest, ColourBarsLandInTheirTargetBoxes) {
    for (const ColourMatrix matrix : {ColourMatrix::Bt601, ColourMatrix::Bt709}) {
        SCOPED_TRACE(looks::colourMatrixInfo(matrix).name);
        const std::vector<BarTarget> targets = colourBarTargets(matrix);
        const FrameScopes scopes = measureScopes(pictureOf(48, 3, pixels::kFormat_bgra, barColour), matrix);
        std::vector<std::uint32_t> inBox(targets.size(), 0);
        for (int row = 0; row < kVectorscopeCells; ++row) {
            for (int column = 0; column < kVectorscopeCells; ++column) {
                const std::uint32_t count = scopes.vectorscope.at(column, row);
                if (count == 0) continue;
                const float cb = static_cast<float>(column) / (kVectorscopeCells - 1) - 0.5f;
                const float cr = 0.5f - static_cast<float>(row) / (kVectorscopeCells - 1);
                bool landed = false;
                for (std::size_t t = 0; t < targets.size(); ++t) {
                    if (inTargetBox(targets[t], cb, cr)) {
                        inBox[t] += count;
                        landed = true;
                    }
                }
                EXPECT_TRUE(landed) << count << " samples at cell " << column << ", " << row;
            }
        }
        for (std::size_t t = 0; t < targets.size(); ++t) EXPECT_EQ(inBox[t], 8u * 3u) << targets[t].name;
    }
}

TEST(VectorscopeTest, TheMatricesPutTheBarsApart) {
    // Measured by the other matrix, some BT.601 target leaves its BT.709 box: the boxes are
    // tight enough to tell a clip's matrix.
    const std::vector<BarTarget> bt601 = colourBarTargets(ColourMatrix::Bt601);
    const std::vector<BarTarget> bt709 = colourBarTargets(ColourMatrix::Bt709);
    bool apart = false;
    for (std::size_t t = 0; t < bt601.size(); ++t) apart |= !inTargetBox(bt709[t], bt601[t].cb, bt601[t].cr);
    EXPECT_TRUE(apart);
}

TEST(VectorscopeTest, GreyLandsOnTheCentre) {
    const int centre = (kVectorscopeCells - 1) / 2;
    for (const Depth& depth : kDepths) {
        for (const looks::ColourMatrixInfo& matrix : looks::colourMatrices()) {
            SCOPED_TRACE(std::string(depth.name) + ", " + matrix.name);
            const FrameScopes scopes = measureScopes(pictureOf(16, 16, depth.format, rampColour), matrix.matrix);
            EXPECT_EQ(scopes.vectorscope.at(centre, centre), 16u * 16u);
        }
    }
}

}  // namespace
}  // namespace scopes
