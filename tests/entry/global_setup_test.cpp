// GlobalSetup: the string table registered, the registration kept in a 4-byte handle,
// version and flags reported, the nine pixel formats registered; and each way it fails.
#include <functional>
#include <optional>
#include <vector>

#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

// The formats in the order they must reach the host: "vuya" "Vuya" "VUya" "bgra" "Bgra"
// "BGra" "argb" "Argb" "ARgb".
const std::vector<std::uint32_t> kNineFormats = {0x61797576, 0x61797556, 0x61795556, 0x61726762, 0x61726742,
                                                 0x61724742, 0x62677261, 0x62677241, 0x62675241};

TEST_F(ProtocolTest, GlobalSetupRegistersStringsKeepsRegistrationAndRegistersNineFormats) {
    // Bits that are set before the call and must still be there after it: setup has to OR its own
    // flags in, not assign them.
    const std::uint32_t presetFlags = 0x80000021;
    host.output().outFlags = presetFlags;

    ASSERT_EQ(host.call(GlobalSetup), 0);

    EXPECT_EQ(host.output().version, 0x88002u);
    EXPECT_EQ(host.output().outFlags, presetFlags | kSetupFlags);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(host.message(), "");

    // Asserted non-null because firstWord reads through the handle further down.
    const Handle global = host.output().globalData;
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(host.input().globalData, global);
    EXPECT_EQ(host.handles().size(global), std::optional<std::uint64_t>(4));
    EXPECT_EQ(host.handles().creator(global), host::HandleCreator::Module);

    const auto registrations = host.log().of(HostFunction::RegisterStrings);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].args[1], 4321);
    // args[2] of the logged call is the registration as it stood after the host had written it.
    // The four bytes of the global block must hold that same value, since shutdown later reads it
    // from there to release the strings.
    const auto registration = static_cast<StringRegistration>(registrations[0].args[2]);
    EXPECT_EQ(firstWord(global), registration);
    ASSERT_NE(host.strings().table(registration), nullptr);
    EXPECT_FALSE(host.strings().table(registration)->released);

    EXPECT_EQ(host.supportedFormats(), kNineFormats);

    // Every step in order: formats are cleared before the nine are added, and the suite
    // goes back after the last one.
    std::vector<HostFunction> expected = {HostFunction::RegisterStrings, HostFunction::NewHandle,
                                          HostFunction::AcquireSuite, HostFunction::ClearSupportedPixelFormats};
    // Nine equal entries, one for each format, which makes fourteen calls in all: four before them
    // and the release after them.
    expected.insert(expected.end(), 9, HostFunction::AddSupportedPixelFormat);
    expected.push_back(HostFunction::ReleaseSuite);
    const auto calls = host.log().sinceLastMain();
    EXPECT_EQ(CallLog::functions(calls), expected) << host.log().describe();
    EXPECT_EQ(calls[1].args[0], 4);  // newHandle size
    // The suite must be given back under the name and number it was acquired with, so both calls
    // are held to the same two values.
    for (const auto& call : calls) {
        if (call.function == HostFunction::AcquireSuite || call.function == HostFunction::ReleaseSuite) {
            EXPECT_EQ(call.text, "PF Pixel Format Suite");
            EXPECT_EQ(call.args[0], 1);
        }
    }
}

// Which value the module must hand to ReleaseStrings after a failure. None means that the call
// must not happen at all.
enum class Release { None, ValueOnEntry, HostRegistration, Value0x1234 };

// One injected failure with the whole state it must leave behind. The two flags are separate
// because setup can stop between the two steps: without the suite the global block is already in
// place, but no format has been registered.
struct SetupFailureCase {
    const char* name;
    // Runs on a new host just before GlobalSetup is called.
    std::function<void(HostFailures&)> inject;
    std::int32_t result;
    const char* message;  // null: no message
    // Looked at only when a message is expected; in the rows with a null message the value has no
    // effect.
    HostFunction via;
    Release release;
    // Also decides whether the version and kSetupFlags must have been reported.
    bool globalData;
    bool formats;
};

// The rows follow the order of the steps in setup. A failure to register the strings returns the
// host's own code (7, -25 or 3) and a null handle returns 4, both without global data. A missing
// suite shows a message but still returns 0 and keeps the global data.
const SetupFailureCase kSetupFailures[] = {
    {"registerStrings fails, variable left as the module set it",
     [](HostFailures& f) { f.registerStringsCode = 7; }, 7, kInitFailed, HostFunction::CopyText,
     Release::ValueOnEntry, false, false},
    {"registerStrings fails and leaves 0", [](HostFailures& f) {
         f.registerStringsCode = -25;
         // A variable left at 0 means there is nothing to release, even though the call itself
         // failed.
         f.registerStringsLeaves = 0;
     },
     -25, kInitFailed, HostFunction::CopyText, Release::None, false, false},
    {"registerStrings fails and leaves a value", [](HostFailures& f) {
         f.registerStringsCode = 3;
         // Nonzero, so it must be released although the host reported an error; the module goes by
         // the value in its variable and not by the result code.
         f.registerStringsLeaves = 0x1234;
     },
     3, kInitFailed, HostFunction::CopyText, Release::Value0x1234, false, false},
    {"newHandle(4) returns null", [](HostFailures& f) { f.newHandle = CallCountdown::at(1); }, 4,
     kInitFailed, HostFunction::CopyText, Release::HostRegistration, false, false},
    {"no suite registry", [](HostFailures& f) { f.noSuiteRegistry = true; }, 0, kAcquireFailed,
     HostFunction::PrintText, Release::None, true, false},
    {"pixel format suite missing",
     [](HostFailures& f) { f.suites["PF Pixel Format Suite"] = {SuiteAvailability::Missing, 0}; }, 0,
     kAcquireFailed, HostFunction::PrintText, Release::None, true, false},
    {"acquireSuite fails without a suite",
     [](HostFailures& f) {
         // The 9 does not come back as the result, which stays 0. Together with the next row,
         // where the same 9 comes with a usable suite and setup completes in silence, this shows
         // that the suite decides the outcome and not the error code.
         f.suites["PF Pixel Format Suite"] = {SuiteAvailability::FailWithoutSuite, 9};
     },
     0, kAcquireFailed, HostFunction::PrintText, Release::None, true, false},
    {"acquireSuite returns an error but hands out the suite",
     [](HostFailures& f) { f.suites["PF Pixel Format Suite"] = {SuiteAvailability::FailWithSuite, 9}; },
     0, nullptr, HostFunction::PrintText, Release::None, true, true},
    {"only the other suites missing",
     [](HostFailures& f) {
         // Setup uses the pixel format suite alone, so the absence of these two must go unnoticed
         // here.
         f.suites["PF Group Param Suite"] = {SuiteAvailability::Missing, 0};
         f.suites["PF Param Utils Suite"] = {SuiteAvailability::Missing, 0};
     },
     0, nullptr, HostFunction::PrintText, Release::None, true, true},
};

TEST(GlobalSetupFailure, EachFailureRowReportsReleasesAndLeavesItsState) {
    ASSERT_TRUE(module().loaded()) << module().error();
    for (const SetupFailureCase& row : kSetupFailures) {
        SCOPED_TRACE(row.name);
        // A new host for each row, so that no handle, message or injected failure carries over to
        // the next.
        TestHost host(module().entryPoint());
        row.inject(host.failures());

        EXPECT_EQ(host.call(GlobalSetup), row.result);

        // The report: exactly one message, through the named function, or none at all.
        std::uint32_t flags = row.globalData ? kSetupFlags : 0;
        // The message flag is added to whatever setup had reported by then: a failed newHandle
        // gives kShowMessage alone, a missing suite gives kSetupFlags with kShowMessage.
        if (row.message != nullptr) {
            flags |= kShowMessage;
            ASSERT_EQ(host.messages().size(), 1u);
            EXPECT_EQ(host.messages()[0].text, row.message);
            EXPECT_EQ(host.messages()[0].via, row.via);
            EXPECT_EQ(host.message(), row.message);
        } else {
            EXPECT_TRUE(host.messages().empty());
        }
        EXPECT_EQ(host.output().outFlags, flags);
        EXPECT_EQ(host.output().version, row.globalData ? 0x88002u : 0u);

        const auto registered = host.log().of(HostFunction::RegisterStrings);
        // Every row gets as far as this call, and the switch below relies on the entry being
        // there.
        ASSERT_EQ(registered.size(), 1u);
        const auto releases = host.log().of(HostFunction::ReleaseStrings);
        switch (row.release) {
            case Release::None: EXPECT_TRUE(releases.empty()); break;
            // args[0] is what the variable held when the host was called. The host left it alone,
            // so the same value must come back in the release. It is compared with the log and not
            // with a constant, and the check against 0 makes sure there was something to release.
            case Release::ValueOnEntry:
                ASSERT_EQ(releases.size(), 1u);
                EXPECT_NE(registered[0].args[0], 0);
                EXPECT_EQ(releases[0].args[0], registered[0].args[0]);
                break;
            // Here the registration succeeded and only the block to keep it in was refused, so the
            // value the host wrote must be released or the table would stay registered.
            case Release::HostRegistration:
                ASSERT_EQ(releases.size(), 1u);
                EXPECT_EQ(releases[0].args[0], registered[0].args[2]);
                EXPECT_EQ(host.strings().registeredCount(), 0u);
                break;
            case Release::Value0x1234:
                ASSERT_EQ(releases.size(), 1u);
                EXPECT_EQ(releases[0].args[0], 0x1234);
                break;
        }

        if (row.globalData) {
            ASSERT_NE(host.output().globalData, nullptr);
            EXPECT_EQ(host.input().globalData, host.output().globalData);
            EXPECT_EQ(host.handles().size(host.output().globalData), std::optional<std::uint64_t>(4));
        } else {
            EXPECT_EQ(host.output().globalData, nullptr);
            EXPECT_EQ(host.input().globalData, nullptr);
            // Without a global block setup must stop at once: no handle may be left over and the
            // suite may not even be asked for.
            EXPECT_EQ(host.handles().liveCount(), 0u);
            EXPECT_EQ(host.log().count(HostFunction::AcquireSuite), 0u);
        }
        if (row.formats) {
            EXPECT_EQ(host.supportedFormats(), kNineFormats);
        } else {
            EXPECT_TRUE(host.supportedFormats().empty());
            // An empty list looks the same whether it was cleared or never touched; the call count
            // tells the two apart.
            EXPECT_EQ(host.log().count(HostFunction::ClearSupportedPixelFormats), 0u);
        }
        EXPECT_TRUE(host.violations().empty()) << host.describeViolations();
    }
}

}  // namespace
}  // namespace ovfx::test
