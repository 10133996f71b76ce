// The correction at the points of a 3D grid over RGB 0..1, computed by the module itself: each
// slab of the grid (one blue level) is a frame in the float RGB format "BGra" through the
// module's Render, so the table is the effect's own output at every grid point. The effect
// is a function of each pixel's own value, so a frame of grid points gives each point as a
// frame of that colour alone would.
#pragma once

#include <functional>
#include <vector>

#include "looks/frame.h"

namespace looks {

// The grid coordinate of point i of `size`: i / (size - 1) in single precision.
float lutGridValue(int i, int size);

// Renders `input` into `output` (same size, "BGra") through the effect with the settings in force.
using RenderThroughEffect = std::function<void(Frame& input, Frame& output)>;

// size^3 output colours, R, G, B each, red varying fastest, then green, then blue.
std::vector<float> bakeLutGrid(const RenderThroughEffect& render, int size);

}  // namespace looks
