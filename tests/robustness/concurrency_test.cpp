// Renders of different sequences from several threads at once, one host per thread, give the
// same bits as the same renders one after the other. With the identity levels that the render
// command sets no render dithers, so no render depends on the process-wide rand().
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/robustness/robustness_fixture.h"

namespace ovfx::test {
namespace {

using namespace ovfx::pixels;

constexpr int kThreads = 4;
constexpr int kFramesPerThread = 24;

// Everything one thread's session produces: every destination frame and histogram block, and
// anything that went wrong, as text (assertions stay on the main thread).
struct SequenceOutcome {
    std::vector<std::vector<unsigned char>> frames;
    std::string problems;
};

SequenceOutcome renderSequence(std::uint32_t seed) {
    SequenceOutcome outcome;
    Rig rig;
    host::Session& session = rig.session;
    ByteSource random(seed);
    if (session.start() != 0) {
        outcome.problems = "start failed";
        return outcome;
    }
    for (int n = 0; n < kFramesPerThread; ++n) {
        randomParameterValues(session, random);
        const PixelFormat sourceFormat = kRegisteredFormats[random.below(9)];
        const PixelFormat destinationFormat = kRegisteredFormats[random.below(9)];
        FrameBuffer source(sourceFormat, 40, 12, 0, n % 2 == 1, 4 * random.below(4));
        FrameBuffer destination(destinationFormat, 40, 12, 8);
        source.setPixels(plausiblePixels(sourceFormat, 40 * 12, random));
        if (session.render(source.frame(), destination.frame()) != 0) outcome.problems += "a render failed; ";
        outcome.frames.push_back(destination.pixels());
        const auto* block = reinterpret_cast<const unsigned char*>(session.histogram());
        outcome.frames.emplace_back(block, block + sizeof(HistogramBlock));
    }
    if (session.globalShutdown() != 0) outcome.problems += "shutdown failed; ";
    outcome.problems += rig.host.describeViolations();
    if (!rig.check.problems.empty()) outcome.problems += rig.check.describe();
    return outcome;
}

TEST(Concurrency, ThreadsRenderTheSameBitsAsOneAfterTheOther) {
    ASSERT_TRUE(module().loaded()) << module().error();
    std::vector<SequenceOutcome> sequential;
    for (int t = 0; t < kThreads; ++t) sequential.push_back(renderSequence(1000 + t));

    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<SequenceOutcome> concurrent(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &concurrent] { concurrent[t] = renderSequence(1000 + t); });
        }
        for (std::thread& thread : threads) thread.join();
        for (int t = 0; t < kThreads; ++t) {
            SCOPED_TRACE("attempt " + std::to_string(attempt) + ", thread " + std::to_string(t));
            EXPECT_EQ(concurrent[t].problems, "");
            ASSERT_EQ(concurrent[t].frames.size(), sequential[t].frames.size());
            for (std::size_t f = 0; f < sequential[t].frames.size(); ++f) {
                EXPECT_TRUE(concurrent[t].frames[f] == sequential[t].frames[f])
                    << (f % 2 == 0 ? "frame " : "histogram of frame ") << f / 2 << " differs";
            }
        }
    }
}

}  // namespace
}  // namespace ovfx::test
