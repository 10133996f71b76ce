// One frame of any input that ovhost reads, by its number: a still is frame 1, a clip or a
// series has as many as it holds.
#pragma once

#include <string>

#include "looks/frame.h"

namespace ovhost {

// Frame `number` (from 1) of `path`, in the input's own format. Throws an input error for an
// input that cannot be read, and for a frame past its end.
looks::Frame readInputFrame(const std::string& path, long long number);

}  // namespace ovhost
