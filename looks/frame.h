// A frame in host memory, in one of the module's registered pixel formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/pixel_formats.h"

namespace looks {

// Larger frames are refused before any pixel memory is taken: two frames of 16-byte float
// pixels at this size still fit in a 32-bit address space.
inline constexpr int kMaxFrameDimension = 8192;

// 4, 8 or 16 bytes per pixel; 0 for a code that is not one of the nine registered formats.
int bytesPerPixel(ovfx::pixels::PixelFormat format);
// The format's four letters ("bgra"); "0x…" for an unknown code.
std::string formatName(ovfx::pixels::PixelFormat format);
// Accepts the four letters exactly as registered (the case carries the depth).
bool parseFormatName(const std::string& text, ovfx::pixels::PixelFormat& format);
bool isLumaChromaFormat(ovfx::pixels::PixelFormat format);

// Rows are packed: rowBytes is width x bytesPerPixel.
struct Frame {
    int width = 0;
    int height = 0;
    ovfx::pixels::PixelFormat format = ovfx::pixels::kFormat_bgra;
    std::vector<std::uint8_t> bytes;

    Frame() = default;
    Frame(int w, int h, ovfx::pixels::PixelFormat f);

    int rowBytes() const { return width * bytesPerPixel(format); }
    std::uint8_t* row(int y) { return bytes.data() + static_cast<std::size_t>(y) * rowBytes(); }
    const std::uint8_t* row(int y) const { return bytes.data() + static_cast<std::size_t>(y) * rowBytes(); }
};

// Throws an input error naming `what` when a dimension is 0 or above kMaxFrameDimension.
void checkFrameDimensions(long long width, long long height, const std::string& what);

// The same picture in another format, through the pixel conversion service (via the working
// format, row by row).
Frame convertFrame(const Frame& source, ovfx::pixels::PixelFormat format);

}  // namespace looks
