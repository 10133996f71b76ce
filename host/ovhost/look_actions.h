// Looks in an effect instance: a look file loaded as a whole, the look in force read back
// from the host's records, and the angle and magnitude that a pick chose.
#pragma once

#include <string>
#include <vector>

#include "host/ovhost/command_line.h"
#include "host/ovhost/controls/look_file.h"
#include "host/ovhost/engine/module_session.h"

namespace ovhost {

RecordOf recordsOf(ModuleSession& session);

// `look` is a --look change with the file's text. Every line is checked, and every control it
// would change must be enabled, before any value is touched: a bad file changes nothing. Then
// every angle and slider returns to its default and the lines apply in their order (a colour
// line as a pick, followed by ParamChanged as a user's pick is).
void applyLook(ModuleSession& session, const ParamAction& look);

// The values in force, as a .look file.
std::string lookFileTextOf(ModuleSession& session);

// "--pick grey=204,128,77: Midtones Balance Angle = 425.5 deg, Midtones Balance Magnitude = ...":
// what the module made of the pick just applied.
std::string pickReport(ModuleSession& session, const ParamAction& pick);

// Refuses, for `command`, an instance with a preview on: a preview is a view, not a look.
void refusePreviews(ModuleSession& session, const std::string& command);

// Writes `text` to `path` ("-": standard output), complete or not at all.
void writeTextFile(const std::string& text, const std::string& path);

}  // namespace ovhost
