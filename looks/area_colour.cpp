/*
 * Copies a w by h rectangle out of a frame in its own pixel format, converts only that copy to RGB
 * and averages each channel in double. Rounding to 8 bits happens once, on the final mean, so no
 * error builds up from pixel to pixel.
 */
#include "looks/area_colour.h"

#include <cstdint>
#include <cstring>

#include "looks/colour_text.h"

namespace looks {

std::array<int, 3> meanAreaColour(const Frame& frame, int x, int y, int w, int h) {
    Frame area(w, h, frame.format);
    const int pixelBytes = bytesPerPixel(frame.format);
    for (int row = 0; row < h; ++row) {
        std::memcpy(area.row(row), frame.row(y + row) + static_cast<std::size_t>(x) * pixelBytes,
                    static_cast<std::size_t>(area.rowBytes()));
    }
    const Frame rgb = convertFrame(area, ovfx::pixels::kFormat_Bgra);
    double sum[3] = {0.0, 0.0, 0.0};  // R, G, B
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* p = rgb.row(row);
        // A converted pixel takes 8 bytes, with 16-bit blue, green and red first; the last two
        // bytes are skipped.
        for (int i = 0; i < w; ++i, p += 8) {
            std::uint16_t bgr[3];
            std::memcpy(bgr, p, sizeof bgr);
            sum[0] += bgr[2];
            sum[1] += bgr[1];
            sum[2] += bgr[0];
        }
    }
    const double pixels = static_cast<double>(w) * static_cast<double>(h);
    std::array<int, 3> colour{};
    for (int c = 0; c < 3; ++c) colour[static_cast<std::size_t>(c)] = eightBitCode(sum[c] / pixels);
    return colour;
}

}  // namespace looks
