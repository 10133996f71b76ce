/*
 * Converts between a host's 0..1 values and the effect's angles, percents, flags and colour bytes;
 * the conversions from a unit check neither range nor NaN, so unitValue has to come first.
 */
#include "frei0r/unit_mapping.h"

#include <algorithm>
#include <cmath>

#include "protocol/angle_format.h"

namespace ovfx::frei0r {

namespace {

constexpr double kDegreesPerTurn = 360.0;

}  // namespace

std::optional<double> unitValue(double hostValue) {
    // NaN compares false with both bounds, so clamp would return it unchanged.
    if (std::isnan(hostValue)) return std::nullopt;
    return std::clamp(hostValue, 0.0, 1.0);
}

std::int32_t angleFromUnit(double unit) {
    const double degrees = unit * kDegreesPerTurn;
    return static_cast<std::int32_t>(roundedAngleSteps(degrees));
}

double unitFromAngle(std::int32_t degreesTimes65536) {
    const double turns = degreesOfAngle(degreesTimes65536) / kDegreesPerTurn;
    // A full turn stays 1.0, where folding would make it 0; 450 degrees is 1.25 turns and gives
    // 0.25.
    if (turns >= 0.0 && turns <= 1.0) return turns;
    return turns - std::floor(turns);
}

double percentFromUnit(double unit, const SliderDefinition& slider) {
    const double low = slider.validMin;
    const double high = slider.validMax;
    return low + unit * (high - low);
}

double unitFromPercent(double percent, const SliderDefinition& slider) {
    const double low = slider.validMin;
    const double high = slider.validMax;
    return std::clamp((percent - low) / (high - low), 0.0, 1.0);
}

std::int32_t checkBoxFromUnit(double unit) { return unit >= 0.5 ? 1 : 0; }

// 0.5 gives 127.5, which lround takes to 128.
std::uint8_t channelFromUnit(double unit) { return static_cast<std::uint8_t>(std::lround(unit * 255.0)); }

float unitFromChannel(std::uint8_t channel) { return static_cast<float>(channel / 255.0); }

}  // namespace ovfx::frei0r
