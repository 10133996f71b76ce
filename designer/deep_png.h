// The pixels of a 16-bit PNG from its inflated image data, as ovhost's reader gives them at
// 8 bits: grey expanded to RGB, a transparency key or alpha channel as alpha (else opaque),
// each sample rounded to the nearest 8-bit code. The browser's own decoder truncates 16-bit
// samples, so the page decodes these files here; 8-bit files the browser decodes exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace designer {

struct DeepPngLayout {
    int width = 0;
    int height = 0;
    int colourType = 0;       // 0 grey, 2 RGB, 4 grey and alpha, 6 RGBA: the 16-bit kinds
    bool interlaced = false;  // Adam7
    bool keyed = false;       // a transparency chunk gives `key`, the colour that is transparent
    std::uint16_t key[3] = {};  // grey in [0] alone, or R, G, B
};

// Fills `bgra` (width x height x 4 bytes); refuses data that is short or has an unknown filter.
void decodeDeepPng(const DeepPngLayout& layout, const std::uint8_t* data, std::size_t size, std::uint8_t* bgra);

}  // namespace designer
