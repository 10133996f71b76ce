// A plot's frame on a Canvas: the data ranges of both axes mapped onto a rectangle, with tick
// marks, numbers and axis titles in the built-in font.
#pragma once

#include <string>
#include <vector>

#include "pictures/canvas.h"
#include "ovhost/shared_names.h"

namespace ovhost {

struct PlotTick {
    double value;
    std::string label;  // empty: a tick without a number
};

class PlotAxes {
public:
    // The plot area's top left corner and size in pixels, and the data range of each axis.
    PlotAxes(int left, int top, int width, int height, double xMin, double xMax, double yMin, double yMax);

    double toX(double x) const;
    double toY(double y) const;
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bottom() const { return top_ + height_ - 1; }
    int right() const { return left_ + width_ - 1; }

    // Faint grid lines at the ticks, the axis lines, the ticks with their numbers and the two
    // axis titles (the y title above the axis, read left to right, from where the widest y
    // number starts).
    void draw(Canvas& canvas, const std::vector<PlotTick>& xTicks, const std::vector<PlotTick>& yTicks,
              const std::string& xTitle, const std::string& yTitle, Rgb8 ink, Rgb8 grid) const;
    // A polyline through the points (x[i], y[i]) in data units.
    void drawCurve(Canvas& canvas, const std::vector<double>& x, const std::vector<double>& y, int thickness,
                   Rgb8 colour) const;

private:
    int left_, top_, width_, height_;
    double xMin_, xMax_, yMin_, yMax_;
};

}  // namespace ovhost
