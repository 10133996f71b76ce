/*
 * Builds each shape from plain Canvas calls, with hard edges. Lines and arrowheads walk along a
 * length in small steps, an arrowhead being a fan of one-pixel lines that meet at its tip. Discs
 * and rings scan a bounding box and keep the pixels whose distance from the centre fits. No state
 * is held between calls.
 */
#include "ovhost/reports/canvas_shapes.h"

#include <algorithm>
#include <cmath>

namespace ovhost {

namespace {

// Halves round upward on both sides of zero (-0.5 gives 0, -1.5 gives -1), so a shape keeps its
// form when it crosses zero.
int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void drawLine(Canvas& canvas, double x0, double y0, double x1, double y1, int thickness, Rgb8 colour) {
    // The longer axis sets the step count, so stamps lie at most a pixel apart and leave no gaps:
    // (0,0) to (10,4) takes 10 steps. The minimum of 1 keeps a zero-length line from dividing by
    // zero.
    const double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(std::ceil(length)));
    // An even pen leans left and up: thickness 3 covers x-1 to x+1, thickness 2 covers x-1 and x.
    const int half = thickness / 2;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = nearest(x0 + (x1 - x0) * t), y = nearest(y0 + (y1 - y0) * t);
        canvas.fillRect(x - half, y - half, thickness, thickness, colour);
    }
}

void drawDashedVerticalLine(Canvas& canvas, int x, int y0, int y1, int dash, Rgb8 colour) {
    // The last dash is cut so that nothing passes y1: rows 0 to 9 with dash 4 paint 0-3 and 8-9.
    // `dash` must be positive, or y would not advance.
    for (int y = y0; y <= y1; y += 2 * dash) canvas.fillRect(x, y, 1, std::min(dash, y1 - y + 1), colour);
}

void fillDisc(Canvas& canvas, double cx, double cy, double radius, Rgb8 colour) {
    const int top = static_cast<int>(std::floor(cy - radius)), bottom = static_cast<int>(std::ceil(cy + radius));
    const int left = static_cast<int>(std::floor(cx - radius)), right = static_cast<int>(std::ceil(cx + radius));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= radius * radius) canvas.setPixel(x, y, colour);
        }
    }
}

void strokeCircle(Canvas& canvas, double cx, double cy, double radius, int thickness, Rgb8 colour) {
    // The stroke straddles the radius: radius 10 and thickness 2 fill distances 9 to 11.
    const double outer = radius + thickness / 2.0, inner = radius - thickness / 2.0;
    const int top = static_cast<int>(std::floor(cy - outer)), bottom = static_cast<int>(std::ceil(cy + outer));
    const int left = static_cast<int>(std::floor(cx - outer)), right = static_cast<int>(std::ceil(cx + outer));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            if (d2 <= outer * outer && d2 >= inner * inner) canvas.setPixel(x, y, colour);
        }
    }
}

void drawArrowHead(Canvas& canvas, double x, double y, double dx, double dy, double size, Rgb8 colour) {
    const double length = std::sqrt(dx * dx + dy * dy);
    // A zero vector has no direction and would divide by zero below.
    if (length == 0.0) return;
    const double ux = dx / length, uy = dy / length;
    // A filled triangle: the tip at (x, y), the base `size` behind it and as wide as it is long.
    const double bx = x - ux * size, by = y - uy * size;
    // Half the base, at right angles to the direction: size 10 pointing right puts the base
    // corners at x-10, y-5 and y+5.
    const double px = -uy * size * 0.5, py = ux * size * 0.5;
    // Two lines per pixel of base, so the fan leaves no holes.
    const int steps = static_cast<int>(std::ceil(size * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double sx = bx + px * (1 - 2 * t), sy = by + py * (1 - 2 * t);
        drawLine(canvas, sx, sy, x, y, 1, colour);
    }
}

int drawTextCentred(Canvas& canvas, int x, int y, const std::string& text, int scale, Rgb8 colour) {
    const int left = x - textWidth(text, scale) / 2;
    canvas.drawText(left, y, text, scale, colour);
    return left;
}

}  // namespace ovhost
