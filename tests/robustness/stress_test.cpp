// Stress on the real module: 100 rounds of load, a whole session and unload in one process,
// with the process's memory no larger at the end than after the first round; and 1000 random
// command sequences with well-formed records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/robustness/process_memory.h"
#include "tests/robustness/robustness_fixture.h"

namespace ovfx::test {
namespace {

using namespace ovfx::pixels;

// A small frame of random shape: 1 to 9 pixels wide, 0 to 4 rows, top-down or bottom-up,
// padded rows, and a data pointer on any 4-byte boundary.
struct RandomFrames {
    FrameBuffer source;
    FrameBuffer destination;
    RandomFrames(ByteSource& random, std::int32_t width, std::int32_t height)
        : source(kRegisteredFormats[random.below(9)], width, height, 4 * random.below(3), random.below(2) == 0,
                 4 * random.below(4)),
          destination(kRegisteredFormats[random.below(9)], width, height, 4 * random.below(3), random.below(2) == 0,
                      4 * random.below(4)) {
        source.setPixels(plausiblePixels(source.format, static_cast<std::size_t>(width) * height, random));
    }
};

std::int32_t randomChangedIndex(ByteSource& random) {
    const std::int32_t handled[] = {1, 3, 17, 31, 4, 18, 32, 14, 28, 42};
    if (random.below(4) != 0) return handled[random.below(10)];
    return static_cast<std::int32_t>(random.below(50)) - 3;  // anything else, out of range included
}

// One whole session as a host runs it: set-up, parameters, a sequence, renders with random
// values, formats and shapes, parameter changes, a restore, shutdown. The host then frees the
// sequence block, which is its to free.
void runWholeSession(Rig& rig, ByteSource& random, int renders) {
    host::Session& session = rig.session;
    ASSERT_EQ(session.start(), 0);
    for (int n = 0; n < renders; ++n) {
        randomParameterValues(session, random);
        RandomFrames frames(random, 1 + static_cast<std::int32_t>(random.below(9)),
                            static_cast<std::int32_t>(random.below(5)));
        ASSERT_EQ(session.render(frames.source.frame(), frames.destination.frame()), 0);
        ASSERT_TRUE(frames.destination.sentinelsIntact());
        if (n % 5 == 4) {
            ASSERT_EQ(session.paramChanged(randomChangedIndex(random)), 0);
        }
    }
    ASSERT_EQ(session.sequenceRestore(), 0);
    ASSERT_EQ(session.globalShutdown(), 0);
    EXPECT_TRUE(rig.host.violations().empty()) << rig.host.describeViolations();
    EXPECT_TRUE(rig.check.problems.empty()) << rig.check.describe();
    EXPECT_EQ(strayModuleHandles(rig.host), 0u);
}

TEST(Stress, HundredRoundsOfLoadSessionAndUnload) {
    constexpr int kRounds = 100;
    constexpr int kRendersPerRound = 50;
    // The heap in use grows by some 25 KiB over the first rounds on Linux and then stays (the
    // loader's and the allocator's own bookkeeping for a library loaded again and again), which
    // the first slack covers; the second half of the rounds must add almost nothing, so a leak
    // of 100 bytes per round shows. Under wine 352 bytes stay behind in the process heap at
    // every load and unload, as they do for a minimal C++ library built with the same
    // toolchain; the Windows slack for the second half allows for those (some 18 KiB) with room
    // for the allocator's own variation.
    constexpr std::uint64_t kHeapSlack = 64 * 1024;
#if defined(_WIN32)
    constexpr std::uint64_t kHeapSlackSecondHalf = 32 * 1024;
#else
    constexpr std::uint64_t kHeapSlackSecondHalf = 4 * 1024;
#endif
    constexpr std::uint64_t kProcessSlack = 2 * 1024 * 1024;

    ByteSource random(20261231);
    ProcessMemory afterFirst;
    ProcessMemory halfway;
    std::size_t liveAfterFirst = 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            host::Module loaded(modulePath());
            ASSERT_TRUE(loaded.loaded()) << loaded.error();
            std::size_t live = 0;
            {
                Rig rig(loaded.entryPoint());
                runWholeSession(rig, random, kRendersPerRound);
                if (HasFatalFailure()) return;
                live = rig.host.handles().liveCount();
                if (rig.host.input().sequenceData != nullptr) rig.host.handles().dispose(rig.host.input().sequenceData);
                EXPECT_EQ(rig.host.handles().liveCount(), 0u);
            }
            if (round == 1) liveAfterFirst = live;
            EXPECT_LE(live, liveAfterFirst) << "live handles at the end of the round";
            loaded.unload();
        }
        const ProcessMemory now = measureProcessMemory();
        if (round == 1) afterFirst = now;
        if (round == kRounds / 2) halfway = now;
        if (round == kRounds) {
            std::printf("stress: %d rounds of load, session (%d renders) and unload; live handles at the end of a "
                        "round: %zu; heap in use after rounds 1, %d and %d: %llu, %llu and %llu bytes; process "
                        "memory %llu, %llu and %llu bytes\n",
                        kRounds, kRendersPerRound, liveAfterFirst, kRounds / 2, kRounds,
                        static_cast<unsigned long long>(afterFirst.heapInUse),
                        static_cast<unsigned long long>(halfway.heapInUse),
                        static_cast<unsigned long long>(now.heapInUse),
                        static_cast<unsigned long long>(afterFirst.processBytes),
                        static_cast<unsigned long long>(halfway.processBytes),
                        static_cast<unsigned long long>(now.processBytes));
            if (kMemoryFiguresMeaningful) {
                EXPECT_LE(now.heapInUse, afterFirst.heapInUse + kHeapSlack);
                EXPECT_LE(now.heapInUse, halfway.heapInUse + kHeapSlackSecondHalf);
                EXPECT_LE(now.processBytes, afterFirst.processBytes + kProcessSlack);
            }
        }
    }
}

// Commands in random order, as a host may send them, with well-formed records: any number of
// sequences, each restored with its own block, a wrongly sized block or none, renders of any
// sequence, changes of any index, codes the module does not know. Only the order that the
// module relies on is kept: GlobalSetup first, parameters defined before they are used, a
// frame only for a sequence that has a block, GlobalShutdown last.
TEST(Stress, ThousandRandomCommandSequences) {
    ASSERT_TRUE(module().loaded()) << module().error();
    constexpr int kSequences = 1000;
    const std::int32_t unknownCommands[] = {0, 2, 7, 8, 9, 10, 12, 14, 1000, -1};
    ByteSource random(1000);
    std::size_t commands = 0;
    for (int n = 0; n < kSequences; ++n) {
        SCOPED_TRACE("sequence " + std::to_string(n));
        Rig rig;
        host::Session& session = rig.session;
        TestHost& host = rig.host;
        ASSERT_EQ(session.globalSetup(), 0);
        bool defined = false;
        std::vector<Handle> sequences;  // the blocks the host holds
        const int length = 5 + static_cast<int>(random.below(26));
        for (int step = 0; step < length; ++step, ++commands) {
            switch (random.below(7)) {
                case 0:
                    ASSERT_EQ(session.defineParameters(), 0);
                    defined = true;
                    break;
                case 1:
                    ASSERT_EQ(session.sequenceSetup(), 0);
                    if (host.input().sequenceData != nullptr) sequences.push_back(host.input().sequenceData);
                    break;
                case 2: {
                    // A held block, a block of another size that the host made, or none.
                    const std::uint32_t choice = random.below(3);
                    std::size_t slot = sequences.size();
                    Handle given = nullptr;
                    if (choice == 0 && !sequences.empty()) {
                        slot = random.below(static_cast<std::uint32_t>(sequences.size()));
                        given = sequences[slot];
                    } else if (choice == 1) {
                        given = host.handles().allocate(1 + random.below(4096), host::HandleCreator::Host);
                    }
                    host.input().sequenceData = given;
                    ASSERT_EQ(session.sequenceRestore(), 0);
                    if (slot < sequences.size()) {
                        sequences[slot] = host.input().sequenceData;
                    } else if (host.input().sequenceData != nullptr) {
                        sequences.push_back(host.input().sequenceData);
                    }
                    break;
                }
                case 3:
                case 4:
                    if (defined && !sequences.empty()) {
                        host.input().sequenceData = sequences[random.below(static_cast<std::uint32_t>(sequences.size()))];
                        randomParameterValues(session, random);
                        RandomFrames frames(random, 1 + static_cast<std::int32_t>(random.below(6)),
                                            static_cast<std::int32_t>(random.below(4)));
                        ASSERT_EQ(session.render(frames.source.frame(), frames.destination.frame()), 0);
                        ASSERT_TRUE(frames.destination.sentinelsIntact());
                    }
                    break;
                case 5:
                    if (defined) {
                        randomParameterValues(session, random);
                        ASSERT_EQ(session.paramChanged(randomChangedIndex(random)), 0);
                    }
                    break;
                default: {
                    const std::int32_t code = unknownCommands[random.below(10)];
                    const std::vector<unsigned char> outputBefore = host.outputBytes();
                    ASSERT_EQ(host.call(code, session.params(), &host.outputImage()), 0);
                    ASSERT_EQ(host.outputBytes(), outputBefore) << "command " << code << " wrote to the output record";
                    break;
                }
            }
        }
        ASSERT_EQ(session.globalShutdown(), 0);
        ASSERT_TRUE(host.violations().empty()) << host.describeViolations();
        ASSERT_TRUE(rig.check.problems.empty()) << rig.check.describe();
        // What the module created and the host does not hold as a sequence block would be a leak.
        std::size_t stray = 0;
        for (Handle handle : host.handles().liveHandles()) {
            const bool held = std::find(sequences.begin(), sequences.end(), handle) != sequences.end();
            if (!held && host.handles().creator(handle) == host::HandleCreator::Module) ++stray;
        }
        ASSERT_EQ(stray, 0u);
    }
    std::printf("stress: %d random command sequences, %zu commands\n", kSequences, commands);
}

}  // namespace
}  // namespace ovfx::test
