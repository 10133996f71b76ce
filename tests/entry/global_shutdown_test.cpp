// GlobalShutdown: the registration released, 0 written into the block before it goes
// back to the host, both globalData fields cleared.
#include <optional>
#include <vector>

#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

TEST_F(ProtocolTest, GlobalShutdownReleasesRegistrationAndDisposesZeroedGlobalData) {
    ASSERT_EQ(session.globalSetup(), 0);
    const Handle global = host.output().globalData;
    ASSERT_NE(global, nullptr);
    // Read before the shutdown, because the block is gone afterwards.
    const std::uint32_t registration = firstWord(global);

    ASSERT_EQ(session.globalShutdown(), 0);

    const auto calls = host.log().sinceLastMain();
    const std::vector<HostFunction> expected = {HostFunction::ReleaseStrings, HostFunction::DisposeHandle};
    // The order matters: the registration is stored in the block, so it is released first and the
    // block disposed last. The assertion also guards the two indexed reads below.
    ASSERT_EQ(CallLog::functions(calls), expected) << host.log().describe();
    EXPECT_EQ(calls[0].args[0], registration);
    EXPECT_EQ(calls[1].address, global);

    // The handle is no longer live at this point, so the check uses the bytes the host recorded
    // when the block was disposed. Comparing with a vector of four zeros checks the size as well
    // as the content.
    const std::vector<unsigned char>* last = host.contentsAtDispose(global);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, std::vector<unsigned char>(4, 0));
    EXPECT_EQ(host.input().globalData, nullptr);
    EXPECT_EQ(host.output().globalData, nullptr);
    EXPECT_EQ(host.handles().liveCount(), 0u);
    EXPECT_EQ(host.strings().registeredCount(), 0u);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(host.output().outFlags, 0u);
}

TEST_F(ProtocolTest, GlobalShutdownWithoutGlobalDataReturnsZeroAndTouchesNothing) {
    const auto inputBefore = host.inputBytes();
    const auto outputBefore = host.outputBytes();

    // No GlobalSetup came before this call, so there is neither a registration to release nor a
    // block to dispose.
    EXPECT_EQ(host.call(GlobalShutdown), 0);

    EXPECT_TRUE(host.log().sinceLastMain().empty()) << host.log().describe();
    EXPECT_EQ(host.inputBytes(), inputBefore);
    EXPECT_EQ(host.outputBytes(), outputBefore);
}

}  // namespace
}  // namespace ovfx::test
