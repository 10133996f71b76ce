// A frame's pixels as the scopes read them: R'G'B' in single precision, from any registered
// format through the conversion service. Integer frames are read through 16-bit RGB, which
// holds every 8-bit code and every 16-bit one exactly and is far cheaper to convert to than
// float; float frames through float RGB. A few rows at a time, so that a large frame is never
// held twice.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "looks/frame.h"
#include "pixels/pixel_formats.h"

namespace scopes {

struct RgbSample {
    float r, g, b;
};

// Rows converted at once: enough to keep the service's per-call work small beside the rows'.
inline constexpr int kRowsAtOnce = 16;

// "BGra" for a float frame, else "Bgra".
ovfx::pixels::PixelFormat scopeReadingFormat(ovfx::pixels::PixelFormat format);

// Rows first..first+rows-1 of `frame` in scopeReadingFormat().
looks::Frame scopeRows(const looks::Frame& frame, int first, int rows);

// Calls `visit(x, y, sample)` for every pixel, row by row, top first.
template <typename Visit>
void forEachScopeSample(const looks::Frame& frame, Visit visit) {
    const bool floats = scopeReadingFormat(frame.format) == ovfx::pixels::kFormat_BGra;
    for (int first = 0; first < frame.height; first += kRowsAtOnce) {
        const int rows = std::min(kRowsAtOnce, frame.height - first);
        const looks::Frame read = scopeRows(frame, first, rows);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* row = read.row(y);
            for (int x = 0; x < frame.width; ++x) {
                if (floats) {
                    float bgra[4];
                    std::memcpy(bgra, row + 16 * x, sizeof bgra);
                    visit(x, first + y, RgbSample{bgra[2], bgra[1], bgra[0]});
                } else {
                    std::uint16_t bgra[4];
                    std::memcpy(bgra, row + 8 * x, sizeof bgra);
                    constexpr float kMaxCode = 65535.0f;
                    visit(x, first + y, RgbSample{bgra[2] / kMaxCode, bgra[1] / kMaxCode, bgra[0] / kMaxCode});
                }
            }
        }
    }
}

}  // namespace scopes
