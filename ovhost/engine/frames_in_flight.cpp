#include "ovhost/engine/frames_in_flight.h"

#include <algorithm>

namespace ovhost {

namespace {

// The pixel and plane memory of the frames in flight: on a 4K clip of 16-bit pixels, a worker
// on each of 15 cores with the frames that wait to be written.
constexpr std::size_t kFrameMemoryInFlight = std::size_t{3} << 29;

std::size_t pictureBytes(const Frame& first, ovfx::pixels::PixelFormat format) {
    return static_cast<std::size_t>(first.width) * static_cast<std::size_t>(first.height) *
           static_cast<std::size_t>(bytesPerPixel(format));
}

}  // namespace

FramesInFlight framesInFlight(int jobs, long long expectedFrames, const Frame& first, const FrameRecipe& recipe,
                              bool positionalInput) {
    FramesInFlight plan;
    // A single instance renders on a worker of its own while the next frame is read on another
    // thread and the one before is written on this one: a pipe's writer then goes on writing
    // the next frame instead of waiting for ovhost's next read with every pipe-full of it.
    plan.workerForOne = jobs == 1 && expectedFrames != 1;
    if ((jobs <= 1 && !plan.workerForOne) || expectedFrames == 1) return plan;

    // What a frame holds while it waits: as read (nothing but its place in a positional file),
    // or as it is written.
    const std::size_t asRead = recipe.reader ? (positionalInput ? 0 : recipe.reader->y4m()->header().planeBytes())
                                             : pictureBytes(first, first.format);
    const std::size_t asWritten = recipe.y4mOutput ? recipe.y4mOutput->planeBytes()
                                                   : pictureBytes(first, recipe.fileFormat);
    const std::size_t waiting = std::max<std::size_t>(1, std::max(asRead, asWritten));
    // And besides while it is rendered: its pictures between the unpack and the pack.
    std::size_t rendering = pictureBytes(first, first.format);
    if (recipe.renderIn != first.format) rendering += pictureBytes(first, recipe.renderIn);
    if (!rendersInPlace(recipe)) rendering += pictureBytes(first, recipe.renderOut);
    if (recipe.fileFormat != recipe.renderOut) rendering += pictureBytes(first, recipe.fileFormat);

    // Two frames per job keep every worker busy while the oldest waits to be written, never
    // more than the clip holds.
    std::size_t frames = 2 * static_cast<std::size_t>(jobs);
    if (expectedFrames > 1) frames = std::min(frames, static_cast<std::size_t>(expectedFrames));
    plan.instances = std::clamp<std::size_t>(kFrameMemoryInFlight / (rendering + waiting), 1,
                                             std::min(static_cast<std::size_t>(jobs), frames));
    const std::size_t left = kFrameMemoryInFlight - std::min(kFrameMemoryInFlight, plan.instances * rendering);
    plan.frames = std::clamp<std::size_t>(left / waiting, plan.instances, frames);
    return plan;
}

}  // namespace ovhost
