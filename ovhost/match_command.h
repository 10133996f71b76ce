// ovhost match: the look that brings a shot's tonal ranges to a reference's.
#pragma once

#include <string>

#include "ovhost/command_line.h"

namespace ovhost {

int runMatch(const Invocation& invocation, const std::string& modulePath);

}  // namespace ovhost
