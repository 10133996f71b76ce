// Looks in an effect instance's controls: a look file's text loaded as a whole, and the look
// in force read back from the host's records.
#pragma once

#include <string>

#include "looks/effect_controls.h"
#include "looks/look_file.h"

namespace looks {

RecordOf recordsOf(EffectControls& controls);

// Every line of `text` is checked, and every control it would change must be enabled, before
// any value is touched: a bad look changes nothing. Then every angle and slider returns to
// its default and the lines apply in their order (a colour line as a pick, followed by the
// change report as a user's pick is). Errors name `fileName` and its line, or `option` for a
// disabled control. Returns the lines' warnings (LookValue::warning), in their order.
std::vector<std::string> applyLookText(EffectControls& controls, const std::string& text, const std::string& fileName,
                                       const std::string& option);

// Refuses, for `command`, an instance with a preview on: a preview is a view, not a look.
void refusePreviews(EffectControls& controls, const std::string& command);

// The values in force, as a .look file.
std::string lookFileTextOf(EffectControls& controls);

}  // namespace looks
