// The frames of a clip on their way from the input to the writer: read ahead on a thread of
// their own while the workers render, and handed over in clip order. The thread that takes the
// frames then only writes them, so neither reading nor writing waits for the other, and the
// number of frames read and not yet written stays within the pool's bound.
#pragma once

#include <exception>
#include <functional>
#include <thread>

#include "ovhost/engine/frame_render.h"
#include "ovhost/engine/render_pool.h"
#include "ovhost/media/input_stream.h"

namespace ovhost {

class FramePipeline {
public:
    // Reads the next frame of the clip into its argument; false at the end of the clip. Throws
    // the failure of that frame.
    using ReadFrame = std::function<bool(SourceFrame&)>;

    // `first` is the clip's first frame, already read; `readFrame` reads the others from
    // `input`. With workers in `pool` they are read on a thread of the pipeline's; without
    // (a single instance rendering on the calling thread), one by one on the thread that
    // takes them.
    FramePipeline(RenderPool& pool, InputStream& input, SourceFrame first, ReadFrame readFrame);
    // Stops the reading thread wherever it is, a wait for input included, and waits for it.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // The next frame in clip order; false after the last. Throws the failure that ends the run,
    // the earliest frame's, whether that frame could not be read or not be rendered: every
    // frame before it has been handed over first.
    bool next(RenderedFrame& frame);

private:
    void readAll();
    // Reads one frame and submits it; false at the end of the clip or at the frame that fails.
    bool readOne();

    RenderPool& pool_;
    InputStream& input_;
    ReadFrame readFrame_;
    std::exception_ptr readFailure_;  // written before the pool hears of the end of the frames
    bool readingDone_ = false;        // without a reading thread
    bool firstTaken_ = false;         // without a reading thread
    std::thread reader_;
};

}  // namespace ovhost
