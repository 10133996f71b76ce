/*
 * Counts finished frames and, when enabled, redraws one status line at most every 200
 * milliseconds. The clock starts in the constructor, so the rate is an average since then and
 * includes any set-up before the first frame.
 */
#include "ovhost/reports/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace ovhost {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

ProgressLine::ProgressLine(bool enabled, long long expectedFrames)
    : enabled_(enabled), expected_(expectedFrames), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

double ProgressLine::secondsElapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::frameDone() {
    // Counted before the test of enabled_, so framesDone() is right even when nothing is shown.
    ++frames_;
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(200)) return;
    lastDraw_ = now;
    const double elapsed = secondsElapsed();
    const double fps = elapsed > 0.0 ? static_cast<double>(frames_) / elapsed : 0.0;
    if (expected_ > 0 && fps > 0.0) {
        // With 100 of 300 frames done at 25 fps, 200 are left, or 8 seconds. A clip longer than
        // expected shows 0 rather than a negative time.
        const long long left = expected_ > frames_ ? expected_ - frames_ : 0;
        std::fprintf(stderr, "\r\033[Kframe %lld/%lld  %.1f fps  %.0f s left", frames_, expected_, fps,
                     static_cast<double>(left) / fps);
    } else {
        std::fprintf(stderr, "\r\033[Kframe %lld  %.1f fps", frames_, fps);
    }
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::finish() {
    if (drawn_) std::fputs("\r\033[K", stderr);
    drawn_ = false;
}

}  // namespace ovhost
