// The effect measured through `main`, as the guide's pictures need it: rows of pixels in the
// working float format ("VUya"), so that no 8-bit rounding hides what the correction did, and
// the controls set by name as a user sets them.
#pragma once

#include <string>
#include <vector>

#include "ovhost/engine/module_session.h"
#include "looks/frame.h"
#include "ovhost/shared_names.h"

namespace ovhost {

struct WorkingPixel {
    float v = 0.0f, u = 0.0f, y = 0.0f;
};

// One row of opaque "VUya" pixels.
Frame workingRow(const std::vector<WorkingPixel>& pixels);
std::vector<WorkingPixel> readWorkingRow(const Frame& frame);

// `input` rendered with the current settings into a frame of its own format.
Frame renderCopy(ModuleSession& session, Frame& input);
// The row rendered with the current settings, read back.
std::vector<WorkingPixel> renderWorking(ModuleSession& session, const std::vector<WorkingPixel>& pixels);

// A control set from text as `--set "NAME=VALUE"` sets it.
void setControl(ModuleSession& session, const std::string& name, const std::string& value);
// The three reset buttons pressed: every range back to its defaults.
void resetRanges(ModuleSession& session);

}  // namespace ovhost
