// The built-in test chart of `ovhost demo`: a smooth and a stepped grey ramp across the tonal
// ranges, a colour wheel, saturated patches, skin-tone patches and tinted greys.
#pragma once

#include "looks/frame.h"

namespace pictures {

inline constexpr int kTestChartWidth = 480;
inline constexpr int kTestChartHeight = 320;

// An 8-bit "bgra" frame, opaque.
looks::Frame drawTestChart();

}  // namespace pictures
