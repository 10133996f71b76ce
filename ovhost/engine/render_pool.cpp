/*
 * One mutex guards the job queue, the outcomes and the counters, with separate condition variables
 * for work, results and room. submit numbers a frame and queues it, a worker renders it with the
 * lock released, and record files the outcome under that number. takeNext waits for the next
 * number in turn, which restores clip order, and each frame taken makes room for another. A
 * failure travels as an outcome too, and is rethrown when its number comes up.
 */
#include "ovhost/engine/render_pool.h"

#include <system_error>
#include <utility>

#include "ovhost/ovhost_error.h"

namespace ovhost {

RenderPool::RenderPool(std::vector<std::unique_ptr<ModuleSession>> sessions, const FrameRecipe& recipe,
                       std::size_t framesInFlight, BufferPool& buffers, bool workerForOne)
    : sessions_(std::move(sessions)), recipe_(recipe), framesInFlight_(framesInFlight), buffers_(buffers) {
    // A frame in flight holds two buffers at a time, but for the moment of its render and pack
    // (the read planes turn into the input picture, the rendered picture into the written
    // planes); the reading thread holds one more of each.
    buffers_.setMaxSpares(2 * framesInFlight_ + 2);
    // With no workers, submit renders on the calling thread.
    if (sessions_.size() < 2 && !workerForOne) return;
    workers_.reserve(sessions_.size());
    try {
        for (auto& session : sessions_) workers_.emplace_back(&RenderPool::work, this, std::ref(*session));
    } catch (const std::system_error& error) {
        const std::size_t started = workers_.size();
        // The threads already started must be joined before the exception leaves: the destructor
        // does not run for a half-built pool, and destroying a joinable std::thread ends the
        // program.
        stop();
        fail(kExitMemory, "cannot start worker thread " + std::to_string(started + 1) + " of " +
                              std::to_string(sessions_.size()) + " (" + error.what() + "): try a smaller --jobs");
    }
}

RenderPool::~RenderPool() { stop(); }

// Queued jobs are abandoned, since a worker tests stopping_ before it takes one. Clearing the list
// makes a second call harmless.
void RenderPool::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

// Runs without the lock. An exception must not escape a worker thread, so it is stored in the
// outcome.
RenderPool::Outcome RenderPool::render(ModuleSession& session, Job& job) {
    Outcome outcome;
    outcome.frame.number = job.number;
    outcome.frame.frameParameters = std::move(job.frame.frameParameters);
    try {
        renderFrame(session, recipe_, job.frame, buffers_, outcome.frame);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

bool RenderPool::waitForRoom() {
    std::unique_lock<std::mutex> lock(mutex_);
    roomReady_.wait(lock, [this] {
        // With a bound of 4, 6 submitted and 2 taken, the caller waits until a third is taken.
        return cancelled_ || firstFailure_ != 0 || static_cast<std::size_t>(submitted_ - taken_) < framesInFlight_;
    });
    return !cancelled_ && firstFailure_ == 0;
}

// Workers finish out of order, so a failure of frame 5 replaces one of frame 7 recorded earlier.
// Waiting submitters are woken because no more frames are wanted.
void RenderPool::record(long long number, Outcome outcome) {
    if (outcome.failure && (firstFailure_ == 0 || number < firstFailure_)) {
        firstFailure_ = number;
        failure_ = outcome.failure;
        roomReady_.notify_all();
    }
    outcomes_.emplace(number, std::move(outcome));
    outcomeReady_.notify_all();
}

void RenderPool::submit(SourceFrame frame) {
    std::unique_lock<std::mutex> lock(mutex_);
    Job job{++submitted_, std::move(frame)};
    if (workers_.empty()) {
        lock.unlock();
        Outcome outcome = render(*sessions_.front(), job);
        lock.lock();
        record(job.number, std::move(outcome));
        return;
    }
    jobs_.push_back(std::move(job));
    lock.unlock();
    jobReady_.notify_one();
}

void RenderPool::endOfFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Wakes a taker that has already taken the last frame and would otherwise wait for a number
    // that never comes.
    endOfFrames_ = true;
    outcomeReady_.notify_all();
}

void RenderPool::cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    roomReady_.notify_all();
}

void RenderPool::work(ModuleSession& session) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // A frame after a failed one is never written: the failure ends the run first.
        if (firstFailure_ != 0 && job.number > firstFailure_) {
            // The skipped frame still gets an outcome, so that each job taken from the queue
            // leaves one under its number.
            Outcome skipped;
            skipped.failure = failure_;
            record(job.number, std::move(skipped));
            continue;
        }
        lock.unlock();
        Outcome outcome = render(session, job);
        lock.lock();
        record(job.number, std::move(outcome));
    }
}

bool RenderPool::takeNext(RenderedFrame& frame) {
    std::unique_lock<std::mutex> lock(mutex_);
    const long long number = taken_ + 1;
    outcomeReady_.wait(lock, [&] { return outcomes_.count(number) != 0 || (endOfFrames_ && taken_ == submitted_); });
    auto found = outcomes_.find(number);
    // The wait ended without this number, so all submitted frames have been taken.
    if (found == outcomes_.end()) return false;
    Outcome outcome = std::move(found->second);
    outcomes_.erase(found);
    // Counted as taken before a failure is rethrown, so a failed frame also gives up its place.
    taken_ = number;
    roomReady_.notify_all();
    lock.unlock();
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    frame = std::move(outcome.frame);
    return true;
}

}  // namespace ovhost
