// One frei0r instance of the effect: the controls' values for frames of one size. It plays
// the part of the module's host: it keeps the values, reacts to their changes as the
// module's change handler does, and renders each frame through the module's render path.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "frei0r/effect_values.h"
#include "frei0r/frei0r_controls.h"
#include "protocol/histogram_block.h"

namespace ovfx::frei0r {

class ThreeWayInstance {
public:
    // false for a frame too large to describe to the renderer
    static bool acceptsSize(unsigned int width, unsigned int height);
    ThreeWayInstance(unsigned int width, unsigned int height);

    // `value` points at the frei0r value of the parameter's type (f0r_param_bool, f0r_param_double
    // or f0r_param_color_t). An unknown index or a null pointer is ignored.
    void setValue(int index, const void* value);
    void getValue(int index, void* value) const;

    // `input` and `output` may be the same frame.
    void update(const std::uint32_t* input, std::uint32_t* output);

private:
    // A control's value in the effect's units: a number (angle steps, percent, 0 or 1) or a colour.
    struct ControlValue {
        double number;
        BalanceColor color;
    };

    static std::optional<ControlValue> fromHost(const Frei0rControl& control, const void* value);
    static bool sameValue(const ControlValue& a, const ControlValue& b);
    RangeValues& rangeValues(ControlRange range);
    const RangeValues& rangeValues(ControlRange range) const;
    ControlValue currentValue(const Frei0rControl& control) const;
    void store(const Frei0rControl& control, const ControlValue& value);
    void pickBalance(ControlRange range);

    std::int32_t width_;
    std::int32_t height_;
    EffectValues values_;
    // What the host gave last for each parameter: only a different value is a change.
    std::array<ControlValue, kFrei0rControlCount> given_;
    // The counts have no reader in frei0r, but the render path always counts them.
    ovfx::HistogramBlock histogram_;
};

}  // namespace ovfx::frei0r
