// The effect instances that render the frames of one clip, as a multi-threaded host runs them:
// one worker thread per instance, each instance with its own host records and its own
// sequence, so no two threads ever share a record or the module's per-sequence data.
// Frames go in in clip order and come out in the same order, whichever worker finished first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ovhost/engine/frame_render.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/media/buffer_pool.h"

namespace ovhost {

class RenderPool {
public:
    // `sessions` hold at least one instance, each set up and with its sequence started. With
    // one instance and no `workerForOne`, no thread is started: submit() renders on the calling
    // thread. `framesInFlight` bounds the frames submitted and not yet taken. The frames'
    // buffers come from and go back to `buffers`, which the reading and the writing thread share.
    RenderPool(std::vector<std::unique_ptr<ModuleSession>> sessions, const FrameRecipe& recipe,
               std::size_t framesInFlight, BufferPool& buffers, bool workerForOne);
    // Workers finish the frame they are rendering and leave; frames not taken are dropped.
    ~RenderPool();
    RenderPool(const RenderPool&) = delete;
    RenderPool& operator=(const RenderPool&) = delete;

    // Frames are numbered from 1 in the order they are submitted. One thread submits, another
    // may take; with a single instance, one thread does both, taking each frame before it
    // submits the next.
    // Waits until there is room for one more frame; false, and no frame may be submitted, once
    // a frame has failed (frames after it are not rendered, and taking frames ends with that
    // failure at the latest) or the run was cancelled.
    bool waitForRoom();
    void submit(SourceFrame frame);
    // No frame follows those submitted.
    void endOfFrames();
    // The next frame in clip order, once rendered; false once every frame submitted before
    // endOfFrames() has been taken. Rethrows the failure of that frame.
    bool takeNext(RenderedFrame& frame);
    // Ends every wait for room at once and for good, for a run that ends early.
    void cancel();
    // False with a single instance that renders on the thread that submits.
    bool hasWorkers() const { return !workers_.empty(); }

private:
    struct Job {
        long long number = 0;
        SourceFrame frame;
    };
    struct Outcome {
        RenderedFrame frame;
        std::exception_ptr failure;
    };

    Outcome render(ModuleSession& session, Job& job);
    void work(ModuleSession& session);
    // Under the lock: keeps `outcome` for the taker, and the earliest failure.
    void record(long long number, Outcome outcome);
    void stop();

    std::vector<std::unique_ptr<ModuleSession>> sessions_;
    FrameRecipe recipe_;
    std::size_t framesInFlight_;
    BufferPool& buffers_;

    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable outcomeReady_;
    std::condition_variable roomReady_;
    long long submitted_ = 0;
    long long taken_ = 0;
    bool endOfFrames_ = false;
    bool cancelled_ = false;
    std::deque<Job> jobs_;
    std::map<long long, Outcome> outcomes_;
    long long firstFailure_ = 0;  // the number of the earliest failed frame; 0: none
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace ovhost
