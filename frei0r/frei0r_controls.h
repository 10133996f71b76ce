// The plug-in's frei0r parameters: the effect's user controls in the effect's order, under
// the effect's own texts. Groups and reset buttons have no frei0r counterpart.
#pragma once

#include <cstdint>

#include "params/control_values.h"
#include "params/param_index.h"
#include "params/string_table.h"

namespace ovfx::frei0r {

enum class ControlKind : std::uint8_t {
    PreviewBox,
    BalanceColor,
    HueAngle,
    BalanceMagnitude,
    BalanceGain,
    BalanceAngle,
    Saturation,
};

enum class ControlRange : std::uint8_t { None, Midtones, Highlights, Shadows };

struct Frei0rControl {
    ParamIndex control;  // the effect's parameter
    ControlKind kind;
    ValueKind valueKind;  // as in the effect's parameter table: a slider's range is sliderDefinition(valueKind)
    ControlRange range;   // None for the tonal-range preview
    int frei0rType;       // F0R_PARAM_BOOL, F0R_PARAM_DOUBLE or F0R_PARAM_COLOR
    const char* name;
    const char* explanation;
};

inline constexpr int kFrei0rControlCount = 22;

// null for an index outside 0..kFrei0rControlCount-1
const Frei0rControl* frei0rControl(int index);

}  // namespace ovfx::frei0r
