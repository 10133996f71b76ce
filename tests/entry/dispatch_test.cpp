// Codes without a command return 0 before anything is read or written.
#include <climits>

#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

struct IgnoredCode {
    std::int32_t code;
    const char* why;
};

// The last four rows are for a dispatcher that narrows or masks the code: 0x101 cut to its low
// byte is 1, and 0x80000001 without its sign bit is 1 too, yet neither may run GlobalSetup.
const IgnoredCode kIgnoredCodes[] = {
    {0, "below GlobalSetup"},
    {2, "between GlobalSetup and GlobalShutdown"},
    {7, "after SequenceRestore"},
    {8, "after SequenceRestore"},
    {9, "after SequenceRestore"},
    {10, "before Render"},
    {12, "between Render and ParamChanged"},
    {14, "after ParamChanged"},
    {1000, "far above"},
    {-1, "negative"},
    {INT_MIN, "most negative"},
    {INT_MAX, "largest"},
    {0x101, "low byte is GlobalSetup"},
    {0x10B, "low byte is Render"},
    {static_cast<std::int32_t>(0x80000001u), "negative, low bits are GlobalSetup"},
    {static_cast<std::int32_t>(0xFFFFFF0Du), "negative, low byte is ParamChanged"},
};

void expectIgnored(TestHost& host, host::Session& session) {
    for (const IgnoredCode& row : kIgnoredCodes) {
        SCOPED_TRACE("code " + std::to_string(row.code) + " (" + row.why + ")");
        // Taken anew for each row because the host is shared by the whole loop.
        const auto inputBefore = host.inputBytes();
        const auto outputBefore = host.outputBytes();
        // A real image and a real change record go with each code, so one mistaken for Render or
        // ParamChanged would have something to act on.
        ChangedParamInfo changed{1};
        EXPECT_EQ(host.call(row.code, session.params(), &host.outputImage(), &changed), 0);
        EXPECT_EQ(host.inputBytes(), inputBefore);
        EXPECT_EQ(host.outputBytes(), outputBefore);
        EXPECT_TRUE(host.log().sinceLastMain().empty()) << host.log().describe();
    }
}

TEST_F(ProtocolTest, CodesWithoutCommandReturnZeroAndTouchNothingOnAFreshHost) { expectIgnored(host, session); }

TEST_F(ProtocolTest, CodesWithoutCommandReturnZeroAndTouchNothingOnARunningInstance) {
    ASSERT_EQ(session.start(), 0);
    // A nonzero value makes a stray clearing of outFlags show up in the byte comparison, which a
    // field already at 0 would hide.
    host.output().outFlags = 0x1234;
    expectIgnored(host, session);
}

}  // namespace
}  // namespace ovfx::test
