/*
 * Maps chroma directions to screen points and paints the disc that they lie on. draw() fills a
 * square float frame with chroma at one luma, lets convertFrame() turn it into 8-bit colours,
 * copies the part inside the radius, then lays axes, rim and labels on top. screenX() and
 * screenY() share its centre and scale, so a point plotted through them lands on its own colour.
 */
#include "ovhost/reports/chroma_wheel.h"

#include <cmath>
#include <cstring>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/reports/canvas_shapes.h"

namespace ovhost {

ChromaWheel::ChromaWheel(int centreX, int centreY, int radius, double chromaAtEdge)
    : cx_(centreX), cy_(centreY), radius_(radius), chromaAtEdge_(chromaAtEdge) {}

double ChromaWheel::screenX(double angle, double fraction) const { return cx_ + std::cos(angle) * fraction * radius_; }

double ChromaWheel::screenY(double angle, double fraction) const { return cy_ - std::sin(angle) * fraction * radius_; }

void ChromaWheel::draw(Canvas& canvas, float luma, Rgb8 ink, Rgb8 axes) const {
    // The odd side gives zero chroma a pixel of its own: radius 100 makes 201 columns, with u = 0
    // at column 100.
    const int side = 2 * radius_ + 1;
    Frame chroma(side, side, ovfx::pixels::kFormat_VUya);
    for (int j = 0; j < side; ++j) {
        float* p = reinterpret_cast<float*>(chroma.row(j));
        for (int i = 0; i < side; ++i, p += 4) {
            const double u = static_cast<double>(i - radius_) / radius_ * chromaAtEdge_;
            // Rows count downwards while V points up, hence the reversed difference; screenY()
            // subtracts for the same reason.
            const double v = static_cast<double>(radius_ - j) / radius_ * chromaAtEdge_;
            const float pixel[4] = {static_cast<float>(v), static_cast<float>(u), luma, 1.0f};
            std::memcpy(p, pixel, sizeof pixel);
        }
    }
    const Frame rgb = convertFrame(chroma, ovfx::pixels::kFormat_bgra);
    for (int j = 0; j < side; ++j) {
        const std::uint8_t* p = rgb.row(j);
        for (int i = 0; i < side; ++i, p += 4) {
            const int dx = i - radius_, dy = j - radius_;
            // The square's corners stay as the canvas had them; the bytes arrive blue first, so
            // they are swapped for Rgb8.
            if (dx * dx + dy * dy <= radius_ * radius_) canvas.setPixel(cx_ - radius_ + i, cy_ - radius_ + j, Rgb8{p[2], p[1], p[0]});
        }
    }
    canvas.fillRect(cx_ - radius_, cy_, 2 * radius_ + 1, 1, axes);
    canvas.fillRect(cx_, cy_ - radius_, 1, 2 * radius_ + 1, axes);
    strokeCircle(canvas, cx_, cy_, radius_, 2, ink);
    canvas.drawText(cx_ + radius_ - 44, cy_ - 26, "+U", 2, axes);
    canvas.drawText(cx_ + 12, cy_ - radius_ + 34, "+V", 2, axes);
}

// The result lies within -pi to pi.
double chromaDirection(double u, double v) { return std::atan2(v, u); }

}  // namespace ovhost
