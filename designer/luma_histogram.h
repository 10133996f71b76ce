// The luma histogram of a picture as the effect bins luma: each pixel converted to the
// working format by the pixel conversion service, Y x 255 rounded to nearest, ties to even,
// clamped to 0..255. The module counts its input this way; the page counts its output too.
#pragma once

#include <array>
#include <cstdint>

#include "looks/frame.h"
#include "protocol/histogram_block.h"

namespace designer {

using LumaCounts = std::array<std::uint32_t, ovfx::kHistogramBins>;

// Throws an ovhost module error for a frame the conversion service does not take.
LumaCounts lumaCounts(const looks::Frame& frame);

}  // namespace designer
