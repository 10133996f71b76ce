#include "host/ovhost/render_pool.h"

#include <system_error>
#include <utility>

#include "host/ovhost/ovhost_error.h"

namespace ovhost {

RenderPool::RenderPool(std::vector<std::unique_ptr<ModuleSession>> sessions, const FrameRecipe& recipe,
                       std::size_t framesInFlight, BufferPool& buffers)
    : sessions_(std::move(sessions)), recipe_(recipe), framesInFlight_(framesInFlight), buffers_(buffers) {
    // A frame in flight holds at most an input and an output buffer (the read planes turn into
    // the input frame, the output frame into the written planes); the reading thread holds one
    // more of each.
    buffers_.setMaxSpares(2 * framesInFlight_ + 2);
    if (sessions_.size() < 2) return;
    workers_.reserve(sessions_.size());
    try {
        for (auto& session : sessions_) workers_.emplace_back(&RenderPool::work, this, std::ref(*session));
    } catch (const std::system_error& error) {
        const std::size_t started = workers_.size();
        stop();
        fail(kExitMemory, "cannot start worker thread " + std::to_string(started + 1) + " of " +
                              std::to_string(sessions_.size()) + " (" + error.what() + "): try a smaller --jobs");
    }
}

RenderPool::~RenderPool() { stop(); }

void RenderPool::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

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

void RenderPool::submit(SourceFrame frame) {
    Job job{++submitted_, std::move(frame)};
    if (workers_.empty()) {
        Outcome outcome = render(*sessions_.front(), job);
        if (outcome.failure && firstFailure_ == 0) {
            firstFailure_ = job.number;
            failure_ = outcome.failure;
        }
        outcomes_.emplace(job.number, std::move(outcome));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    jobReady_.notify_one();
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
            Outcome skipped;
            skipped.failure = failure_;
            outcomes_.emplace(job.number, std::move(skipped));
            outcomeReady_.notify_all();
            continue;
        }
        lock.unlock();
        Outcome outcome = render(session, job);
        lock.lock();
        if (outcome.failure && (firstFailure_ == 0 || job.number < firstFailure_)) {
            firstFailure_ = job.number;
            failure_ = outcome.failure;
        }
        outcomes_.emplace(job.number, std::move(outcome));
        outcomeReady_.notify_all();
    }
}

RenderedFrame RenderPool::takeNext() {
    const long long number = ++taken_;
    std::unique_lock<std::mutex> lock(mutex_);
    outcomeReady_.wait(lock, [&] { return outcomes_.count(number) != 0; });
    Outcome outcome = std::move(outcomes_.at(number));
    outcomes_.erase(number);
    lock.unlock();
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    return std::move(outcome.frame);
}

bool RenderPool::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firstFailure_ != 0;
}

}  // namespace ovhost
