// A 5 x 7 pixel font for printable ASCII, drawn on a 6 x 8 cell.
#pragma once

#include <cstdint>

namespace ovhost {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphCellWidth = 6;
inline constexpr int kGlyphCellHeight = 8;

// Seven rows, top first; bit 4 is the leftmost pixel. Characters outside 32..126 draw as '?'.
const std::uint8_t* glyphRows(char c);

}  // namespace ovhost
