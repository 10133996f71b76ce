// One frame of any input that ovhost reads, by its number: a clip, a series or a stream of
// pictures has as many as it holds; a single picture is the picture, whatever the number, so
// that one frame number can name a frame of a clip and a still beside it.
#pragma once

#include <string>

#include "looks/frame.h"

namespace ovhost {

// Frame `number` (from 1) of `path`, in the input's own format. Throws an input error for an
// input that cannot be read, and for a frame past the end of one that holds several.
looks::Frame readInputFrame(const std::string& path, long long number);

}  // namespace ovhost
