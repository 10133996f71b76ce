// The valid ranges and defaults of the user's controls, without any host record, so that
// the module's parameter table and every other front end of the effect read the same values.
#pragma once

#include <cstdint>

#include "protocol/tonal_ranges.h"

namespace ovfx {

// A float slider: the valid range and the slider range coincide for every slider here.
struct SliderDefinition {
    double value;
    float validMin;
    float validMax;
    float sliderMin;
    float sliderMax;
    float defaultValue;
    std::int16_t precision;
};

// All three are percentages.
inline constexpr SliderDefinition kMagnitudeSlider{0.0, 0.0f, 100.0f, 0.0f, 100.0f, 0.0f, 2};
inline constexpr SliderDefinition kGainSlider{20.0, 1.0f, 100.0f, 1.0f, 100.0f, 20.0f, 2};
inline constexpr SliderDefinition kSaturationSlider{100.0, 0.0f, 200.0f, 0.0f, 200.0f, 100.0f, 2};

// What a parameter holds, and for a slider which of the three it is.
enum class ValueKind : std::uint8_t {
    None,  // group starts and ends
    Angle,
    CheckBox,
    Color,
    MagnitudeSlider,
    GainSlider,
    SaturationSlider,
    Button,
};

// The slider values of a slider kind.
constexpr const SliderDefinition& sliderDefinition(ValueKind kind) {
    switch (kind) {
        case ValueKind::GainSlider: return kGainSlider;
        case ValueKind::SaturationSlider: return kSaturationSlider;
        default: return kMagnitudeSlider;
    }
}

// A balance colour: opaque, so only the three channels.
using BalanceColor = RangeColour;

inline constexpr BalanceColor kGreyBalanceDefault = tonalRange(TonalRangeId::Midtones).defaultColour;
inline constexpr BalanceColor kWhiteBalanceDefault = tonalRange(TonalRangeId::Highlights).defaultColour;
inline constexpr BalanceColor kBlackBalanceDefault = tonalRange(TonalRangeId::Shadows).defaultColour;

}  // namespace ovfx
