// The suite helpers' reports. A failed acquisition is covered with the GlobalSetup rows;
// a failed release needs the registry to disappear between acquisition and release.
#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

TEST_F(ProtocolTest, ReleaseWithoutRegistryReportsAndLeavesSetupSuccessful) {
    host.failures().registryVanishesAfterAcquire = true;

    EXPECT_EQ(session.globalSetup(), 0);

    EXPECT_EQ(host.supportedFormats().size(), 9u);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, kReleaseFailed);
    EXPECT_EQ(host.messages()[0].via, HostFunction::PrintText);
    EXPECT_EQ(host.output().outFlags, kSetupFlags | kShowMessage);
    EXPECT_EQ(host.log().count(HostFunction::ReleaseSuite), 0u);
    EXPECT_NE(host.output().globalData, nullptr);

    // The one suite that could not go back is the only thing the host holds against it.
    const auto violations = host.takeViolations();
    ASSERT_EQ(violations.size(), 1u) << host.describeViolations();
    EXPECT_NE(violations[0].find("PF Pixel Format Suite"), std::string::npos) << violations[0];
}

TEST_F(ProtocolTest, EverySuiteAcquiredDuringASessionIsReleased) {
    ASSERT_EQ(session.start(), 0);
    std::vector<std::uint32_t> pixels(4, 0x80808080u);
    host::Frame frame{pixels.data(), 8, 2, 2, 0x61726762};
    EXPECT_EQ(session.render(frame, frame), 0);
    EXPECT_EQ(session.paramChanged(1), 0);
    EXPECT_EQ(session.globalShutdown(), 0);

    const auto acquired = host.log().of(HostFunction::AcquireSuite);
    const auto released = host.log().of(HostFunction::ReleaseSuite);
    ASSERT_EQ(acquired.size(), released.size()) << host.log().describe();
    for (std::size_t i = 0; i < acquired.size(); ++i) {
        EXPECT_EQ(acquired[i].text, released[i].text);
        EXPECT_EQ(acquired[i].args[0], released[i].args[0]);
    }
    EXPECT_TRUE(host.outstandingSuites().empty());
}

}  // namespace
}  // namespace ovfx::test
