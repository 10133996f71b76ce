/*
 * Draws rectangles, text and scaled pictures into a frame of four bytes per pixel. Every operation
 * ends in setPixel, which drops what lies outside and writes the rest opaque, so shapes may cross
 * the edges without checks by the caller.
 */
#include "pictures/canvas.h"

#include "pictures/bitmap_font.h"

namespace pictures {

Canvas::Canvas(int width, int height, Rgb8 background) : frame_(width, height, ovfx::pixels::kFormat_bgra) {
    fillRect(0, 0, width, height, background);
}

void Canvas::setPixel(int x, int y, Rgb8 colour) {
    if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return;
    std::uint8_t* p = frame_.row(y) + 4 * x;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
    p[3] = 0xFF;
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb8 colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) setPixel(i, j, colour);
    }
}

// The far edges lie at x + w - 1 and y + h - 1, which keeps the outline inside w x h: 10 wide at x
// = 5 fills columns 5 and 14.
void Canvas::strokeRect(int x, int y, int w, int h, Rgb8 colour) {
    fillRect(x, y, w, 1, colour);
    fillRect(x, y + h - 1, w, 1, colour);
    fillRect(x, y, 1, h, colour);
    fillRect(x + w - 1, y, 1, h, colour);
}

// The width includes the blank column after the last glyph, as in textWidth: three characters at
// scale 2 give 36.
int Canvas::drawText(int x, int y, const std::string& text, int scale, Rgb8 colour) {
    int penX = x;
    for (char c : text) {
        const std::uint8_t* rows = glyphRows(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                // Column 0 tests bit 4 and column 4 tests bit 0.
                if (rows[row] & (0x10 >> column)) fillRect(penX + column * scale, y + row * scale, scale, scale, colour);
            }
        }
        penX += kGlyphCellWidth * scale;
    }
    return penX - x;
}

void Canvas::drawFrame(const looks::Frame& picture, int x, int y, int w, int h) {
    if (picture.format != ovfx::pixels::kFormat_bgra || picture.width <= 0 || picture.height <= 0) return;
    for (int j = 0; j < h; ++j) {
        // The product is 64-bit so that large sizes cannot overflow it. As j stays below h, sy
        // stays below the picture's height; two source rows drawn 5 high are taken as 0, 0, 0, 1,
        // 1.
        const int sy = static_cast<int>(static_cast<long long>(j) * picture.height / h);
        const std::uint8_t* sourceRow = picture.row(sy);
        for (int i = 0; i < w; ++i) {
            const int sx = static_cast<int>(static_cast<long long>(i) * picture.width / w);
            const std::uint8_t* p = sourceRow + 4 * sx;
            setPixel(x + i, y + j, Rgb8{p[2], p[1], p[0]});
        }
    }
}

int textWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * kGlyphCellWidth * scale;
}

}  // namespace pictures
