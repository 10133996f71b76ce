// The host kit's Host on its own, against a stand-in module that runs a script per test:
// the records it lays out, the answers of a working host to every callback and suite
// function, and its observer hook: every command and callback heard in order, and the
// failures that an observer may make the host answer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hostkit/host.h"
#include "hostkit/host_observer.h"
#include "protocol/string_table_descriptor.h"

namespace ovfx::test {
namespace {

using host::Host;

// What the stand-in module does at each call of main.
using Script = std::function<std::int32_t(std::int32_t command, InputRecord& input, OutputRecord& output)>;

// The one script that the tests set and scriptedMain runs. It is empty until a test assigns it,
// and calling an empty std::function throws.
Script& script() {
    static Script current;
    return current;
}

// The host takes a plain function, which cannot carry a lambda's captures, so the call is
// forwarded to the shared script. Parameters and image are dropped; input and output are
// dereferenced and must not be null.
std::int32_t OVFX_CDECL scriptedMain(std::int32_t command, InputRecord* input, OutputRecord* output, ParamRecord**,
                                     ImageRecord*, void*) {
    return script()(command, *input, *output);
}

class HostKitTest : public ::testing::Test {
protected:
    // Scripts capture locals of the test body by reference, and those are gone by now, so the
    // script must not outlive its test.
    void TearDown() override { script() = nullptr; }
};

// Asks for a suite as a plug-in would. The pointer starts as null, so a refusal that writes
// nothing also comes back as null; the host's answer code goes to `code` when the caller wants it.
template <typename Suite>
const Suite* acquire(InputRecord& input, const char* name, std::int32_t version, std::int32_t* code = nullptr) {
    const void* suite = nullptr;
    const std::int32_t result = input.suiteRegistry->acquireSuite(name, version, &suite);
    if (code != nullptr) *code = result;
    return static_cast<const Suite*>(suite);
}

// The text after "=" is what a lookup returns, so entry 1 reads "A name". The last entry has no
// text and ends the table.
StringTableEntry kEntries[] = {
    {"$$$/Test/Notice=Stand-in", {0, 0, 0}},
    {"$$$/Test/Name=A name", {0, 0, 0}},
    {nullptr, {-1, -1, 0}},
};
// The 3 matches the entries above with the terminator included.
const StringTableDescriptor kTable = {"FX", 3, kEntries, 0};

// A registration variable starts out holding the address of its table, and registering replaces
// that value. Each call gives a fresh start value, which the tests also use to tell whether the
// variable has changed.
StringRegistration tableVariable() {
    return static_cast<StringRegistration>(reinterpret_cast<std::uintptr_t>(&kTable));
}

// No command is called here, so these are the records as the constructor leaves them.
TEST_F(HostKitTest, LaysOutTheRecordsWithZeroInEveryByteThatIsNoField) {
    Host host(scriptedMain);
    const InputRecord& input = host.input();
    EXPECT_NE(input.addParam, nullptr);
    EXPECT_NE(input.registerStrings, nullptr);
    EXPECT_NE(input.lookupString, nullptr);
    EXPECT_NE(input.releaseStrings, nullptr);
    ASSERT_NE(input.utilities, nullptr);
    EXPECT_NE(input.utilities->newHandle, nullptr);
    EXPECT_NE(input.utilities->handleSize, nullptr);
    EXPECT_EQ(input.effectRef, host.effectRef());
    EXPECT_EQ(input.suiteRegistry, &host.suiteRegistry());
    EXPECT_EQ(input.globalData, nullptr);
    EXPECT_EQ(input.sequenceData, nullptr);

    const std::vector<unsigned char> bytes = host.inputBytes();
    ASSERT_EQ(bytes.size(), Host::kInputStorage);
    for (std::size_t i = 0; i < sizeof input.reserved0; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // The host's storage is larger than or equal to the record; whatever lies behind the record
    // has to be zero as well.
    for (std::size_t i = sizeof(InputRecord); i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (const unsigned char byte : host.outputBytes()) EXPECT_EQ(byte, 0);
    for (const unsigned char byte : host.outputImageBytes()) EXPECT_EQ(byte, 0);

    // Each host is an effect instance of its own.
    Host other(scriptedMain);
    EXPECT_NE(other.effectRef(), host.effectRef());
}

TEST_F(HostKitTest, SpareBytesTakeThePatternAndTheFieldsStayTheHosts) {
    // The pattern gives each spare byte a value derived from its offset, so a byte that was
    // skipped or filled from the wrong offset shows up.
    Host host(scriptedMain, nullptr, [](std::size_t offset) { return static_cast<unsigned char>(offset * 3 + 1); });
    const std::vector<unsigned char> bytes = host.inputBytes();
    EXPECT_EQ(bytes[0x04], 0x04 * 3 + 1);
    // 0x1F0 is 496, and 496 * 3 + 1 is 1489, of which the byte keeps 209; hence the cast, which
    // the small offset above does not need.
    EXPECT_EQ(bytes[0x1F0], static_cast<unsigned char>(0x1F0 * 3 + 1));
    EXPECT_EQ(host.input().effectRef, host.effectRef());
    // A field that had taken the pattern would not be null, zero or empty in these checks.
    EXPECT_EQ(host.input().globalData, nullptr);
    EXPECT_EQ(host.output().paramCount, 0);
    EXPECT_EQ(host.message(), "");
}

TEST_F(HostKitTest, AnswersEveryCallbackAsAWorkingHost) {
    Host host(scriptedMain);
    // Registered before the call so that getPixelFormat has an answer for this image inside the
    // script.
    host.setPixelFormat(&host.outputImage(), 0x61726762);
    // The checks run inside the script because callbacks find their host only while main is
    // running. What the host collected is checked after the call returns.
    script() = [&](std::int32_t, InputRecord& input, OutputRecord& output) -> std::int32_t {
        EXPECT_EQ(Host::current(), &host);
        UtilityTable& utilities = *input.utilities;

        // Parameters: each record copied with its label.
        ParamRecord record{};
        record.type = CheckBox;
        record.u.checkBox.label = "Label";
        EXPECT_EQ(input.addParam(input.effectRef, -1, &record), 0);
        // A null record is refused with 1 and must not be kept: the count of added parameters
        // below stays at one.
        EXPECT_EQ(input.addParam(input.effectRef, -1, nullptr), 1);

        // Strings: the table copied, the default text after "=".
        StringRegistration registration = tableVariable();
        EXPECT_EQ(input.registerStrings(&registration, kRegisterStringsMagic), 0);
        // The variable no longer holds the table's address, so later lookups go through the host's
        // registration and not through the table itself.
        EXPECT_NE(registration, tableVariable());
        EXPECT_STREQ(input.lookupString(registration, 1, 0, 0), "A name");
        EXPECT_STREQ(input.lookupString(registration, 2, 0, 0), "") << "the terminator has no text";
        input.releaseStrings(&registration);
        EXPECT_STREQ(input.lookupString(registration, 1, 0, 0), "") << "released";

        // Handles.
        const Handle handle = utilities.newHandle(24);
        EXPECT_NE(handle, nullptr);
        EXPECT_EQ(utilities.handleSize(handle), 24u);
        utilities.disposeHandle(handle);
        // The size of a disposed handle is answered with 0, so asking about a dead handle is
        // allowed in this host.
        EXPECT_EQ(utilities.handleSize(handle), 0u);
        // The shift is done in 64 bits, since 1 << 40 would overflow an int. The refusal is a null
        // handle.
        EXPECT_EQ(utilities.newHandle(std::uint64_t{1} << 40), nullptr) << "beyond what a host can give";

        // Texts: the host's message buffer is filled up to its capacity, others as they are.
        const std::string longText(400, 'x');
        // 400 characters are more than the message holds; the check after the call expects
        // capacity - 1 of them, which leaves room for the terminating zero.
        utilities.printText(output.message, longText.c_str());
        char buffer[16];
        utilities.copyText(buffer, "copied");
        EXPECT_STREQ(buffer, "copied");

        // Suites: the three that a host offers, and no other.
        std::int32_t code = -1;
        // The code starts at -1, so the 0 expected next must have been written by the host.
        const auto* formats = acquire<PixelFormatSuite>(input, kPixelFormatSuiteName, kPixelFormatSuiteVersion, &code);
        EXPECT_EQ(code, 0);
        EXPECT_NE(formats, nullptr);
        EXPECT_NE(acquire<GroupParamSuite>(input, kGroupParamSuiteName, kGroupParamSuiteVersion), nullptr);
        EXPECT_NE(acquire<ParamUtilsSuite>(input, kParamUtilsSuiteName, kParamUtilsSuiteVersion), nullptr);
        // The name is known but the version is not the offered one: both must match, or the answer
        // is the same as for an unknown name.
        EXPECT_EQ(acquire<void>(input, kParamUtilsSuiteName, 1, &code), nullptr);
        EXPECT_EQ(code, host::kSuiteMissingCode);
        EXPECT_EQ(acquire<void>(input, "PF No Such Suite", 1, &code), nullptr);
        EXPECT_EQ(code, host::kSuiteMissingCode);
        EXPECT_EQ(input.suiteRegistry->releaseSuite(kPixelFormatSuiteName, kPixelFormatSuiteVersion), 0);

        // The pixel format suite.
        EXPECT_EQ(formats->addSupportedPixelFormat(input.effectRef, 0x61726762), 0);
        // Clearing drops the format added before it, so only 0x59555641, added afterwards, is left
        // in supportedFormats at the end.
        EXPECT_EQ(formats->clearSupportedPixelFormats(input.effectRef), 0);
        EXPECT_EQ(formats->addSupportedPixelFormat(input.effectRef, 0x59555641), 0);
        std::uint32_t format = 0;
        EXPECT_EQ(formats->getPixelFormat(&host.outputImage(), &format), 0);
        EXPECT_EQ(format, 0x61726762u);
        ImageRecord unknown{};
        // 7 is a marker: an image that was never given a format answers 1 and must leave the
        // caller's variable alone.
        format = 7;
        EXPECT_EQ(formats->getPixelFormat(&unknown, &format), 1);
        EXPECT_EQ(format, 7u) << "no answer, the caller's default stays";
        // The image is known here, so the refusal comes from the missing place for the answer.
        EXPECT_EQ(formats->getPixelFormat(&host.outputImage(), nullptr), 1);

        // The group and parameter utilities suites.
        const auto* groups = acquire<GroupParamSuite>(input, kGroupParamSuiteName, kGroupParamSuiteVersion);
        EXPECT_EQ(groups->configureGroup(input.effectRef, 1, 2), 0);
        const auto* utils = acquire<ParamUtilsSuite>(input, kParamUtilsSuiteName, kParamUtilsSuiteVersion);
        EXPECT_EQ(utils->updateParamUI(input.effectRef, 1, &record), 0);
        // An arbitrary result that call() must hand back unchanged.
        return 5;
    };

    EXPECT_EQ(host.call(1, nullptr, &host.outputImage()), 5);
    // The current host is set for the length of a call only.
    EXPECT_EQ(Host::current(), nullptr);

    ASSERT_EQ(host.addedParams().size(), 1u);
    // The index is kept as it was passed, with -1 not turned into a position.
    EXPECT_EQ(host.addedParams()[0].index, -1);
    EXPECT_TRUE(host.addedParams()[0].hasLabel);
    // The script's record no longer exists at this point, so the label is read from what the host
    // kept.
    EXPECT_EQ(host.addedParams()[0].label, "Label");
    EXPECT_EQ(host.supportedFormats(), std::vector<ovfx::pixels::PixelFormat>{0x59555641});
    EXPECT_EQ(host.message(), std::string(kOutputMessageCapacity - 1, 'x'));
    // The script released its strings and disposed its handle, so nothing may be left over in
    // either store.
    EXPECT_EQ(host.strings().registeredCount(), 0u);
    EXPECT_EQ(host.handles().liveCount(), 0u);
}

// The function pointers can be reached at any time, but without a running call there is no current
// host. Each callback then answers with its failure value, 1 or null, and changes nothing.
TEST_F(HostKitTest, CallbacksOutsideMainFindNoHostAndFail) {
    Host host(scriptedMain);
    InputRecord& input = host.input();
    ParamRecord record{};
    EXPECT_EQ(input.addParam(input.effectRef, -1, &record), 1);
    EXPECT_EQ(input.utilities->newHandle(8), nullptr);
    // Starts as null, so the check below shows that the failed call left no suite behind.
    const void* suite = nullptr;
    EXPECT_EQ(input.suiteRegistry->acquireSuite(kPixelFormatSuiteName, kPixelFormatSuiteVersion, &suite), 1);
    EXPECT_EQ(suite, nullptr);
    EXPECT_TRUE(host.addedParams().empty());
}

TEST_F(HostKitTest, HostsNestAndEachCallbackReachesItsOwn) {
    Host outer(scriptedMain);
    Host inner(scriptedMain);
    // Both hosts run this same script, and the command tells them apart: outer gets 1 and, from
    // within, calls inner with 2.
    script() = [&](std::int32_t command, InputRecord& input, OutputRecord&) -> std::int32_t {
        if (command == 1) {
            EXPECT_EQ(Host::current(), &outer);
            EXPECT_EQ(inner.call(2), 0);
            // The inner call has to put the outer host back when it returns, not clear it.
            EXPECT_EQ(Host::current(), &outer);
        } else {
            EXPECT_EQ(Host::current(), &inner);
        }
        ParamRecord record{};
        // For the outer host this runs after the nested call, so a wrong current host would send
        // index 1 to inner. The command serves as the index, which shows below where each record
        // went.
        input.addParam(input.effectRef, command, &record);
        return 0;
    };
    EXPECT_EQ(outer.call(1), 0);
    ASSERT_EQ(outer.addedParams().size(), 1u);
    EXPECT_EQ(outer.addedParams()[0].index, 1);
    ASSERT_EQ(inner.addedParams().size(), 1u);
    EXPECT_EQ(inner.addedParams()[0].index, 2);
}

// Hears everything as one line per event, and fails what it is told to.
class RecordingObserver : public host::HostObserver {
public:
    std::vector<std::string> events;
    // With every flag false the observer only listens and the host answers as it would without
    // one.
    bool failAddParam = false;
    bool failNewHandle = false;
    bool failLookup = false;
    bool failRegisterStrings = false;
    bool failGroup = false;
    bool withholdSuites = false;

    void commandStarting(Host&, const host::CommandCall& call) override {
        events.push_back("start " + std::to_string(call.command));
    }
    void commandFinished(Host&, const host::CommandCall& call, std::int32_t result) override {
        events.push_back("finish " + std::to_string(call.command) + " -> " + std::to_string(result));
    }
    // A failure hook decides before the host acts: a value replaces the host's answer, while
    // nullopt lets it go ahead. The replaced result is the one that paramAdded hears, as in
    // "addParam 3 -> 9".
    std::optional<std::int32_t> addParamFailure(Host&, EffectRef, std::int32_t, const ParamRecord&) override {
        if (failAddParam) return 9;
        return std::nullopt;
    }
    void paramAdded(Host&, EffectRef, std::int32_t index, const ParamRecord*, std::int32_t result) override {
        events.push_back("addParam " + std::to_string(index) + " -> " + std::to_string(result));
    }
    std::optional<std::int32_t> registerStringsFailure(Host&, StringRegistration* registration, std::int32_t) override {
        // When failing, the variable is also set to zero, so the lookups and the release that
        // follow in everyCall work on a registration that does not exist.
        if (!failRegisterStrings) return std::nullopt;
        *registration = 0;
        return 6;
    }
    // onEntry is the variable's value from before the host replaced it, so it can still be
    // compared with the table's address.
    void stringsRegistered(Host&, const StringRegistration*, std::int32_t, StringRegistration onEntry,
                           std::int32_t result) override {
        events.push_back(std::string("registerStrings ") + (onEntry == tableVariable() ? "table" : "?") + " -> " +
                         std::to_string(result));
    }
    bool lookupStringFails(Host&, StringRegistration, std::int32_t) override { return failLookup; }
    // Two things are told apart: a failed lookup gives null text, while an entry that is not there
    // gives an empty text marked as unregistered.
    void stringLookedUp(Host&, StringRegistration, std::int32_t entry, std::int32_t, std::int32_t, const char* text,
                        bool registered) override {
        events.push_back("lookupString " + std::to_string(entry) + " " + (text ? "\"" + std::string(text) + "\"" : "null") +
                         (registered ? "" : " unregistered"));
    }
    void stringsReleased(Host&, const StringRegistration*, bool released) override {
        events.push_back(std::string("releaseStrings ") + (released ? "released" : "not released"));
    }
    bool newHandleFails(Host&, std::uint64_t) override { return failNewHandle; }
    void handleCreated(Host&, std::uint64_t size, Handle handle) override {
        events.push_back("newHandle " + std::to_string(size) + (handle ? "" : " null"));
    }
    // Heard before the host lets go of the handle, so a valid one still counts as live here.
    void handleDisposing(Host& host, Handle handle) override {
        events.push_back(std::string("disposing ") + (host.handles().isLive(handle) ? "live" : "not live"));
    }
    void handleDisposed(Host&, Handle, host::DisposeOutcome outcome) override {
        events.push_back(outcome == host::DisposeOutcome::Disposed ? "disposed" : "not disposed");
    }
    // A handle that is not live has no size, which is recorded as "none"; the plug-in itself
    // receives 0.
    void handleSizeAsked(Host&, Handle, std::optional<std::uint64_t> size) override {
        events.push_back("handleSize " + (size ? std::to_string(*size) : std::string("none")));
    }
    // The destination is only compared, to tell the host's own message buffer from a buffer of the
    // plug-in.
    void textWritten(Host& host, host::TextFunction function, const char* destination, const char* text) override {
        events.push_back(std::string(function == host::TextFunction::PrintText ? "printText" : "copyText") + " \"" +
                         text + "\"" + (host.isOutputMessage(destination) ? " message" : ""));
    }
    // The answer may be changed in place before it reaches the caller. suiteAcquired then hears
    // the changed one, as in "-> 3 none".
    void answeringSuite(Host&, const char*, std::int32_t, host::SuiteAnswer& answer) override {
        if (withholdSuites) answer = host::SuiteAnswer{nullptr, 3};
    }
    void suiteAcquired(Host&, const char* name, std::int32_t version, const void* const*,
                       const host::SuiteAnswer& answer) override {
        events.push_back("acquire " + std::string(name) + "/" + std::to_string(version) + " -> " +
                         std::to_string(answer.code) + (answer.suite ? "" : " none"));
    }
    void suiteReleased(Host&, const char* name, std::int32_t, std::int32_t result) override {
        events.push_back("release " + std::string(name) + " -> " + std::to_string(result));
    }
    void pixelFormatAdded(Host&, EffectRef, std::uint32_t format) override {
        events.push_back("addFormat " + std::to_string(format));
    }
    void pixelFormatsCleared(Host&, EffectRef) override { events.push_back("clearFormats"); }
    // `answered` is empty when the host had no format to give, as for the null image in everyCall.
    void pixelFormatAsked(Host&, const ImageRecord*, const std::uint32_t*,
                          std::optional<ovfx::pixels::PixelFormat> answered) override {
        events.push_back("getFormat " + (answered ? std::to_string(*answered) : std::string("none")));
    }
    std::optional<std::int32_t> configureGroupFailure(Host&, EffectRef, std::int32_t, std::int32_t) override {
        if (failGroup) return 8;
        return std::nullopt;
    }
    void groupConfigured(Host&, EffectRef, std::int32_t index, std::int32_t value, std::int32_t result) override {
        events.push_back("configureGroup " + std::to_string(index) + "=" + std::to_string(value) + " -> " +
                         std::to_string(result));
    }
    void paramUIUpdated(Host&, EffectRef, std::int32_t index, const ParamRecord*) override {
        events.push_back("updateParamUI " + std::to_string(index));
    }
    void unusedSlotCalled(Host&) override { events.push_back("unused slot"); }
};

// Calls every function once, in the order of the events expected below.
std::int32_t everyCall(std::int32_t, InputRecord& input, OutputRecord& output) {
    UtilityTable& utilities = *input.utilities;
    ParamRecord record{};
    input.addParam(input.effectRef, 3, &record);
    StringRegistration registration = tableVariable();
    input.registerStrings(&registration, kRegisterStringsMagic);
    input.lookupString(registration, 1, 0, 0);
    // Entry 9 lies beyond the table, so even a working host has only an empty text for it.
    input.lookupString(registration, 9, 0, 0);
    input.releaseStrings(&registration);
    const Handle handle = utilities.newHandle(8);
    // The size is asked before and after disposal so that both a live and a dead handle are heard.
    utilities.handleSize(handle);
    utilities.disposeHandle(handle);
    utilities.handleSize(handle);
    utilities.printText(output.message, "hello");
    char buffer[8];
    utilities.copyText(buffer, "copy");
    const auto* formats = acquire<PixelFormatSuite>(input, kPixelFormatSuiteName, kPixelFormatSuiteVersion);
    // An observer can withhold the suite. The calls through it are then skipped, and their events
    // are missing from the record.
    if (formats != nullptr) {
        formats->addSupportedPixelFormat(input.effectRef, 5);
        formats->clearSupportedPixelFormats(input.effectRef);
        std::uint32_t format = 0;
        formats->getPixelFormat(nullptr, &format);
        // Calls a slot of the suite that has no function of its own, cast to a function without
        // arguments. The host answers it and reports it as an unused slot.
        reinterpret_cast<std::int32_t(OVFX_CDECL*)()>(formats->reserved2)();
    }
    // Runs even if the suite was withheld, so a release is heard in every run.
    input.suiteRegistry->releaseSuite(kPixelFormatSuiteName, kPixelFormatSuiteVersion);
    const auto* groups = acquire<GroupParamSuite>(input, kGroupParamSuiteName, kGroupParamSuiteVersion);
    // This becomes the result of main, which makes the group's answer, or -1 without the suite,
    // visible in the "finish" event and to the caller of call().
    const std::int32_t grouped = groups != nullptr ? groups->configureGroup(input.effectRef, 4, 1) : -1;
    const auto* utils = acquire<ParamUtilsSuite>(input, kParamUtilsSuiteName, kParamUtilsSuiteVersion);
    if (utils != nullptr) utils->updateParamUI(input.effectRef, 3, &record);
    return grouped;
}

TEST_F(HostKitTest, TheObserverHearsEveryCommandAndCallbackInOrder) {
    RecordingObserver observer;
    Host host(scriptedMain, &observer);
    script() = everyCall;
    // The 0 is what configureGroup answered.
    EXPECT_EQ(host.call(7), 0);
    const std::vector<std::string> expected = {
        "start 7",
        "addParam 3 -> 0",
        "registerStrings table -> 0",
        "lookupString 1 \"A name\"",
        "lookupString 9 \"\" unregistered",
        "releaseStrings released",
        "newHandle 8",
        "handleSize 8",
        "disposing live",
        "disposed",
        "handleSize none",
        "printText \"hello\" message",
        "copyText \"copy\"",
        "acquire PF Pixel Format Suite/1 -> 0",
        "addFormat 5",
        "clearFormats",
        "getFormat none",
        "unused slot",
        "release PF Pixel Format Suite -> 0",
        "acquire PF Group Param Suite/1 -> 0",
        "configureGroup 4=1 -> 0",
        "acquire PF Param Utils Suite/2 -> 0",
        "updateParamUI 3",
        "finish 7 -> 0",
    };
    // The whole list is compared, so an extra, missing or swapped event fails the test. Change
    // this list together with everyCall.
    EXPECT_EQ(observer.events, expected);
    EXPECT_EQ(host.addedParams().size(), 1u);
}

TEST_F(HostKitTest, TheObserverMakesTheHostAnswerAsAFailingHost) {
    RecordingObserver observer;
    observer.failAddParam = true;
    observer.failRegisterStrings = true;
    observer.failLookup = true;
    observer.failNewHandle = true;
    Host host(scriptedMain, &observer);
    script() = everyCall;
    // The four failures do not reach the result, because everyCall returns only the group's answer
    // and failGroup is still off.
    EXPECT_EQ(host.call(7), 0);
    const std::vector<std::string> expected = {
        "start 7",
        "addParam 3 -> 9",
        "registerStrings table -> 6",
        "lookupString 1 null unregistered",
        "lookupString 9 null unregistered",
        "releaseStrings not released",
        "newHandle 8 null",
        "handleSize none",
        "disposing not live",
        "handleSize none",
        "printText \"hello\" message",
        "copyText \"copy\"",
        "acquire PF Pixel Format Suite/1 -> 0",
        "addFormat 5",
        "clearFormats",
        "getFormat none",
        "unused slot",
        "release PF Pixel Format Suite -> 0",
        "acquire PF Group Param Suite/1 -> 0",
        "configureGroup 4=1 -> 0",
        "acquire PF Param Utils Suite/2 -> 0",
        "updateParamUI 3",
        "finish 7 -> 0",
    };
    // Compared with the working run, disposing the null handle brings no "disposed" event, so this
    // list is one shorter.
    EXPECT_EQ(observer.events, expected);
    EXPECT_TRUE(host.addedParams().empty()) << "a failed addParam keeps nothing";
    EXPECT_EQ(host.strings().registeredCount(), 0u);
    EXPECT_EQ(host.handles().liveCount(), 0u);

    // The earlier failure flags stay set for the next calls; only the events start afresh.
    observer.events.clear();
    observer.failGroup = true;
    // The result 8 comes from configureGroupFailure and not from the command, which happens to
    // have the same number.
    EXPECT_EQ(host.call(8), 8) << "what configureGroup answered";
    observer.withholdSuites = true;
    observer.events.clear();
    // Without the group suite everyCall falls back to -1, and failGroup no longer matters.
    EXPECT_EQ(host.call(9), -1);
    const std::vector<std::string> withheld = {
        "acquire PF Pixel Format Suite/1 -> 3 none",
        "release PF Pixel Format Suite -> 0",
        "acquire PF Group Param Suite/1 -> 3 none",
        "acquire PF Param Utils Suite/2 -> 3 none",
    };
    // Skips the 12 events from "start" to "copyText" and the closing "finish". The 12 holds only
    // while newHandle fails: a working handle would add a "disposed" event and shift the rest by
    // one.
    const std::vector<std::string> heard(observer.events.begin() + 12, observer.events.end() - 1);
    EXPECT_EQ(heard, withheld);
}

}  // namespace
}  // namespace ovfx::test
