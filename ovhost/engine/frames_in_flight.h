// How many frames of a run are in flight at once, and how many effect instances render them:
// enough to keep every job busy while the oldest frame waits to be written, within a bound on
// their pixel memory that a 32-bit address space holds well.
#pragma once

#include <cstddef>

#include "looks/frame.h"
#include "ovhost/engine/frame_render.h"
#include "ovhost/shared_names.h"

namespace ovhost {

struct FramesInFlight {
    std::size_t frames = 1;     // submitted and not yet written
    std::size_t instances = 1;  // effect instances, each on a worker of its own unless workerForOne is false
    bool workerForOne = false;  // a single instance renders on a worker of its own
};

// `jobs` as asked for (at least 1); `expectedFrames` as FrameReader::expectedFrames() says;
// `first` the clip's first frame as read and unpacked; `positionalInput` when frames are read
// as where their planes lie, holding no memory until they are rendered.
FramesInFlight framesInFlight(int jobs, long long expectedFrames, const Frame& first, const FrameRecipe& recipe,
                              bool positionalInput);

}  // namespace ovhost
