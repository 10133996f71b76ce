// The look that `ovhost demo` and the guide's before-and-after pictures show: cool (teal)
// shadows, warm (amber) highlights, richer midtones. A balance angle a pulls towards chroma
// (U, V) = (cos a, -sin a): 60 degrees is blue-green, 210 degrees red-yellow.
#pragma once

#include <string>
#include <vector>

#include "looks/effect_controls.h"
#include "protocol/tonal_ranges.h"

namespace looks {

struct LookSetting {
    ovfx::TonalRangeId range;
    const char* control;  // as the range's parameter names end
    const char* value;
};

inline constexpr LookSetting kDemoLook[] = {
    {ovfx::TonalRangeId::Shadows, "Balance Angle", "60"},
    {ovfx::TonalRangeId::Shadows, "Balance Magnitude", "50"},
    {ovfx::TonalRangeId::Shadows, "Balance Gain", "40"},
    {ovfx::TonalRangeId::Highlights, "Balance Angle", "210"},
    {ovfx::TonalRangeId::Highlights, "Balance Magnitude", "50"},
    {ovfx::TonalRangeId::Highlights, "Balance Gain", "40"},
    {ovfx::TonalRangeId::Midtones, "Saturation", "140"},
};

// Sets every control of the look, as a user would; returns "NAME = VALUE" per setting.
std::vector<std::string> applyDemoLook(EffectControls& controls);

}  // namespace looks
