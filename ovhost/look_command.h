// ovhost look: the look that the changes give, in the three forms that carry it elsewhere.
#pragma once

#include <string>

#include "ovhost/command_line.h"

namespace ovhost {

// Prints the .look text, the frei0r filter for ffmpeg and the filter with its properties for
// melt on standard output; a pick's angle and magnitude, and any value that the frei0r filter
// cannot take exactly, on standard error.
int runLook(const RenderOptions& options, const std::string& modulePath);

// Refuses a --pick ...@X,Y,W,H for `command`, which has no input frame to pick from.
void refuseAreaPicks(const RenderOptions& options, const std::string& command);

}  // namespace ovhost
