// The units in which the controls take their values, and the unit a value may be written with:
// "150%", "45deg", "45°", "0.00 deg" as `ovhost params` prints it.
#pragma once

#include <cstdint>
#include <string>

namespace looks {

enum class ValueUnit { None, Percent, Degrees };

// Degrees for angles, percent for sliders (every slider of the effect is a percentage); None
// for the other types.
ValueUnit unitOfParamType(std::int32_t type);
// "percent", "degrees"; "" for None.
const char* unitName(ValueUnit unit);

struct ValueText {
    std::string number;  // the text without its unit, trimmed
    ValueUnit unit = ValueUnit::None;  // the unit written after it, if any
};

// One unit at the end of `text`, with or without a space before it: "%", "deg" in any case, or
// "°" in UTF-8.
ValueText splitUnit(const std::string& text);

}  // namespace looks
