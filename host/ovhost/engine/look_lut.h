// The look in force as a 3D LUT file's contents: its grid computed by the effect, the look's
// lines as the file's notes, so that the file says which look it bakes.
#pragma once

#include <string>

#include "host/ovhost/controls/effect_controls.h"
#include "host/ovhost/engine/lut_grid.h"
#include "host/ovhost/media/lut_writer.h"

namespace ovhost {

inline constexpr const char* kLookLutTitle = "Three-Way Color Corrector look";

Lut3d lookLut(EffectControls& controls, const RenderThroughEffect& render, int size);

}  // namespace ovhost
