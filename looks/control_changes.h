// A user's changes of single controls, carried out as a host does them: a value typed into a
// control with its unit, a colour picked; each supervised parameter's change is followed by
// the change report. A control that a running preview disables refuses every change.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "looks/effect_controls.h"

namespace looks {

// Throws a usage error "OPTION: 'NAME' is disabled while a preview is on".
void refuseIfDisabled(EffectControls& controls, int index, const std::string& option);

// Sends the change report for parameter `index` if it is supervised.
void notifyChange(EffectControls& controls, int index);

// Sets parameter `index` from text as its control would take it, then sends the change report
// if the parameter is supervised. Throws a usage error, with `option` first, for a value that
// is not a number or lies outside the control's valid range, or a control that a preview has
// disabled. Returns the warning for a percentage that looks typed as a fraction
// (looks/fraction_warning.h), which the value is set to all the same.
std::optional<std::string> setParamFromText(EffectControls& controls, int index, const std::string& text,
                                            const std::string& option);

// Sets the balance colour `index` to 8-bit R, G, B and reports the change, as a pick does.
void setBalanceColour(EffectControls& controls, int index, const std::array<int, 3>& rgb);

// The value of a parameter as its control shows it ("0", "100.00", "off", "128,128,128").
std::string paramValueText(const ovfx::ParamRecord& record);

}  // namespace looks
