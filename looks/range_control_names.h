// The names by which the front ends address a tonal range's controls, built from the tonal-range
// table as the effect names its parameters: "Midtones Balance Angle", and
// "Midtones/Preview Impact Area" for the box that every range group holds under one name.
#pragma once

#include <string>

#include "protocol/tonal_ranges.h"

namespace looks {

// `control` as the effect's parameter names end: "Balance Angle", "Saturation".
inline std::string rangeControlName(const ovfx::TonalRangeRow& range, const char* control) {
    return std::string(range.name) + " " + control;
}

// `range` as a range group is reached: "Midtones", or the word "midtones" alike.
inline std::string impactAreaControlName(const std::string& range) { return range + "/Preview Impact Area"; }

}  // namespace looks
