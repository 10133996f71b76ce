// The look in force as a 3D LUT file's contents: its grid computed by the effect, the look's
// lines as the file's notes, so that the file says which look it bakes.
#pragma once

#include <string>

#include "looks/effect_controls.h"
#include "looks/lut_grid.h"
#include "looks/lut_writer.h"

namespace looks {

inline constexpr const char* kLookLutTitle = "Three-Way Color Corrector look";

Lut3d lookLut(EffectControls& controls, const RenderThroughEffect& render, int size);

}  // namespace looks
