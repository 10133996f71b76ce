// One frame of a clip through one effect instance, from the frame as read to the frame as it
// is written: unpacked, rendered and packed by the thread that renders it, with what the
// reports need of it taken at once: the module's histogram is per-sequence data that the
// instance's next render overwrites, so it is copied right after this render, by the thread
// that did it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "looks/frame.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/buffer_pool.h"
#include "ovhost/media/frame_reader.h"
#include "ovhost/media/still_metadata.h"
#include "y4m/stream_header.h"
#include "ovhost/reports/frame_histogram.h"

namespace ovhost {

// The same for every frame of a run.
struct FrameRecipe {
    const FrameReader* reader = nullptr;  // unpacks the frames that come as planes
    ovfx::pixels::PixelFormat renderIn = ovfx::pixels::kFormat_bgra;    // what the module receives
    ovfx::pixels::PixelFormat renderOut = ovfx::pixels::kFormat_bgra;   // what the module writes
    ovfx::pixels::PixelFormat fileFormat = ovfx::pixels::kFormat_bgra;  // what the output file holds
    std::optional<Y4mStreamHeader> y4mOutput;  // the stream that the result's planes are for
    bool countClipped = false;  // --stats
    bool digest = false;        // --hash
};

// The module writes a frame of every format but its working one ("VUya") a row at a time from
// a row of its own that it converted the input row into, so such a frame is rendered into its
// own buffer: one picture per frame being rendered instead of two.
bool rendersInPlace(const FrameRecipe& recipe);

struct RenderedFrame {
    long long number = 0;                 // counted from 1
    Frame picture;                        // in the recipe's fileFormat, unless packed for y4mOutput
    std::vector<std::uint8_t> y4mPlanes;  // when y4mOutput
    std::string frameParameters;
    bool hasAlpha = false;
    StillMetadata metadata;
    FrameHistogram histogram;
    std::uint64_t clippedPixels = 0;  // when the recipe counts them
    std::uint64_t digest = 0;         // when the recipe asks for it
};

// Throws an OvhostError as the single-threaded render would. The buffers of `source` go back
// to `buffers`; the result's buffers come from there. `result.number` is the frame's number.
void renderFrame(ModuleSession& session, const FrameRecipe& recipe, SourceFrame& source, BufferPool& buffers,
                 RenderedFrame& result);

}  // namespace ovhost
