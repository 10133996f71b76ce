// One frame of a clip through one effect instance, with what the reports need of it taken
// at once: the module's histogram is per-sequence data that the instance's next render
// overwrites, so it is copied right after this render, by the thread that did it.
#pragma once

#include <cstdint>
#include <string>

#include "host/ovhost/frame.h"
#include "host/ovhost/frame_histogram.h"
#include "host/ovhost/module_session.h"

namespace ovhost {

// The same for every frame of a run.
struct FrameRecipe {
    OvFilter::PixelFormat renderIn = OvFilter::kFormat_bgra;   // what the module receives
    OvFilter::PixelFormat renderOut = OvFilter::kFormat_bgra;  // what the module writes
    OvFilter::PixelFormat fileFormat = OvFilter::kFormat_bgra;  // what the output file holds
    bool countClipped = false;  // --stats
    bool digest = false;        // --hash
};

struct RenderedFrame {
    long long number = 0;  // counted from 1
    Frame picture;         // in the recipe's fileFormat
    std::string frameParameters;  // the Y4M frame header's parameters of the input frame
    FrameHistogram histogram;
    std::uint64_t clippedPixels = 0;  // when the recipe counts them
    std::uint64_t digest = 0;         // when the recipe asks for it
};

// Throws an OvhostError as the single-threaded render would; `input` may be converted in place.
void renderFrame(ModuleSession& session, const FrameRecipe& recipe, Frame& input, RenderedFrame& result);

}  // namespace ovhost
