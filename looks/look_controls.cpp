/*
 * Moves looks between text and an effect instance's controls. Loading runs in strict order: parse
 * the text, check that the controls are enabled, reset angles and sliders, then apply the parsed
 * values. Whatever can be refused by parsing or by those checks is refused before the first write.
 * Each write is followed by a change report for its control.
 */
#include "looks/look_controls.h"

#include <vector>

#include "looks/control_changes.h"
#include "looks/looks_error.h"

namespace looks {

namespace {

void applyValue(EffectControls& controls, const LookValue& value) {
    ovfx::ParamRecord& record = controls.param(value.index);
    switch (value.type) {
        case ovfx::Angle: record.u.angle.value = value.angle; break;
        case ovfx::FloatSlider: record.u.slider.value = value.percent; break;
        case ovfx::Color:
            record.u.color.value.red = static_cast<std::uint8_t>(value.colour[0]);
            record.u.color.value.green = static_cast<std::uint8_t>(value.colour[1]);
            record.u.color.value.blue = static_cast<std::uint8_t>(value.colour[2]);
            break;
        // Other types hold no look value, so nothing is written and no change is reported.
        default: return;
    }
    notifyChange(controls, value.index);
}

}  // namespace

RecordOf recordsOf(EffectControls& controls) {
    // The function keeps a reference to `controls`, which must outlive it; each call reads the
    // record as it is at that moment.
    return [&controls](int index) -> const ovfx::ParamRecord& { return controls.param(index); };
}

std::vector<std::string> applyLookText(EffectControls& controls, const std::string& text, const std::string& fileName,
                                       const std::string& option) {
    const ParamCatalogue& catalogue = controls.catalogue();
    const std::vector<LookValue> values = parseLook(text, fileName, catalogue, recordsOf(controls));
    std::vector<int> defaulted;
    for (const ParamEntry& entry : catalogue.entries()) {
        // Colours are not in this list, so a colour that the look does not name keeps its value.
        if (isLookControl(controls.param(entry.index))) defaulted.push_back(entry.index);
    }
    for (int index : defaulted) refuseIfDisabled(controls, index, option);
    // Needed besides the loop above because the look may name colours, which are not among the
    // defaulted controls.
    for (const LookValue& value : values) refuseIfDisabled(controls, value.index, option);

    for (int index : defaulted) {
        ovfx::ParamRecord& record = controls.param(index);
        if (record.type == ovfx::Angle) {
            record.u.angle.value = record.u.angle.defaultValue;
        } else {
            record.u.slider.value = record.u.slider.defaultValue;
        }
        notifyChange(controls, index);
    }
    std::vector<std::string> warnings;
    // File order matters: a colour's change report may set its range's angle and magnitude, and a
    // later line for one of them then has the last word.
    for (const LookValue& value : values) {
        applyValue(controls, value);
        if (!value.warning.empty()) warnings.push_back(value.warning);
    }
    return warnings;
}

void refusePreviews(EffectControls& controls, const std::string& command) {
    for (const ParamEntry& entry : controls.catalogue().entries()) {
        const ovfx::ParamRecord& record = controls.param(entry.index);
        // Any check box that is on counts as a preview here.
        if (record.type == ovfx::CheckBox && record.u.checkBox.value != 0) {
            fail(ErrorKind::BadChange, command + ": '" + controls.catalogue().uniqueName(entry.index) +
                                 "' is on: a preview is a view of the ranges, not part of a look, and cannot be baked");
        }
    }
}

std::string lookFileTextOf(EffectControls& controls) { return lookFileText(controls.catalogue(), recordsOf(controls)); }

}  // namespace looks
