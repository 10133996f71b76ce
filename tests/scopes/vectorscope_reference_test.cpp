// The vectorscope drawn with a reference's trace beside the picture's: each trace in its own ink
// where its picture's chroma falls, near white where both fall, the graticule and the drawing
// without a reference as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "looks/colour_matrix.h"
#include "looks/frame.h"
#include "pixels/pixel_formats.h"
#include "scopes/frame_scopes.h"
#include "scopes/scope_drawing.h"
#include "scopes/vectorscope_graticule.h"

namespace scopes {
namespace {

using pictures::Rgb8;

constexpr int kCentre = (kVectorscopeCells - 1) / 2;
// The corner below the circle's bottom right, which holds the legend.
constexpr int kLegendLeft = 190;
constexpr int kLegendTop = 230;

// An 8-bit picture of one colour.
looks::Frame uniform(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    looks::Frame frame(6, 4, ovfx::pixels::kFormat_bgra);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::uint8_t* p = frame.row(y) + 4 * x;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    }
    return frame;
}

// The cell that a uniform picture's samples all fall in.
std::pair<int, int> litCell(const FrameScopes& scopes) {
    for (int y = 0; y < kVectorscopeCells; ++y) {
        for (int x = 0; x < kVectorscopeCells; ++x) {
            if (scopes.vectorscope.at(x, y) != 0) return {x, y};
        }
    }
    ADD_FAILURE() << "no sample on the vectorscope";
    return {0, 0};
}

Rgb8 pixelAt(const pictures::Canvas& canvas, std::pair<int, int> cell) {
    const std::uint8_t* p = canvas.frame().row(cell.second) + 4 * cell.first;
    return {p[2], p[1], p[0]};
}

bool operator==(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void expectColour(Rgb8 shown, Rgb8 expected, const char* what) {
    EXPECT_TRUE(shown == expected) << what << ": " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b)
                                   << " instead of " << int(expected.r) << "," << int(expected.g) << ","
                                   << int(expected.b);
}

// A trace's fullest cell over the graticule: the brighter of the two in each component.
Rgb8 over(const pictures::Canvas& graticule, std::pair<int, int> cell, Rgb8 ink) {
    const Rgb8 under = pixelAt(graticule, cell);
    return {std::max(under.r, ink.r), std::max(under.g, ink.g), std::max(under.b, ink.b)};
}

TEST(VectorscopeReferenceTest, EachTraceInItsInkWhereItsChromaFalls) {
    for (const looks::ColourMatrixInfo& matrix : looks::colourMatrices()) {
        SCOPED_TRACE(matrix.name);
        const pictures::Canvas graticule = drawVectorscope(emptyScopes(matrix.matrix, kWaveformColumns));
        const std::pair<int, int> centre{kCentre, kCentre};
        const FrameScopes grey = measureScopes(uniform(128, 128, 128), matrix.matrix);
        const FrameScopes red = measureScopes(uniform(191, 0, 0), matrix.matrix);
        ASSERT_TRUE(litCell(grey) == std::make_pair(kCentre, kCentre));
        const std::pair<int, int> redCell = litCell(red);
        const pictures::Canvas both = drawVectorscopeWithReference(red, grey);
        expectColour(pixelAt(both, centre), over(graticule, centre, kVectorscopeReferenceTrace),
                     "the grey reference at the centre");
        expectColour(pixelAt(both, redCell), over(graticule, redCell, kVectorscopePictureTrace),
                     "the red picture at its target");
        const pictures::Canvas swapped = drawVectorscopeWithReference(grey, red);
        expectColour(pixelAt(swapped, centre), over(graticule, centre, kVectorscopePictureTrace),
                     "the grey picture at the centre");
        expectColour(pixelAt(swapped, redCell), over(graticule, redCell, kVectorscopeReferenceTrace),
                     "the red reference at its target");
    }
}

TEST(VectorscopeReferenceTest, WhereBothFallTheInksShowTogether) {
    const FrameScopes red = measureScopes(uniform(191, 0, 0), looks::ColourMatrix::Bt709);
    const pictures::Canvas graticule = drawVectorscope(emptyScopes(looks::ColourMatrix::Bt709, kWaveformColumns));
    const Rgb8 both{255, 255, 240};
    expectColour(pixelAt(drawVectorscopeWithReference(red, red), litCell(red)), over(graticule, litCell(red), both),
                 "the shared cell");
}

TEST(VectorscopeReferenceTest, TheGraticuleIsTheVectorscopesOwn) {
    // Apart from the traces and the legend, the two drawings are the same pixels; the drawing
    // without a reference keeps its own ink.
    const FrameScopes red = measureScopes(uniform(191, 0, 0), looks::ColourMatrix::Bt601);
    const FrameScopes grey = measureScopes(uniform(64, 64, 64), looks::ColourMatrix::Bt601);
    const std::pair<int, int> redCell = litCell(red);
    const pictures::Canvas alone = drawVectorscope(red);
    const pictures::Canvas both = drawVectorscopeWithReference(red, grey);
    expectColour(pixelAt(alone, redCell), over(drawVectorscope(emptyScopes(looks::ColourMatrix::Bt601, kWaveformColumns)),
                                               redCell, kVectorscopeTrace),
                 "the picture's trace alone");
    int legendPixels = 0;
    for (int y = 0; y < kVectorscopeCells; ++y) {
        for (int x = 0; x < kVectorscopeCells; ++x) {
            const std::pair<int, int> cell{x, y};
            if (cell == redCell || cell == std::make_pair(kCentre, kCentre)) continue;
            if (x >= kLegendLeft && y >= kLegendTop) {
                legendPixels += !(pixelAt(both, cell) == pixelAt(alone, cell));
                continue;
            }
            ASSERT_TRUE(pixelAt(both, cell) == pixelAt(alone, cell)) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(legendPixels, 0) << "no legend in the corner";
}

}  // namespace
}  // namespace scopes
