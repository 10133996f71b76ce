// The look that `ovhost demo` and the guide's before-and-after pictures show: cool (teal)
// shadows, warm (amber) highlights, richer midtones. A balance angle a pulls towards chroma
// (U, V) = (cos a, -sin a): 60 degrees is blue-green, 210 degrees red-yellow.
#pragma once

#include <string>
#include <vector>

#include "looks/effect_controls.h"

namespace looks {

struct LookSetting {
    const char* name;
    const char* value;
};

inline constexpr LookSetting kDemoLook[] = {
    {"Shadows Balance Angle", "60"},     {"Shadows Balance Magnitude", "50"},    {"Shadows Balance Gain", "40"},
    {"Highlights Balance Angle", "210"}, {"Highlights Balance Magnitude", "50"}, {"Highlights Balance Gain", "40"},
    {"Midtones Saturation", "140"},
};

// Sets every control of the look, as a user would; returns "NAME = VALUE" per setting.
std::vector<std::string> applyDemoLook(EffectControls& controls);

}  // namespace looks
