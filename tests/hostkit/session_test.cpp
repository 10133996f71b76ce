// A whole instance life through the session helper, as later tests and the command-line
// host use it: the host's parameter array built from the definitions, a frame rendered
// with the histogram landing in the sequence block, a change handled, shutdown clean.
#include <cstring>
#include <vector>

#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

struct WorkingPixel {
    float v, u, y, a;
};

constexpr std::uint32_t kWorkingFormat = 0x61795556;  // "VUya"
constexpr std::uint32_t kAlphaSentinel = 0x7FC12345;  // a quiet NaN with a payload

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(ProtocolTest, SessionDefinesRendersChangesAndShutsDown) {
    ASSERT_EQ(session.start(), 0);
    EXPECT_EQ(session.definedCount(), 43u);
    EXPECT_EQ(host.output().paramCount, 44);
    EXPECT_EQ(session.param(1).type, CheckBox);
    ASSERT_NE(session.param(1).u.checkBox.label, nullptr);
    EXPECT_STREQ(session.param(1).u.checkBox.label, " ");
    ASSERT_NE(session.histogram(), nullptr);

    float alpha;
    std::memcpy(&alpha, &kAlphaSentinel, sizeof alpha);
    std::vector<WorkingPixel> source(6, WorkingPixel{0.0f, 0.0f, 0.5f, alpha});
    std::vector<WorkingPixel> destination(6, WorkingPixel{1.0f, 1.0f, 1.0f, 1.0f});
    const std::int32_t rowBytes = 3 * sizeof(WorkingPixel);
    EXPECT_EQ(session.render({source.data(), rowBytes, 3, 2, kWorkingFormat},
                             {destination.data(), rowBytes, 3, 2, kWorkingFormat}),
              0);
    for (std::size_t i = 0; i < destination.size(); ++i) {
        SCOPED_TRACE("pixel " + std::to_string(i));
        EXPECT_EQ(bitsOf(destination[i].a), kAlphaSentinel);
    }
    std::uint32_t counted = 0;
    for (std::uint32_t count : session.histogram()->counts) counted += count;
    EXPECT_EQ(counted, 6u);
    EXPECT_EQ(session.histogram()->maxCount, 6u);
    EXPECT_EQ(host.log().count(HostFunction::GetPixelFormat), 2u);

    session.param(1).u.checkBox.value = 1;
    EXPECT_EQ(session.paramChanged(1), 0);
    EXPECT_FALSE(host.paramUIUpdates().empty());

    EXPECT_EQ(session.globalShutdown(), 0);
    // What stays is the sequence block, which is the host's to free.
    EXPECT_EQ(host.handles().liveHandles(), std::vector<Handle>{host.input().sequenceData});
}

}  // namespace
}  // namespace ovfx::test
