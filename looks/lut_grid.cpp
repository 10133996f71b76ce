/*
 * Samples the effect over a cubic lattice and collects the colours in one flat table. Each pass of
 * the blue loop fills the input frame, renders it and copies the output frame into the table. Both
 * frames are reused, so a slab must be copied out before the next render.
 */
#include "looks/lut_grid.h"

#include <cstring>

namespace looks {

namespace {

// "BGra": blue, green, red, alpha as 32-bit floats, in that memory order.
constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;

}  // namespace

// size must be at least 2, since size - 1 is the divisor; the last point is then exactly 1.
float lutGridValue(int i, int size) { return static_cast<float>(static_cast<double>(i) / (size - 1)); }

std::vector<float> bakeLutGrid(const RenderThroughEffect& render, int size) {
    const std::size_t points = static_cast<std::size_t>(size);
    std::vector<float> table(points * points * points * 3);
    Frame input(size, size, ovfx::pixels::kFormat_BGra);
    Frame output(size, size, ovfx::pixels::kFormat_BGra);
    for (int b = 0; b < size; ++b) {
        for (int g = 0; g < size; ++g) {
            std::uint8_t* row = input.row(g);
            for (int r = 0; r < size; ++r) {
                float pixel[4];
                pixel[kBlue] = lutGridValue(b, size);
                pixel[kGreen] = lutGridValue(g, size);
                pixel[kRed] = lutGridValue(r, size);
                pixel[kAlpha] = 1.0f;
                std::memcpy(row + sizeof pixel * r, pixel, sizeof pixel);
            }
        }
        render(input, output);
        for (int g = 0; g < size; ++g) {
            const std::uint8_t* row = output.row(g);
            for (int r = 0; r < size; ++r) {
                float pixel[4];
                std::memcpy(pixel, row + sizeof pixel * r, sizeof pixel);
                // For size 3, b = 1, g = 0, r = 2 gives ((1 * 3 + 0) * 3 + 2) * 3 = 33.
                float* entry = &table[((static_cast<std::size_t>(b) * points + g) * points + r) * 3];
                entry[0] = pixel[kRed];
                entry[1] = pixel[kGreen];
                entry[2] = pixel[kBlue];
            }
        }
    }
    return table;
}

}  // namespace looks
