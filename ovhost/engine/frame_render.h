// One frame of a clip through one effect instance, from the frame as read to the frame as it
// is written, with what the reports need of it taken at once: the module's histogram is
// per-sequence data that the instance's next render overwrites, so it is copied right after
// this render, by the thread that did it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ovhost/engine/buffer_pool.h"
#include "ovhost/engine/module_session.h"
#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/png_metadata.h"
#include "ovhost/media/y4m_stream.h"
#include "ovhost/reports/frame_histogram.h"

namespace ovhost {

// The same for every frame of a run.
struct FrameRecipe {
    std::optional<Y4mStreamHeader> y4mInput;  // the stream that SourceFrame planes come from
    const InputStream* planesInput = nullptr;   // positional: where SourceFrame planes at an offset are
    ovfx::pixels::PixelFormat renderIn = ovfx::pixels::kFormat_bgra;    // what the module receives
    ovfx::pixels::PixelFormat renderOut = ovfx::pixels::kFormat_bgra;   // what the module writes
    ovfx::pixels::PixelFormat fileFormat = ovfx::pixels::kFormat_bgra;  // what the output file holds
    std::optional<Y4mStreamHeader> y4mOutput;  // the stream that the result's planes are for
    // The result keeps its picture and the thread that writes it packs the planes: a single
    // instance reading ahead then renders while the frame before is packed.
    bool packedByWriter = false;
    bool countClipped = false;  // --stats
    bool digest = false;        // --hash
};

// A frame as read: a picture, or the planes of a Y4M frame as stored, or where they are in a
// positional input, for the thread that renders the frame to read them.
struct SourceFrame {
    Frame picture;                      // without planes
    std::vector<std::uint8_t> y4mPlanes;
    long long planesOffset = -1;        // instead of y4mPlanes, in the recipe's planesInput
    std::string frameParameters;        // of the Y4M frame header
    bool hasAlpha = false;              // of a picture: it is written back with its alpha
    PngMetadata pngMetadata;            // of a PNG picture, written back with it
};

struct RenderedFrame {
    long long number = 0;                // counted from 1
    Frame picture;                       // in the recipe's fileFormat, unless packed for y4mOutput
    std::vector<std::uint8_t> y4mPlanes;  // when y4mOutput, unless packedByWriter
    std::string frameParameters;
    bool hasAlpha = false;
    PngMetadata pngMetadata;
    FrameHistogram histogram;
    std::uint64_t clippedPixels = 0;  // when the recipe counts them
    std::uint64_t digest = 0;         // when the recipe asks for it
};

// Throws an OvhostError as the single-threaded render would. The buffers of `source` go back
// to `buffers`; the result's buffers come from there. `result.number` is the frame's number.
void renderFrame(ModuleSession& session, const FrameRecipe& recipe, SourceFrame& source, BufferPool& buffers,
                 RenderedFrame& result);

}  // namespace ovhost
