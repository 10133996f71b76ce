// Lines, discs, dashes and centred text on a Canvas, for the plots and diagrams of the guide's
// pictures.
#pragma once

#include <string>

#include "pictures/canvas.h"
#include "ovhost/shared_names.h"

namespace ovhost {

// A line `thickness` pixels wide (a square pen), both ends included.
void drawLine(Canvas& canvas, double x0, double y0, double x1, double y1, int thickness, Rgb8 colour);
// A vertical line drawn `dash` pixels on, `dash` pixels off, from y0 down to y1.
void drawDashedVerticalLine(Canvas& canvas, int x, int y0, int y1, int dash, Rgb8 colour);
void fillDisc(Canvas& canvas, double cx, double cy, double radius, Rgb8 colour);
void strokeCircle(Canvas& canvas, double cx, double cy, double radius, int thickness, Rgb8 colour);
// An arrowhead at (x, y) pointing along (dx, dy).
void drawArrowHead(Canvas& canvas, double x, double y, double dx, double dy, double size, Rgb8 colour);
// Text whose middle lies at x; returns the left edge drawn.
int drawTextCentred(Canvas& canvas, int x, int y, const std::string& text, int scale, Rgb8 colour);

}  // namespace ovhost
