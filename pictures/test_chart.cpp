/*
 * Paints a fixed picture for trying out the effect: a grey ramp and grey steps across the top, a
 * hue wheel at the left and three rows of patches at the right. It takes no input, so each call
 * draws the same chart. Colours are computed as fractions and become bytes in toCode. Later shapes
 * overwrite earlier ones, so the red marks must follow the ramp.
 */
#include "pictures/test_chart.h"

#include <cmath>

#include "pictures/canvas.h"
#include "protocol/tonal_limits.h"

namespace pictures {

namespace {

// Rounds halves up and clamps before the cast, since converting an out-of-range double to a byte
// is undefined. 0.5 becomes 127.5, then 128.
std::uint8_t toCode(double value) {
    const double scaled = std::floor(value * 255.0 + 0.5);
    return static_cast<std::uint8_t>(scaled < 0.0 ? 0.0 : (scaled > 255.0 ? 255.0 : scaled));
}

// Hue in turns (0..1), saturation and value 0..1.
Rgb8 fromHsv(double hue, double saturation, double value) {
    // Subtracting the floor wraps negative hues: -0.25 turns become 0.75, so h is 4.5, sector 4,
    // halfway through it.
    const double h = (hue - std::floor(hue)) * 6.0;
    // A tiny negative hue can round to a full turn and make h exactly 6; the remainder brings it
    // back to sector 0, red.
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    // p is the lowest channel, q the one falling through the sector and t the one rising; the
    // highest is value itself.
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    double r = value, g = t, b = p;
    switch (sector) {
        case 0: r = value; g = t; b = p; break;
        case 1: r = q; g = value; b = p; break;
        case 2: r = p; g = value; b = t; break;
        case 3: r = p; g = q; b = value; break;
        case 4: r = t; g = p; b = value; break;
        default: r = value; g = p; b = q; break;
    }
    return Rgb8{toCode(r), toCode(g), toCode(b)};
}

void drawPatchRow(Canvas& canvas, int y, const Rgb8* colours, int count) {
    // Patches start every 40 pixels from 232, clear of the wheel, whose last column is 212; the
    // sixth covers 432 to 467.
    const int x0 = 232, size = 36, gap = 4;
    for (int i = 0; i < count; ++i) canvas.fillRect(x0 + i * (size + gap), y, size, 56, colours[i]);
}

}  // namespace

looks::Frame drawTestChart() {
    Canvas canvas(kTestChartWidth, kTestChartHeight, Rgb8{24, 24, 24});

    // Smooth ramp from black to white across the full width.
    for (int x = 0; x < kTestChartWidth; ++x) {
        // Dividing by the width less one makes the last column exactly 255.
        const std::uint8_t v = toCode(static_cast<double>(x) / (kTestChartWidth - 1));
        canvas.fillRect(x, 0, 1, 60, Rgb8{v, v, v});
    }
    // Marks on the ramp at the tonal-range limits.
    for (int level : ovfx::kTonalLimitCodes) {
        // Uses the ramp's own scale, rounded to the nearest column by adding half the divisor, so
        // a mark sits where the ramp reaches that level.
        const int x = (level * (kTestChartWidth - 1) + ovfx::kTonalCodeMax / 2) / ovfx::kTonalCodeMax;
        canvas.fillRect(x, 56, 1, 4, Rgb8{255, 0, 0});
    }
    // Sixteen steps: 0, 17, ..., 255.
    for (int step = 0; step < 16; ++step) {
        const std::uint8_t v = static_cast<std::uint8_t>(step * 17);
        canvas.fillRect(step * 30, 62, 30, 34, Rgb8{v, v, v});
    }

    // Colour wheel: hue around, saturation outwards, at a fixed value.
    const int cx = 112, cy = 208, radius = 100;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            // Rows count downwards, so dy is flipped and hue runs counterclockwise from red at the
            // right.
            const double dx = x - cx, dy = cy - y;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > radius) continue;
            const double hue = std::atan2(dy, dx) / (2.0 * 3.14159265358979323846);
            // At the centre the saturation is 0, so the hue does not matter and the pixel is grey
            // 217.
            canvas.setPixel(x, y, fromHsv(hue, r / radius, 0.85));
        }
    }

    const Rgb8 saturated[6] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};
    const Rgb8 skin[6] = {{255, 224, 196}, {241, 194, 167}, {224, 172, 138},
                          {198, 134, 103}, {160, 100, 72},  {110, 68, 50}};
    const Rgb8 tintedGreys[6] = {{40, 40, 40},    {56, 58, 76},    {128, 128, 128},
                                 {138, 126, 112}, {204, 210, 196}, {224, 224, 224}};
    drawPatchRow(canvas, 108, saturated, 6);
    drawPatchRow(canvas, 176, skin, 6);
    drawPatchRow(canvas, 244, tintedGreys, 6);
    return canvas.frame();
}

}  // namespace pictures
