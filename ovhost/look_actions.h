// Looks in an effect instance: a look file loaded as a whole, the look in force read back
// from the host's records, and the angle and magnitude that a pick chose.
#pragma once

#include <string>
#include <vector>

#include "ovhost/command_line.h"
#include "looks/look_controls.h"
#include "ovhost/shared_names.h"
#include "ovhost/engine/module_session.h"

namespace ovhost {

// `look` is a --look change with the file's text, loaded as applyLookText() does; returns its
// warnings.
std::vector<std::string> applyLook(ModuleSession& session, const ParamAction& look);

// "--pick grey=204,128,77: Midtones Balance Angle = 425.5 deg, Midtones Balance Magnitude = ...":
// what the module made of the pick just applied.
std::string pickReport(ModuleSession& session, const ParamAction& pick);

// Writes `text` to `path` ("-": standard output), complete or not at all.
void writeTextFile(const std::string& text, const std::string& path);

}  // namespace ovhost
