// A 5 x 7 pixel font for printable ASCII with one row of descender (g, j, p, q, y), drawn on
// a 6 x 9 cell.
#pragma once

#include <cstdint>

namespace pictures {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 8;
inline constexpr int kGlyphCellWidth = 6;
inline constexpr int kGlyphCellHeight = 9;

// Eight rows, top first, the last below the baseline; bit 4 is the leftmost pixel. Characters outside 32..126 draw as '?'.
const std::uint8_t* glyphRows(char c);

}  // namespace pictures
