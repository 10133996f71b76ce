// ovhost scopes: the waveform, parade, vectorscope and histogram of a picture before and after
// the look, in one PNG.
#pragma once

#include <string>

#include "ovhost/command_line.h"

namespace ovhost {

int runScopes(const Invocation& invocation, const std::string& modulePath);

}  // namespace ovhost
