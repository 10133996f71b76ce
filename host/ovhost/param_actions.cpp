/*
 * Turns textual or numeric change requests into parameter values of a module session. Each action
 * is resolved to a parameter index through the catalogue, refused if that parameter is disabled,
 * and stored in the record. The module is then told of the change if it supervises the parameter,
 * so it can react before the next action is applied; the order of actions can therefore matter.
 * Looks are handed on to applyLook, and bad requests end in a usage error.
 */
#include "host/ovhost/param_actions.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/ovhost/controls/area_colour.h"
#include "host/ovhost/controls/colour_text.h"
#include "host/ovhost/controls/number_text.h"
#include "host/ovhost/controls/text_matching.h"
#include "host/ovhost/controls/value_units.h"
#include "host/ovhost/look_actions.h"
#include "host/ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// Angles are degrees in 16.16 fixed point, so a signed 32-bit value holds less than 32768 degrees.
constexpr double kAngleLimit = 32768.0;

// The value is rounded to the given number of decimals: 1.5 with precision 2 gives "1.50". Text
// beyond 63 characters is cut off.
std::string numberText(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    return text;
}

// Called before a record is written, so a refused change leaves the parameter as it was.
void refuseIfDisabled(ModuleSession& session, int index, const std::string& option) {
    if (session.param(index).uiFlags & ovfx::kParamUiFlagDisabled) {
        fail(kExitUsage, option + ": '" + session.catalogue().uniqueName(index) +
                             "' is disabled while a preview is on");
    }
}

// Parameters without the supervise flag cause no call; the module sees their new value in the
// records at its next command.
void notify(ModuleSession& session, int index) {
    if (session.param(index).flags & ovfx::kParamFlagSupervise) session.paramChanged(index);
}

// The components must already lie in 0 to 255, since the casts keep only the low 8 bits. This also
// notifies the module, so callers must not do so again.
void setColour(ModuleSession& session, int index, int r, int g, int b) {
    ovfx::ColorValue& colour = session.param(index).u.color.value;
    colour.red = static_cast<std::uint8_t>(r);
    colour.green = static_cast<std::uint8_t>(g);
    colour.blue = static_cast<std::uint8_t>(b);
    notify(session, index);
}

// The number of a value for a control of `type`, which may carry the control's own unit.
double numberFromText(std::int32_t type, const std::string& text, const std::string& name, const std::string& option) {
    const ValueUnit unit = unitOfParamType(type);
    const ValueText value = splitUnit(text);
    // A number without a unit is accepted for every control; a unit that is written must be the
    // control's own.
    if (value.unit != ValueUnit::None && value.unit != unit) {
        fail(kExitUsage, option + ": " + name + " takes " + unitName(unit) + ", not " + unitName(value.unit) + ": '" +
                             text + "'");
    }
    double number = 0.0;
    if (!parseNumber(value.number, number)) {
        fail(kExitUsage, option + ": '" + text + "' is not a number" + (unit == ValueUnit::Degrees ? " of degrees" : ""));
    }
    return number;
}

int balanceColourIndex(ModuleSession& session, const std::string& which) {
    // Anything other than "grey" or "white" selects the black balance.
    const char* name = which == "grey" ? "Set Grey Balance" : which == "white" ? "Set White Balance" : "Set Black Balance";
    return session.catalogue().resolve(name);
}

}  // namespace

std::string paramValueText(const ovfx::ParamRecord& record) {
    switch (record.type) {
        // The stored angle is 16.16 fixed point: 98304 / 65536 is 1.5, shown as "1.50 deg".
        case ovfx::Angle: return numberText(record.u.angle.value / 65536.0, 2) + " deg";
        case ovfx::FloatSlider: return numberText(record.u.slider.value, record.u.slider.precision);
        case ovfx::CheckBox: return record.u.checkBox.value ? "on" : "off";
        case ovfx::Color: {
            const ovfx::ColorValue& c = record.u.color.value;
            return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
        }
        // Types without a value to show, such as buttons, give an empty text.
        default: return "";
    }
}

// Parses the text according to the type of the parameter, stores the value and notifies the module
// once. The cases rely on fail() not returning: nothing is stored after a refusal, and the last
// two cases need no break.
void setParamFromText(ModuleSession& session, int index, const std::string& text, const std::string& option) {
    refuseIfDisabled(session, index, option);
    ovfx::ParamRecord& record = session.param(index);
    const std::string name = session.catalogue().uniqueName(index);
    switch (record.type) {
        case ovfx::Angle: {
            const double number = numberFromText(record.type, text, name, option);
            // Written as a negated range test so that a NaN, for which both comparisons are false,
            // is refused too.
            if (!(number > -kAngleLimit && number < kAngleLimit)) {
                fail(kExitUsage, option + ": " + name + " takes angles from -32767 to 32767 degrees");
            }
            // Converts degrees to 16.16 fixed point, rounding to the nearest step: 1.5 becomes
            // 98304.
            record.u.angle.value = static_cast<std::int32_t>(std::lround(number * 65536.0));
            break;
        }
        case ovfx::FloatSlider: {
            const ovfx::FloatSliderValue& slider = record.u.slider;
            const double number = numberFromText(record.type, text, name, option);
            // Both ends of the valid range are allowed. The test uses the full number, while the
            // message shows the limits without decimals.
            if (number < static_cast<double>(slider.validMin) || number > static_cast<double>(slider.validMax)) {
                fail(kExitUsage, option + ": " + name + " must lie in its valid range " +
                                     numberText(slider.validMin, 0) + " to " + numberText(slider.validMax, 0));
            }
            record.u.slider.value = number;
            break;
        }
        case ovfx::CheckBox: {
            const std::string t = lowerCase(text);
            if (t == "on" || t == "1" || t == "true" || t == "yes") {
                record.u.checkBox.value = 1;
            } else if (t == "off" || t == "0" || t == "false" || t == "no") {
                record.u.checkBox.value = 0;
            } else {
                fail(kExitUsage, option + ": " + name + " is a check box: on or off, not '" + text + "'");
            }
            break;
        }
        case ovfx::Color: {
            std::array<int, 3> rgb{};
            if (!parseColourText(text, rgb)) fail(kExitUsage, option + ": " + name + " takes " + kColourSpellings);
            setColour(session, index, rgb[0], rgb[1], rgb[2]);
            // setColour has already notified the module, so this case must not reach the notify
            // below.
            return;
        }
        case ovfx::Button:
            fail(kExitUsage, option + ": '" + name + "' is a button: press it with --reset");
        default:
            fail(kExitUsage, option + ": '" + name + "' has no value to set");
    }
    notify(session, index);
}

// Applies one action to one session. firstFrame is needed only for picking an area here, and may
// be null otherwise as far as the other cases shown here go; pickReports may be null when no
// reports are wanted.
void applyParamAction(ModuleSession& session, const ParamAction& action, const Frame* firstFrame,
                      std::vector<std::string>* pickReports) {
    const ParamCatalogue& catalogue = session.catalogue();
    switch (action.kind) {
        case ParamAction::Set:
            setParamFromText(session, catalogue.resolve(action.target), action.value, action.option);
            return;
        case ParamAction::PickColour: {
            const int index = balanceColourIndex(session, action.target);
            refuseIfDisabled(session, index, action.option);
            setColour(session, index, action.numbers[0], action.numbers[1], action.numbers[2]);
            // The report is made after the colour is stored and the module has been notified.
            if (pickReports) pickReports->push_back(pickReport(session, action));
            return;
        }
        case ParamAction::PickArea: {
            const int index = balanceColourIndex(session, action.target);
            refuseIfDisabled(session, index, action.option);
            const int x = action.numbers[0], y = action.numbers[1], w = action.numbers[2], h = action.numbers[3];
            // The area may touch the frame's edge: in a frame 100 wide, x 90 with w 10 passes, and
            // x 91 with w 10 is refused. A null frame is caught here, before it is dereferenced
            // below.
            if (!firstFrame || x + w > firstFrame->width || y + h > firstFrame->height) {
                const std::string size = firstFrame ? std::to_string(firstFrame->width) + "x" +
                                                          std::to_string(firstFrame->height)
                                                    : std::string("empty");
                fail(kExitUsage, action.option + ": the area does not lie inside the " + size + " input frame");
            }
            const std::array<int, 3> colour = meanAreaColour(*firstFrame, x, y, w, h);
            setColour(session, index, colour[0], colour[1], colour[2]);
            if (pickReports) pickReports->push_back(pickReport(session, action));
            return;
        }
        case ParamAction::Reset: {
            // Any target other than "midtones" or "highlights" resets the shadows.
            const std::string label = action.target == "midtones"     ? "Reset Midtones"
                                      : action.target == "highlights" ? "Reset Highlights"
                                                                      : "Reset Shadows";
            const int index = catalogue.resolve(label);
            refuseIfDisabled(session, index, action.option);
            // A button holds no value to store, so pressing it is just the change call, made
            // whether or not the supervise flag is set.
            session.paramChanged(index);
            return;
        }
        case ParamAction::Preview: {
            // Any target but "tonal" becomes the first part of a path: "shadows" gives
            // "shadows/Preview Impact Area".
            const std::string name = action.target == "tonal" ? "Preview Tonal Ranges"
                                                              : action.target + "/Preview Impact Area";
            // Going through the text route brings the disabled check and the notification with it.
            setParamFromText(session, catalogue.resolve(name), "on", action.option);
            return;
        }
        case ParamAction::Look: applyLook(session, action); return;
    }
}

}  // namespace ovhost
