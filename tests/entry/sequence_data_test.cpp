// SequenceSetup and SequenceRestore: every sequence gets a 2052-byte block; a block of
// the right size survives a restore untouched, any other is replaced.
#include <optional>
#include <vector>

#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

constexpr std::uint64_t kBlockSize = 2052;

// A host-made block whose bytes tell where they stand.
Handle hostBlock(TestHost& host, std::uint64_t size) {
    const Handle handle = host.handles().allocate(size, host::HandleCreator::Host);
    auto* bytes = static_cast<unsigned char*>(*handle);
    // The value wraps at 256: byte 0 is 3, byte 36 is 255 and byte 37 is 6. As 7 is odd, all 256
    // values occur before the pattern repeats, so bytes that were zeroed or shifted by a few
    // places are noticed.
    for (std::uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return handle;
}

bool holdsPattern(Handle handle, std::uint64_t size) {
    const auto* bytes = static_cast<const unsigned char*>(*handle);
    for (std::uint64_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(i * 7 + 3)) return false;
    }
    return true;
}

// The registry's fill byte stands in every position of a new block, so any other value found here
// was written by the module.
bool untouchedSinceAllocation(Handle handle, std::uint64_t size) {
    const auto* bytes = static_cast<const unsigned char*>(*handle);
    for (std::uint64_t i = 0; i < size; ++i) {
        if (bytes[i] != host::HandleRegistry::kFillByte) return false;
    }
    return true;
}

TEST_F(ProtocolTest, SequenceSetupHandsOutANewUninitialisedBlock) {
    ASSERT_EQ(session.globalSetup(), 0);
    ASSERT_EQ(session.sequenceSetup(), 0);

    const Handle sequence = host.output().sequenceData;
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(host.handles().size(sequence), std::optional<std::uint64_t>(kBlockSize));
    EXPECT_EQ(host.handles().creator(sequence), host::HandleCreator::Module);
    // Setup must not clear or fill the block; a module that began to zero it would fail here.
    EXPECT_TRUE(untouchedSinceAllocation(sequence, kBlockSize));
    const auto calls = host.log().sinceLastMain();
    ASSERT_EQ(CallLog::functions(calls), std::vector<HostFunction>{HostFunction::NewHandle});
    EXPECT_EQ(calls[0].args[0], 2052);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(ProtocolTest, SequenceSetupWithoutMemoryLeavesNullAndSucceeds) {
    ASSERT_EQ(session.globalSetup(), 0);
    host.output().sequenceData = hostBlock(host, 16);  // whatever was there is overwritten
    host.failures().newHandleForSize = kBlockSize;

    EXPECT_EQ(host.call(SequenceSetup), 0);

    EXPECT_EQ(host.output().sequenceData, nullptr);
    EXPECT_TRUE(host.messages().empty());
    // The null handle is the only sign of the failure: the result is 0, no text is shown and the
    // message flag stays clear.
    EXPECT_EQ(host.output().outFlags & kShowMessage, 0u);
}

// One block as the host may hand it back, and whether it must survive the restore.
struct RestoreCase {
    const char* name;
    // Size 0 and no value are different cases: an empty block is still a handle that has to be
    // measured and disposed, while without a block there is nothing to do before the allocation.
    std::optional<std::uint64_t> existing;  // none: no block
    bool newHandleFails;
    bool kept;
};

const RestoreCase kRestoreCases[] = {
    {"block of 2052 bytes", 2052, false, true},
    {"block of 2051 bytes", 2051, false, false},
    {"block of 4096 bytes", 4096, false, false},
    {"empty block", 0, false, false},
    {"no block", std::nullopt, false, false},
    {"block of 2051 bytes, no memory for the new one", 2051, true, false},
    {"no block, no memory", std::nullopt, true, false},
};

TEST(SequenceRestore, KeepsTheRightSizeAndReplacesEverythingElse) {
    ASSERT_TRUE(module().loaded()) << module().error();
    for (const RestoreCase& row : kRestoreCases) {
        SCOPED_TRACE(row.name);
        TestHost host(module().entryPoint());
        // Tests whether a size is present, not whether it is nonzero, so the row with size 0 does
        // get a block.
        const Handle existing = row.existing ? hostBlock(host, *row.existing) : nullptr;
        host.input().sequenceData = existing;
        if (row.newHandleFails) host.failures().newHandleForSize = kBlockSize;

        EXPECT_EQ(host.call(SequenceRestore), 0);

        const Handle result = host.output().sequenceData;
        // Built up to match the row: 2052 bytes gives HandleSize alone, 2051 gives HandleSize,
        // DisposeHandle, NewHandle, and no block gives NewHandle alone.
        std::vector<HostFunction> expected;
        if (existing != nullptr) expected.push_back(HostFunction::HandleSize);
        if (row.kept) {
            EXPECT_EQ(result, existing);
            EXPECT_TRUE(host.handles().isLive(existing));
            EXPECT_TRUE(holdsPattern(existing, kBlockSize));
        } else {
            if (existing != nullptr) {
                // The old block goes before the new one is requested. If that request then fails,
                // the old data is already gone and the sequence is left with null.
                expected.push_back(HostFunction::DisposeHandle);
                EXPECT_FALSE(host.handles().isLive(existing));
            }
            expected.push_back(HostFunction::NewHandle);
            if (row.newHandleFails) {
                EXPECT_EQ(result, nullptr);
            } else {
                ASSERT_NE(result, nullptr);
                EXPECT_NE(result, existing);
                EXPECT_EQ(host.handles().size(result), std::optional<std::uint64_t>(kBlockSize));
            }
        }
        EXPECT_EQ(CallLog::functions(host.log().sinceLastMain()), expected) << host.log().describe();
        // The result is handed over in the output structure only; the input keeps the old handle
        // value even when that block has been disposed.
        EXPECT_EQ(host.input().sequenceData, existing);
        EXPECT_TRUE(host.messages().empty());
        EXPECT_TRUE(host.violations().empty()) << host.describeViolations();
    }
}

}  // namespace
}  // namespace ovfx::test
