// ovhost lut: the look baked into a 3D LUT, every grid point computed by the module.
#pragma once

#include <string>

#include "ovhost/command_line.h"

namespace ovhost {

int runLut(const Invocation& invocation, const std::string& modulePath);

}  // namespace ovhost
