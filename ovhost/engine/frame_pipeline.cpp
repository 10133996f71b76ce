/*
 * Feeds a clip's frames to the render pool and hands the results to the caller of next(). With
 * workers, a reading thread loops over readOne until the clip ends or a read fails; without,
 * next() itself reads one frame before it takes one.
 */
#include "ovhost/engine/frame_pipeline.h"

#include <string>
#include <system_error>
#include <utility>

#include "ovhost/ovhost_error.h"

namespace ovhost {

FramePipeline::FramePipeline(RenderPool& pool, InputStream& input, SourceFrame first, ReadFrame readFrame)
    : pool_(pool), input_(input), readFrame_(std::move(readFrame)) {
    pool_.submit(std::move(first));
    if (!pool_.hasWorkers()) return;
    try {
        reader_ = std::thread(&FramePipeline::readAll, this);
    } catch (const std::system_error& error) {
        fail(kExitMemory, std::string("cannot start the thread that reads the clip (") + error.what() +
                              "): try a smaller --jobs");
    }
}

FramePipeline::~FramePipeline() {
    if (!reader_.joinable()) return;
    // The reader may be blocked on a full pool or on input, so both waits are ended before the
    // join.
    pool_.cancel();
    input_.stopWaiting();
    reader_.join();
}

bool FramePipeline::readOne() {
    try {
        SourceFrame frame;
        if (!pool_.waitForRoom() || !readFrame_(frame)) return false;
        pool_.submit(std::move(frame));
        return true;
    } catch (...) {
        // Kept rather than thrown, so that next() can first hand over the frames read before it.
        readFailure_ = std::current_exception();
        return false;
    }
}

void FramePipeline::readAll() {
    while (readOne()) {
    }
    pool_.endOfFrames();
}

bool FramePipeline::next(RenderedFrame& frame) {
    // The constructor has already submitted frame 1, so the first call reads nothing.
    if (!reader_.joinable() && firstTaken_ && !readingDone_ && !readOne()) {
        readingDone_ = true;
        pool_.endOfFrames();
    }
    firstTaken_ = true;
    if (pool_.takeNext(frame)) return true;
    if (reader_.joinable()) reader_.join();
    if (readFailure_) std::rethrow_exception(readFailure_);
    return false;
}

}  // namespace ovhost
