// The mean colour of an area of a frame, as a colour picker sees it: 8-bit R, G, B.
#pragma once

#include <array>

#include "looks/frame.h"

namespace looks {

// The area must lie inside the frame (the caller checks); frames in luma and chroma are
// converted to RGB by the pixel conversion service first.
std::array<int, 3> meanAreaColour(const Frame& frame, int x, int y, int w, int h);

}  // namespace looks
