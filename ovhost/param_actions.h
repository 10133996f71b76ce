// The command line's changes of the effect's controls, carried out as a user does them in a
// host: a value typed into a control, a colour picked, a button pressed, a preview switched.
// Each supervised parameter's change is followed by ParamChanged.
#pragma once

#include <string>
#include <vector>

#include "ovhost/command_line.h"
#include "looks/control_changes.h"
#include "ovhost/engine/module_session.h"
#include "looks/frame.h"
#include "ovhost/shared_names.h"

namespace ovhost {

// `firstFrame` is the unprocessed first input frame, for --pick …@X,Y,W,H; null if there is none.
// Throws a usage error for an unknown name, a value that is not a number or lies outside the
// control's valid range, or a control that a preview has disabled. A pick adds to `reports`,
// when given, the angle and magnitude that the module chose; a percentage that looks typed as
// a fraction, typed or in a look file, adds its warning.
void applyParamAction(ModuleSession& session, const ParamAction& action, const Frame* firstFrame,
                      std::vector<std::string>* reports = nullptr);

}  // namespace ovhost
