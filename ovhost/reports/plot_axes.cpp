/*
 * Maps data values to pixels and draws the plot's frame, grid and curves with that one mapping, so
 * curves and ticks line up. Both data ranges must have different ends, since their difference is a
 * divisor. Call draw() before drawCurve(), or the grid and axis lines are painted over the curves.
 */
#include "ovhost/reports/plot_axes.h"

#include <algorithm>
#include <cmath>

#include "pictures/bitmap_font.h"
#include "ovhost/shared_names.h"
#include "ovhost/reports/canvas_shapes.h"

namespace ovhost {

namespace {

constexpr int kTickLength = 5;
constexpr int kTextScale = 2;

}  // namespace

PlotAxes::PlotAxes(int left, int top, int width, int height, double xMin, double xMax, double yMin, double yMax)
    : left_(left), top_(top), width_(width), height_(height), xMin_(xMin), xMax_(xMax), yMin_(yMin), yMax_(yMax) {}

// Scaling by width_ - 1 puts xMin_ on left() and xMax_ exactly on right(). With left 60, width 401
// and a range of 0 to 1, the value 0.5 lands on 260.
double PlotAxes::toX(double x) const { return left_ + (x - xMin_) / (xMax_ - xMin_) * (width_ - 1); }

// Measured down from yMax_, because pixel rows grow downwards while data values grow upwards.
double PlotAxes::toY(double y) const { return top_ + (yMax_ - y) / (yMax_ - yMin_) * (height_ - 1); }

void PlotAxes::draw(Canvas& canvas, const std::vector<PlotTick>& xTicks, const std::vector<PlotTick>& yTicks,
                    const std::string& xTitle, const std::string& yTitle, Rgb8 ink, Rgb8 grid) const {
    const int glyphHeight = kGlyphCellHeight * kTextScale;
    for (const PlotTick& tick : xTicks) {
        const int x = static_cast<int>(std::lround(toX(tick.value)));
        canvas.fillRect(x, top_, 1, height_, grid);
        canvas.fillRect(x, bottom() + 1, 1, kTickLength, ink);
        if (!tick.label.empty()) drawTextCentred(canvas, x + 1, bottom() + kTickLength + 4, tick.label, kTextScale, ink);
    }
    for (const PlotTick& tick : yTicks) {
        const int y = static_cast<int>(std::lround(toY(tick.value)));
        canvas.fillRect(left_, y, width_, 1, grid);
        canvas.fillRect(left_ - kTickLength, y, kTickLength, 1, ink);
        if (!tick.label.empty()) {
            canvas.drawText(left_ - kTickLength - 4 - textWidth(tick.label, kTextScale), y - glyphHeight / 2 + 2,
                            tick.label, kTextScale, ink);
        }
    }
    // The axis lines come after the grid so that a grid line at the edge of the range does not
    // cover them.
    canvas.fillRect(left_, bottom(), width_, 1, ink);
    canvas.fillRect(left_, top_, 1, height_, ink);
    drawTextCentred(canvas, left_ + width_ / 2, bottom() + kTickLength + 8 + glyphHeight, xTitle, kTextScale, ink);
    int widestLabel = 0;
    // Repeats the label offset used for the y numbers, so the title starts where the widest of
    // them does. Without y ticks the width stays 0.
    for (const PlotTick& tick : yTicks) widestLabel = std::max(widestLabel, textWidth(tick.label, kTextScale));
    canvas.drawText(left_ - kTickLength - 4 - widestLabel, top_ - glyphHeight - 12, yTitle, kTextScale, ink);
}

void PlotAxes::drawCurve(Canvas& canvas, const std::vector<double>& x, const std::vector<double>& y, int thickness,
                         Rgb8 colour) const {
    // Stops at the shorter of the two vectors, and fewer than two points draw nothing. Points
    // outside the data range are not clipped here and map outside the plot area.
    for (std::size_t i = 1; i < x.size() && i < y.size(); ++i) {
        drawLine(canvas, toX(x[i - 1]), toY(y[i - 1]), toX(x[i]), toY(y[i]), thickness, colour);
    }
}

}  // namespace ovhost
