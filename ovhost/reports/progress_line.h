// The progress line of a clip on standard error (frames done, frames per second, time left),
// redrawn in place; shown only when standard error is a terminal.
#pragma once

#include <chrono>

namespace ovhost {

class ProgressLine {
public:
    // expectedFrames < 0 when the length of the clip is not known (a pipe).
    ProgressLine(bool enabled, long long expectedFrames);
    void frameDone();
    // Clears the line so that the summary starts on a clean line.
    void finish();

    long long framesDone() const { return frames_; }
    double secondsElapsed() const;

private:
    bool enabled_;
    bool drawn_ = false;
    long long expected_;
    long long frames_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

bool standardErrorIsTerminal();

}  // namespace ovhost
