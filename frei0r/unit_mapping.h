// frei0r's values run from 0 to 1; the effect's controls have units and ranges of their own.
// Each mapping is fixed here so that a host's value always gives the same control value.
#pragma once

#include <cstdint>
#include <optional>

#include "params/control_values.h"

namespace ovfx::frei0r {

// A value from the host, limited to 0..1; NaN is no value at all.
std::optional<double> unitValue(double hostValue);

// 0..1 is one turn, 0 to 360 degrees, kept as the module's hosts keep angles: degrees x 65536,
// rounded to the nearest step.
std::int32_t angleFromUnit(double unit);
// A colour pick gives 360 to 720 degrees: an angle outside one turn is reported folded into it.
double unitFromAngle(std::int32_t degreesTimes65536);

// 0..1 spans the slider's valid range linearly: validMin + unit x (validMax - validMin).
double percentFromUnit(double unit, const SliderDefinition& slider);
// A colour pick may give a magnitude above the valid range: it is reported as 1.
double unitFromPercent(double percent, const SliderDefinition& slider);

// frei0r's rule for booleans: from 0.5 on, true.
std::int32_t checkBoxFromUnit(double unit);

// A colour channel from 0 to 1 becomes 0 to 255: c x 255 rounded to nearest, halves up.
std::uint8_t channelFromUnit(double unit);
float unitFromChannel(std::uint8_t channel);

}  // namespace ovfx::frei0r
