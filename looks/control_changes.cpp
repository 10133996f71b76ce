/*
 * Carries out a change to one control: it refuses a disabled control, parses and checks the text
 * by the parameter's type, writes the value into the host's record and then reports the change.
 * Errors leave through fail(), which throws, so a refused value never reaches the record. The
 * report carries only the parameter's index, which is why the record has to be written first.
 * Colours take a path of their own through setBalanceColour(), which also serves callers that
 * already hold R, G, B numbers.
 */
#include "looks/control_changes.h"

#include <cmath>
#include <cstdio>

#include "looks/angle_range.h"
#include "looks/colour_text.h"
#include "looks/fraction_warning.h"
#include "looks/looks_error.h"
#include "looks/number_text.h"
#include "looks/quoted_text.h"
#include "looks/text_matching.h"
#include "looks/value_units.h"
#include "protocol/angle_format.h"

namespace looks {

namespace {

std::string numberText(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    return text;
}

// The number of a value for a control of `type`, which may carry the control's own unit.
double numberFromText(std::int32_t type, const std::string& text, const std::string& name, const std::string& option) {
    const ValueUnit unit = unitOfParamType(type);
    const ValueText value = splitUnit(text);
    // A value without a unit is taken in the control's own. A foreign unit is refused before the
    // number is parsed, so a percentage typed for an angle is reported as a wrong unit.
    if (value.unit != ValueUnit::None && value.unit != unit) {
        fail(ErrorKind::BadChange, option + ": " + name + " takes " + unitName(unit) + ", not " + unitName(value.unit) + ": '" +
                             quotedText(text) + "'");
    }
    double number = 0.0;
    if (!parseNumber(value.number, number)) {
        fail(ErrorKind::BadChange, option + ": '" + quotedText(text) + "' is not a number" + (unit == ValueUnit::Degrees ? " of degrees" : ""));
    }
    return number;
}

}  // namespace

void refuseIfDisabled(EffectControls& controls, int index, const std::string& option) {
    // The flag is read from the host's record on each call and nothing is cached, so the answer
    // follows the record's present state.
    if (controls.param(index).uiFlags & ovfx::kParamUiFlagDisabled) {
        fail(ErrorKind::BadChange, option + ": '" + controls.catalogue().uniqueName(index) +
                             "' is disabled while a preview is on");
    }
}

void notifyChange(EffectControls& controls, int index) {
    // Call this after the new value is in the record. For an unsupervised parameter the written
    // record is the whole change.
    if (controls.param(index).flags & ovfx::kParamFlagSupervise) controls.paramChanged(index);
}

// Each channel must already be 0 to 255, because the casts keep only the low 8 bits: 300 would be
// stored as 44. This function does not check for a disabled control; setParamFromText() does so
// before calling it.
void setBalanceColour(EffectControls& controls, int index, const std::array<int, 3>& rgb) {
    ovfx::ColorValue& colour = controls.param(index).u.color.value;
    colour.red = static_cast<std::uint8_t>(rgb[0]);
    colour.green = static_cast<std::uint8_t>(rgb[1]);
    colour.blue = static_cast<std::uint8_t>(rgb[2]);
    notifyChange(controls, index);
}

std::string paramValueText(const ovfx::ParamRecord& record) {
    switch (record.type) {
        case ovfx::Angle: return numberText(ovfx::degreesOfAngle(record.u.angle.value), 2) + " deg";
        // The number of decimals comes from the slider's own record: with precision 2, a value of
        // 100 reads "100.00". Angles use two decimals whatever the record.
        case ovfx::FloatSlider: return numberText(record.u.slider.value, record.u.slider.precision);
        case ovfx::CheckBox: return record.u.checkBox.value ? "on" : "off";
        case ovfx::Color: {
            const ovfx::ColorValue& c = record.u.color.value;
            return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
        }
        default: return "";
    }
}

std::optional<std::string> setParamFromText(EffectControls& controls, int index, const std::string& text,
                                            const std::string& option) {
    // Checked before the text is looked at, so a disabled control is reported as such even when
    // the value is wrong too.
    refuseIfDisabled(controls, index, option);
    std::optional<std::string> warning;
    ovfx::ParamRecord& record = controls.param(index);
    const std::string name = controls.catalogue().uniqueName(index);
    switch (record.type) {
        case ovfx::Angle: {
            const double number = numberFromText(record.type, text, name, option);
            // The range is tested on the rounded, stored form. 40000 degrees gives no value and
            // ends in the error below, with the old angle still in the record.
            const std::optional<std::int32_t> stored = storedAngle(number);
            if (!stored) {
                const std::string limit = std::to_string(kAngleLimitDegrees);
                fail(ErrorKind::BadChange, option + ": " + name + " takes angles from -" + limit + " to " + limit + " degrees");
            }
            record.u.angle.value = *stored;
            break;
        }
        case ovfx::FloatSlider: {
            const ovfx::FloatSliderValue& slider = record.u.slider;
            const double number = numberFromText(record.type, text, name, option);
            // Both ends of the range are accepted, and the test precedes the write, so a number
            // outside leaves the slider as it was.
            if (number < static_cast<double>(slider.validMin) || number > static_cast<double>(slider.validMax)) {
                fail(ErrorKind::BadChange, option + ": " + name + " must lie in its valid range " +
                                     numberText(slider.validMin, 0) + " to " + numberText(slider.validMax, 0));
            }
            record.u.slider.value = number;
            // The value is already set here: the warning is advice for the caller to show, not a
            // refusal. The text is split again because numberFromText() returns the number without
            // its unit.
            warning = fractionWarning(option, number, splitUnit(text).unit == ValueUnit::Percent);
            break;
        }
        case ovfx::CheckBox: {
            const std::string t = lowerCase(text);
            if (t == "on" || t == "1" || t == "true" || t == "yes") {
                record.u.checkBox.value = 1;
            } else if (t == "off" || t == "0" || t == "false" || t == "no") {
                record.u.checkBox.value = 0;
            } else {
                fail(ErrorKind::BadChange, option + ": " + name + " is a check box: on or off, not '" + quotedText(text) + "'");
            }
            break;
        }
        case ovfx::Color: {
            std::array<int, 3> rgb{};
            if (!parseColourText(text, rgb)) fail(ErrorKind::BadChange, option + ": " + name + " takes " + kColourSpellings);
            setBalanceColour(controls, index, rgb);
            // setBalanceColour() has already sent the change report; a break here would reach
            // notifyChange() below and send it twice.
            return std::nullopt;
        }
        case ovfx::Button:
            // No break is needed, since fail() throws; buttons and types without a value never get
            // to the report.
            fail(ErrorKind::BadChange, option + ": '" + name + "' is a button: press it with --reset");
        default:
            fail(ErrorKind::BadChange, option + ": '" + name + "' has no value to set");
    }
    notifyChange(controls, index);
    return warning;
}

}  // namespace looks
