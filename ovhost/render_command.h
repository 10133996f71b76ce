// `ovhost render IN OUT [options]`: one sequence, every frame of the input through the module.
#pragma once

#include <string>

#include "ovhost/command_line.h"

namespace ovhost {

// Returns the exit code; failures are thrown as OvhostError.
int runRender(const RenderOptions& options, const std::string& modulePath);

}  // namespace ovhost
