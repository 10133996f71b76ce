/*
 * Renders the counts of a FrameScopes onto 8-bit canvases, one pixel per cell except in the
 * histogram, whose counts become bar heights. The waveform, parade and vectorscope lay down their
 * graticule first and then plotTrace() on top, which reads back what is already there and so must
 * come second. plotTrace() scales each grid by that grid's own fullest cell, whereas the histogram
 * puts its four grids on one common scale.
 */
#include "scopes/scope_drawing.h"

#include <algorithm>
#include <cmath>

#include "pictures/bitmap_font.h"
#include "scopes/vectorscope_graticule.h"

namespace scopes {

namespace {

using pictures::Canvas;
using pictures::Rgb8;

const Rgb8 kBackground{0, 0, 0};
const Rgb8 kGraticule{70, 70, 70};
const Rgb8 kTargetInk{200, 170, 60};
const Rgb8 kSkinToneInk{210, 140, 110};
constexpr double kPi = 3.14159265358979323846;

// `brightness` must lie in 0..1 for the product to fit a byte.
std::uint8_t scaled(std::uint8_t component, float brightness) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(component) * brightness));
}

// 0 for an empty cell, 1 for the fullest.
float brightness(std::uint32_t count, std::uint32_t maxCount) {
    // An empty grid has a maximum of 0, so this also avoids dividing by zero. A cell with 25
    // samples where the fullest has 100 gives sqrt(0.25) = 0.5.
    if (count == 0 || maxCount == 0) return 0.0f;
    return std::sqrt(static_cast<float>(count) / static_cast<float>(maxCount));
}

// The trace goes over the graticule: a lit cell keeps the brighter of the two in each component.
void plotTrace(Canvas& canvas, const ScopeGrid& grid, int left, Rgb8 tint) {
    // The maximum is this grid's own, so equal brightness in two panels of the parade need not
    // mean equal counts.
    const std::uint32_t maxCount = grid.maxCount();
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const float b = brightness(grid.at(x, y), maxCount);
            // Empty cells are skipped before the lift below, which would otherwise paint the whole
            // grid at a third of the tint.
            if (b == 0.0f) continue;
            // A dim cell is lifted to a third, so that a single sample can be seen.
            const float shown = 1.0f / 3.0f + b * (2.0f / 3.0f);
            // The canvas holds four bytes a pixel in the order blue, green, red, so red is read
            // from under[2]. With b = 0.5, `shown` is 2/3 and a tint component of 150 becomes 100.
            const std::uint8_t* under = canvas.frame().row(y) + 4 * (left + x);
            canvas.setPixel(left + x, y,
                            {std::max(under[2], scaled(tint.r, shown)), std::max(under[1], scaled(tint.g, shown)),
                             std::max(under[0], scaled(tint.b, shown))});
        }
    }
}

void drawLevelLines(Canvas& canvas, int left, int width) {
    for (int quarter = 0; quarter <= 4; ++quarter) {
        // Integer division puts the five lines on rows 255, 192, 128, 64 and 0, so the first and
        // last lie on the canvas's edge rows.
        const int y = kScopeLevels - 1 - quarter * (kScopeLevels - 1) / 4;
        canvas.fillRect(left, y, width, 1, kGraticule);
    }
}

void drawLine(Canvas& canvas, double x0, double y0, double x1, double y1, Rgb8 colour) {
    // There are more steps than the longer side has pixels, so neighbouring points are less than a
    // pixel apart and the line has no gaps. The added 1 also keeps `steps` above 0 when both ends
    // coincide.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        canvas.setPixel(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                        static_cast<int>(std::lround(y0 + (y1 - y0) * t)), colour);
    }
}

// kVectorscopeCells square: the axes, the circle of full chroma, the skin-tone line and the
// bars' targets of `matrix`, labelled.
Canvas vectorscopeGraticule(looks::ColourMatrix matrix) {
    const int size = kVectorscopeCells;
    // The middle of cells 0..size-1. It serves as the circle's radius too, so the circle just
    // touches the outermost cells.
    const double centre = (size - 1) / 2.0;
    Canvas canvas(size, size, kBackground);
    drawLine(canvas, 0, centre, size - 1, centre, kGraticule);
    drawLine(canvas, centre, 0, centre, size - 1, kGraticule);
    const int points = 720;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * kPi * i / points;
        // Rows grow downwards while angles turn anticlockwise, hence the minus before the sine
        // here and for the skin-tone line.
        canvas.setPixel(static_cast<int>(std::lround(centre + centre * std::cos(a))),
                        static_cast<int>(std::lround(centre - centre * std::sin(a))), kGraticule);
    }
    const double skin = kSkinToneDegrees * kPi / 180.0;
    drawLine(canvas, centre, centre, centre + centre * std::cos(skin), centre - centre * std::sin(skin), kSkinToneInk);
    const int half = static_cast<int>(std::lround(kTargetBoxHalfSide * (size - 1)));
    for (const BarTarget& target : colourBarTargets(matrix)) {
        const int x = vectorscopeColumn(target.cb);
        const int y = vectorscopeRow(target.cr);
        // The odd side, 2 * half + 1, leaves the target's own cell exactly in the middle of the
        // box.
        canvas.strokeRect(x - half, y - half, 2 * half + 1, 2 * half + 1, kTargetInk);
        // Labels sit outside the box, on the side away from the centre.
        const int labelX = x < centre ? x - half - pictures::textWidth(target.name, 1) - 2 : x + half + 3;
        canvas.drawText(labelX, y - 4, target.name, 1, kTargetInk);
    }
    return canvas;
}

}  // namespace

Canvas drawWaveform(const FrameScopes& scopes) {
    Canvas canvas(scopes.waveform.width, kScopeLevels, kBackground);
    drawLevelLines(canvas, 0, canvas.width());
    plotTrace(canvas, scopes.waveform, 0, {150, 255, 150});
    return canvas;
}

Canvas drawParade(const FrameScopes& scopes) {
    const int width = scopes.parade[0].width;
    Canvas canvas(3 * width, kScopeLevels, kBackground);
    const Rgb8 tints[3] = {{255, 80, 80}, {80, 255, 80}, {100, 130, 255}};
    for (int c = 0; c < 3; ++c) {
        drawLevelLines(canvas, c * width, width);
        plotTrace(canvas, scopes.parade[c], c * width, tints[c]);
        // Painted after the trace so that the divider stays unbroken; it takes the first column of
        // the green and blue panels.
        if (c > 0) canvas.fillRect(c * width, 0, 1, kScopeLevels, kGraticule);
    }
    return canvas;
}

Canvas drawVectorscope(const FrameScopes& scopes) {
    Canvas canvas = vectorscopeGraticule(scopes.matrix);
    plotTrace(canvas, scopes.vectorscope, 0, kVectorscopeTrace);
    return canvas;
}

// The graticule follows the matrix of `scopes`; that of `reference` is not consulted, so both must
// have been counted by the same one.
Canvas drawVectorscopeWithReference(const FrameScopes& scopes, const FrameScopes& reference) {
    Canvas canvas = vectorscopeGraticule(scopes.matrix);
    // The legend sits in the bottom-right corner, outside the circle, where no legal colour falls.
    const struct {
        const char* name;
        Rgb8 ink;
    } kLegend[] = {{"picture", kVectorscopePictureTrace}, {"reference", kVectorscopeReferenceTrace}};
    const int margin = 2;
    // The top of the first of two lines: the second starts one cell height lower, and its glyphs
    // end `margin` pixels above the bottom edge.
    int y = canvas.height() - margin - pictures::kGlyphHeight - pictures::kGlyphCellHeight;
    for (const auto& line : kLegend) {
        canvas.drawText(canvas.width() - margin - pictures::textWidth(line.name, 1), y, line.name, 1, line.ink);
        y += pictures::kGlyphCellHeight;
    }
    // Each component keeps its maximum, so the result would be the same with the two traces drawn
    // in the other order.
    plotTrace(canvas, reference.vectorscope, 0, kVectorscopeReferenceTrace);
    plotTrace(canvas, scopes.vectorscope, 0, kVectorscopePictureTrace);
    return canvas;
}

Canvas drawHistogram(const FrameScopes& scopes) {
    Canvas canvas(kScopeLevels, kHistogramHeight, kBackground);
    // One scale for luma, red, green and blue makes their bars comparable with one another.
    std::uint32_t fullest = scopes.lumaHistogram.maxCount();
    for (const ScopeGrid& grid : scopes.rgbHistograms) fullest = std::max(fullest, grid.maxCount());
    // With nothing counted there is no scale to divide by, and the plain background is returned.
    if (fullest == 0) return canvas;
    auto barHeight = [&](const ScopeGrid& grid, int bin) {
        // The fullest bin gets all 128 rows. Bars under half a pixel vanish: with a fullest bin of
        // 1000, a count of 4 rounds to 1 row and a count of 3 to none.
        return static_cast<int>(std::lround(static_cast<double>(grid.at(bin, 0)) * kHistogramHeight / fullest));
    };
    for (int bin = 0; bin < kScopeLevels; ++bin) {
        const int luma = barHeight(scopes.lumaHistogram, bin);
        const int heights[3] = {barHeight(scopes.rgbHistograms[0], bin), barHeight(scopes.rgbHistograms[1], bin),
                                barHeight(scopes.rgbHistograms[2], bin)};
        for (int row = 0; row < kHistogramHeight; ++row) {
            const int y = kHistogramHeight - 1 - row;
            Rgb8 colour{static_cast<std::uint8_t>(row < heights[0] ? 220 : 0),
                        static_cast<std::uint8_t>(row < heights[1] ? 220 : 0),
                        static_cast<std::uint8_t>(row < heights[2] ? 220 : 0)};
            // Grey appears only above all three colour bars, where the luma bar is taller than
            // each of them.
            if (colour.r == 0 && colour.g == 0 && colour.b == 0 && row < luma) colour = {110, 110, 110};
            canvas.setPixel(bin, y, colour);
        }
    }
    return canvas;
}

}  // namespace scopes
