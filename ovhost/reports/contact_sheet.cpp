/*
 * Composes a title and a grid of labelled cells into one frame. The sheet's size is worked out
 * first from the tile count and cell size, then the tiles fill it row by row. Each cell takes its
 * scaled picture, then its notes, then its label.
 */
#include "ovhost/reports/contact_sheet.h"

#include "pictures/bitmap_font.h"
#include "pictures/canvas.h"
#include "ovhost/shared_names.h"

namespace ovhost {

Frame composeContactSheet(const std::string& title, const std::vector<SheetTile>& tiles, int columns, int cellWidth,
                          int cellHeight) {
    constexpr int kMargin = 16, kTitleScale = 3, kLabelScale = 2;
    const int titleHeight = kGlyphCellHeight * kTitleScale + kMargin;
    const int labelHeight = kGlyphCellHeight * kLabelScale + 10;
    // Rounds up, so a part-filled row counts: 7 tiles in 3 columns need 3 rows. `columns` must be
    // above zero.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    const int width = kMargin + columns * (cellWidth + kMargin);
    const int height = kMargin + titleHeight + rows * (cellHeight + labelHeight + kMargin);
    const Rgb8 background{48, 48, 52}, ink{235, 235, 235}, frameLine{110, 110, 118};
    Canvas sheet(width, height, background);
    sheet.drawText(kMargin, kMargin, title, kTitleScale, ink);

    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const SheetTile& tile = tiles[i];
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x = kMargin + column * (cellWidth + kMargin);
        const int y = kMargin + titleHeight + row * (cellHeight + labelHeight + kMargin);
        int textY = y;
        if (tile.picture && tile.picture->width > 0 && tile.picture->height > 0) {
            int w = cellWidth;
            // Fits the width first and falls back to the height if too tall: in a 320x200 cell,
            // 1920x1080 becomes 320x180, while 1080x1920 would be 568 high and becomes 112x200.
            // The products are 64-bit to avoid overflow.
            int h = static_cast<int>(static_cast<long long>(tile.picture->height) * cellWidth / tile.picture->width);
            if (h > cellHeight) {
                h = cellHeight;
                w = static_cast<int>(static_cast<long long>(tile.picture->width) * cellHeight / tile.picture->height);
            }
            const int px = x + (cellWidth - w) / 2, py = y + (cellHeight - h) / 2;
            sheet.drawFrame(*tile.picture, px, py, w, h);
            // The outline lies one pixel outside the picture, so it hides none of it.
            sheet.strokeRect(px - 1, py - 1, w + 2, h + 2, frameLine);
            textY = py + h + 4;
        }
        // Notes under a picture share the little room left above the label, so they are drawn
        // smaller.
        const int noteScale = tile.picture ? 1 : kLabelScale;
        for (const std::string& line : tile.notes) {
            sheet.drawText(x, textY, line, noteScale, ink);
            textY += (kGlyphCellHeight + 2) * noteScale;
        }
        // Placed from the cell's bottom, not from textY, so labels line up along a row.
        sheet.drawText(x, y + cellHeight + 6, tile.label, kLabelScale, ink);
    }
    return sheet.frame();
}

}  // namespace ovhost
