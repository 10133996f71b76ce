// Every host call that can fail, made to fail in turn during every command: for each call
// that a clean run of the command makes, a run in which exactly that call fails. Each run
// ends the session as a host would (parameters, a sequence, a frame, shutdown) and checks
// that nothing crashed, that every acquired suite was released, that no handle leaked or was
// disposed of twice, that at most one message was written per command, that the caller's
// registers and floating-point state came back, and the result and state that the failure
// calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/robustness/robustness_fixture.h"

namespace ovfx::test {
namespace {

using namespace ovfx::pixels;

// For each scenario, faultsFor() runs the command cleanly, counts the host calls it made and turns
// them into a list of faults. Each fault gets a CommandRun of its own: prepare() brings the
// session to the point before the command, the injector is armed, runCommand() makes the call, and
// the outcome is held against the row that findExpectation() returns. The injector is disarmed
// before finishSession() plays the rest of the session, so failures there come from the state the
// command left behind. Apart from the count in gInjected and the constant table, the runs share no
// state in this code.
constexpr const char* kInitFailed = "ThreeWayColorCorrector could not be initialized.";
constexpr const char* kAcquireFailed = "Not able to acquire OVFX Suite.";
constexpr const char* kReleaseFailed = "Not able to release OVFX Suite.";
// The result expected of DefineParameters and Render when they cannot get their suite.
constexpr std::int32_t kSuiteFailed = 516;
// The result expected of GlobalSetup when newHandle returns null.
constexpr std::int32_t kOutOfMemory = 4;

// The order matters: finishSession() compares commands with < and <= to tell how far the session
// had come. A new command belongs at the place where it occurs in a session.
enum class Command {
    GlobalSetup,
    DefineParameters,
    SequenceSetup,
    SequenceRestoreKept,
    SequenceRestoreWrongSize,
    SequenceRestoreNone,
    Render,
    PreviewChange,
    ColourPick,
    Reset,
    GlobalShutdown,
};

// A host's state just before the command, and the command itself.
struct Scenario {
    Command command;
    // Used in failure traces and, with other characters replaced by underscores, as the test's
    // name. Two names must therefore still differ after that replacement.
    const char* name;
};

const Scenario kScenarios[] = {
    {Command::GlobalSetup, "GlobalSetup"},
    {Command::DefineParameters, "DefineParameters"},
    {Command::SequenceSetup, "SequenceSetup"},
    {Command::SequenceRestoreKept, "SequenceRestore of a 2052-byte block"},
    {Command::SequenceRestoreWrongSize, "SequenceRestore of a 2051-byte block"},
    {Command::SequenceRestoreNone, "SequenceRestore without a block"},
    {Command::Render, "Render from bgra to Vuya"},
    {Command::PreviewChange, "ParamChanged of a preview box"},
    {Command::ColourPick, "ParamChanged of a balance colour"},
    {Command::Reset, "ParamChanged of a reset button"},
    {Command::GlobalShutdown, "GlobalShutdown"},
};

constexpr std::int32_t kWidth = 5;
constexpr std::int32_t kHeight = 3;

// The frames of the Render scenario; the destination format differs from the source's, so a
// format taken as "bgra" shows in the output.
struct RenderFrames {
    // The source's rows are padded and the destination's are not, so the two strides are
    // unrelated.
    FrameBuffer source{kFormat_bgra, kWidth, kHeight, 4};
    FrameBuffer destination{kFormat_Vuya, kWidth, kHeight};
    RenderFrames() {
        // The fixed seed gives each RenderFrames the same pixels. expectRendered() depends on it,
        // because it compares the output of one object with that of another.
        ByteSource bytes(0xF00D);
        source.setPixels(plausiblePixels(source.format, kWidth * kHeight, bytes));
    }
};

// Everything one run needs, built anew for each fault, so that a module state damaged by one
// failure cannot reach the next run.
struct CommandRun {
    Rig rig;
    RenderFrames frames;
    // Stays null for GlobalSetup, DefineParameters, SequenceSetup and a restore without a block.
    Handle priorSequence = nullptr;  // the block handed to SequenceRestore
    std::int32_t result = 0;
};

// Plays the session up to the command and returns as soon as its starting state is reached. The
// calls made here must succeed, so it has to run before the injector is armed.
void prepare(CommandRun& run, Command command) {
    host::Session& session = run.rig.session;
    TestHost& host = run.rig.host;
    if (command == Command::GlobalSetup) return;
    ASSERT_EQ(session.globalSetup(), 0);
    if (command == Command::DefineParameters) return;
    ASSERT_EQ(session.defineParameters(), 0);
    if (command == Command::SequenceSetup) return;
    switch (command) {
        case Command::SequenceRestoreWrongSize:
            // One byte short of the 2052 bytes that a block of the module has. It is registered as
            // created by the host, so it does not count among the module's own handles.
            run.priorSequence = host.handles().allocate(2051, host::HandleCreator::Host);
            host.input().sequenceData = run.priorSequence;
            return;
        case Command::SequenceRestoreNone: host.input().sequenceData = nullptr; return;
        default: break;
    }
    // Reached by the restore of a kept block and by the commands after it, which all start from a
    // block that the module made itself.
    ASSERT_EQ(session.sequenceSetup(), 0);
    run.priorSequence = host.input().sequenceData;
    // Moved away from 0, the value that expectResetRange() wants back; without this the Reset
    // scenario would pass on an angle that was never touched.
    session.param(7).u.angle.value = 30 * 65536;
    session.param(22).u.slider.value = 40.0;
    session.param(24).u.angle.value = 120 * 65536;
    // Only PreviewChange has the box on, as a host would have it when it reports the change of
    // parameter 17.
    session.param(17).u.checkBox.value = command == Command::PreviewChange ? 1 : 0;
    const std::uint32_t red = 0x0000FFFFu;
    // On a little-endian machine this stores the bytes FF FF 00 00. The numbers in
    // expectPickedBalance() belong to this colour, so both have to change together.
    std::memcpy(&session.param(4).u.color.value, &red, sizeof red);
}

std::int32_t runCommand(CommandRun& run, Command command) {
    host::Session& session = run.rig.session;
    switch (command) {
        case Command::GlobalSetup: return session.globalSetup();
        case Command::DefineParameters: return session.defineParameters();
        case Command::SequenceSetup: return session.sequenceSetup();
        case Command::SequenceRestoreKept:
        case Command::SequenceRestoreWrongSize:
        // The three restore scenarios make the same call; they differ only in the block that
        // prepare() put into the input record.
        case Command::SequenceRestoreNone: return session.sequenceRestore();
        case Command::Render:
            return session.render(run.frames.source.frame(), run.frames.destination.frame());
        // The number is the index of the changed parameter. For 17 and 4, prepare() has already
        // stored the new value, since a host changes the parameter before it reports it.
        case Command::PreviewChange: return session.paramChanged(17);
        case Command::ColourPick: return session.paramChanged(4);
        case Command::Reset: return session.paramChanged(14);
        case Command::GlobalShutdown: return session.globalShutdown();
    }
    // Only a value outside the enumeration gets here; -1 matches none of the expected results.
    return -1;
}

// What a host does after the command: the rest of the session, as far as the module's state
// allows (no parameters without global data, no frame without a sequence block).
void finishSession(CommandRun& run, Command command) {
    host::Session& session = run.rig.session;
    TestHost& host = run.rig.host;
    // Nothing is left to end after a shutdown, or when a failed GlobalSetup left no global data.
    if (command == Command::GlobalShutdown || host.input().globalData == nullptr) return;
    // Covers GlobalSetup, after which no parameters exist yet, and DefineParameters itself, which
    // is repeated whether or not it failed. With the injector disarmed it must return 0 now.
    if (command <= Command::DefineParameters) {
        EXPECT_EQ(session.defineParameters(), 0);
    }
    // Only for the two commands before SequenceSetup. When SequenceSetup or a restore ended
    // without a block, that is the state under test, so no new block is made and the frame below
    // is left out.
    if (host.input().sequenceData == nullptr && command < Command::SequenceSetup) {
        EXPECT_EQ(session.sequenceSetup(), 0);
    }
    if (host.input().sequenceData != nullptr) {
        // Uses new frames, so the destination of the command under test keeps its pixels.
        RenderFrames frames;
        EXPECT_EQ(session.render(frames.source.frame(), frames.destination.frame()), 0);
    }
    EXPECT_EQ(session.globalShutdown(), 0);
}

// The destination of the Render scenario in a clean run, with the formats the host answers.
std::vector<unsigned char> referenceRender(bool sourceFormatKnown, bool destinationFormatKnown) {
    // A second host and injector, alive while those of the checked run still exist. They serve the
    // thread's calls until this function returns and then hand back to the outer ones.
    CommandRun run;
    prepare(run, Command::Render);
    run.rig.session.render(run.frames.source.frame(sourceFormatKnown),
                           run.frames.destination.frame(destinationFormatKnown));
    return run.frames.destination.pixels();
}

// ----- expectations -----

enum class Result { Zero, InjectedCode, Fixed };

// One row of the table, keyed by command, function and mode. The occurrence is not part of the
// key: a check whose outcome depends on which call failed reads it from the Fault it is given.
struct Expectation {
    Command command;
    HostFunction function;
    FaultMode mode;
    Result result;
    // Read only with Result::Fixed; other rows hold 0.
    std::int32_t fixed;
    const char* message;  // null: no message
    // The host's records of an unreleased suite that this failure calls for.
    const char* unreleasedSuite;
    // May be empty; then only the checks common to all rows apply.
    std::function<void(CommandRun&, const Fault&)> check;
};

// A failed GlobalSetup has to undo what it had done: no handle of the module may stay live and no
// string registered, whichever step failed.
void expectNoGlobalData(CommandRun& run, const Fault&) {
    EXPECT_EQ(run.rig.host.input().globalData, nullptr);
    EXPECT_EQ(run.rig.host.output().globalData, nullptr);
    EXPECT_EQ(run.rig.host.handles().liveCount(host::HandleCreator::Module), 0u);
    EXPECT_EQ(run.rig.host.supportedFormats().size(), 0u);
    EXPECT_EQ(run.rig.host.strings().registeredCount(), 0u);
}

// Without its suite GlobalSetup cannot register pixel formats, yet it keeps its global data and
// the session can go on.
void expectGlobalDataWithoutFormats(CommandRun& run, const Fault&) {
    EXPECT_NE(run.rig.host.input().globalData, nullptr);
    EXPECT_EQ(run.rig.host.supportedFormats().size(), 0u);
}

// A full registration gives 9 formats. One failing add gives 8 whichever call it was, so the
// module has to carry on with the formats that remain.
std::function<void(CommandRun&, const Fault&)> expectFormats(std::size_t count) {
    return [count](CommandRun& run, const Fault&) {
        EXPECT_NE(run.rig.host.input().globalData, nullptr);
        EXPECT_EQ(run.rig.host.supportedFormats().size(), count);
    };
}

std::function<void(CommandRun&, const Fault&)> expectParameters(std::size_t added, bool complete) {
    return [added, complete](CommandRun& run, const Fault&) {
        EXPECT_EQ(run.rig.host.addedParams().size(), added);
        // Compares two truth values: a complete definition must report 44, one more than the 43
        // parameters added, and an incomplete one must report something else.
        EXPECT_EQ(run.rig.host.output().paramCount == 44, complete);
    };
}

// The parameters added before the k-th addParam failed, and the groups configured by then.
void expectStopAtParameter(CommandRun& run, const Fault& fault) {
    // The failing call never reaches the host, so the host has seen one parameter fewer than the
    // number of that call.
    const std::size_t added = static_cast<std::size_t>(fault.occurrence - 1);
    EXPECT_EQ(run.rig.host.addedParams().size(), added);
    EXPECT_NE(run.rig.host.output().paramCount, 44);
    std::size_t groups = 0;
    // A group is configured once its starting parameter has been added. If the 20th addParam
    // fails, 19 parameters are in; 5 and 19 are reached and 33 is not, so 2 groups are expected.
    for (std::size_t start : {5u, 19u, 33u}) groups += start <= added ? 1 : 0;
    EXPECT_EQ(run.rig.host.groupConfigurations().size(), groups);
}

void expectStopAtGroup(CommandRun& run, const Fault& fault) {
    const std::size_t starts[] = {5, 19, 33};
    // The k-th configuration fails right after its starting parameter was added: the first leaves
    // 5 parameters, the second 19, the third 33. A fourth group needs a fourth entry, or the index
    // runs past the array.
    EXPECT_EQ(run.rig.host.addedParams().size(), starts[fault.occurrence - 1]);
    EXPECT_NE(run.rig.host.output().paramCount, 44);
}

void expectNoSequence(CommandRun& run, const Fault&) { EXPECT_EQ(run.rig.host.output().sequenceData, nullptr); }

// The old block must be disposed of and a new one of full size handed out. This also holds for a
// good 2052-byte block when handleSize answers 0, because its size then looks wrong.
void expectReplacedSequence(CommandRun& run, const Fault&) {
    TestHost& host = run.rig.host;
    EXPECT_FALSE(host.handles().isLive(run.priorSequence));
    // Stops before the size of a null handle is asked for.
    ASSERT_NE(host.output().sequenceData, nullptr);
    EXPECT_NE(host.output().sequenceData, run.priorSequence);
    EXPECT_EQ(host.handles().size(host.output().sequenceData), std::optional<std::uint64_t>(2052));
}

// The old block is gone even though newHandle gave no new one. The output must then be null and
// not the disposed handle.
void expectDisposedWithoutReplacement(CommandRun& run, const Fault&) {
    EXPECT_FALSE(run.rig.host.handles().isLive(run.priorSequence));
    EXPECT_EQ(run.rig.host.output().sequenceData, nullptr);
}

// Takes the formats the host could tell and renders the reference when the check runs, by which
// time the injector is disarmed. Rows with result 516 use it as well: a Render that reports the
// missing suite must still have produced the picture.
std::function<void(CommandRun&, const Fault&)> expectRendered(bool sourceFormatKnown, bool destinationFormatKnown) {
    return [=](CommandRun& run, const Fault&) {
        EXPECT_EQ(run.frames.destination.pixels(), referenceRender(sourceFormatKnown, destinationFormatKnown));
        EXPECT_TRUE(run.frames.destination.sentinelsIntact());
    };
}

void expectRenderedWithoutTheFailedAnswer(CommandRun& run, const Fault& fault) {
    // The first query asks for the input layer's format, the second for the output's.
    expectRendered(fault.occurrence != 1, fault.occurrence != 2)(run, fault);
}

// The flags must be right in each of these failures, even where the host is never told. Only the
// number of updates varies: 37 in full, 36 when one is made to fail and so never reaches the host,
// 0 without a suite.
std::function<void(CommandRun&, const Fault&)> expectPreviewFlags(std::size_t uiUpdates) {
    return [uiUpdates](CommandRun& run, const Fault&) {
        // Only the highlights box is on: the tonal-range box is disabled, the box itself is not.
        EXPECT_NE(run.rig.session.param(1).uiFlags & 0x20u, 0u);
        EXPECT_EQ(run.rig.session.param(17).uiFlags & 0x20u, 0u);
        EXPECT_EQ(run.rig.host.paramUIUpdates().size(), uiUpdates);
    };
}

// The angle is stored in units of 1/65536 degree: 28252684 / 65536 = 431.10174560546875. It is
// above 360 and is not reduced to one turn.
void expectPickedBalance(CommandRun& run, const Fault&) {
    // Pure red: balance angle 431.10174560546875 degrees, magnitude 117.32433319091797.
    EXPECT_EQ(run.rig.session.param(10).u.angle.value, 28252684);
    // The slider is a double, but the value has single precision. The f suffix rounds the literal
    // the same way, so the comparison can be exact.
    EXPECT_EQ(run.rig.session.param(8).u.slider.value, static_cast<double>(117.32433319091797f));
}

// The angle has to come back from the 30 degrees set in prepare(), and the slider has to stand at
// 100.
void expectResetRange(CommandRun& run, const Fault&) {
    EXPECT_EQ(run.rig.session.param(7).u.angle.value, 0);
    EXPECT_EQ(run.rig.session.param(13).u.slider.value, 100.0);
}

void expectFinishedShutdown(CommandRun& run, const Fault&) {
    EXPECT_EQ(run.rig.host.input().globalData, nullptr);
    EXPECT_EQ(run.rig.host.strings().registeredCount(), 0u);
}

// Stands in the function field of faults that hit the host as a whole. No single call belongs to
// them, so the test does not ask whether one was made to fail.
constexpr HostFunction kWholeHost = HostFunction::Main;
// Name and version as they appear in the host's violation messages, where the test searches for
// them between quotation marks.
constexpr const char* kPixelSuite = "PF Pixel Format Suite/1";
constexpr const char* kGroupSuite = "PF Group Param Suite/1";
constexpr const char* kUtilsSuite = "PF Param Utils Suite/2";

// The outcome required for each kind of failure. The commands differ on a missing suite:
// GlobalSetup writes a message and returns 0, DefineParameters and Render write the same message
// and return 516, and a changed preview box passes the host's code on without a message.
const std::vector<Expectation>& expectations() {
    using C = Command;
    using F = HostFunction;
    using M = FaultMode;
    // Built on the first call and kept until the program ends, so the pointers that
    // findExpectation() returns stay valid.
    static const std::vector<Expectation> table = {
        // GlobalSetup
        {C::GlobalSetup, F::RegisterStrings, M::LeavesVariable, Result::InjectedCode, 0, kInitFailed, nullptr, expectNoGlobalData},
        {C::GlobalSetup, F::RegisterStrings, M::LeavesZero, Result::InjectedCode, 0, kInitFailed, nullptr, expectNoGlobalData},
        {C::GlobalSetup, F::RegisterStrings, M::LeavesOther, Result::InjectedCode, 0, kInitFailed, nullptr, expectNoGlobalData},
        {C::GlobalSetup, F::NewHandle, M::NullResult, Result::Fixed, kOutOfMemory, kInitFailed, nullptr, expectNoGlobalData},
        {C::GlobalSetup, F::AcquireSuite, M::CodeWithoutSuite, Result::Zero, 0, kAcquireFailed, nullptr, expectGlobalDataWithoutFormats},
        {C::GlobalSetup, F::AcquireSuite, M::ZeroWithoutSuite, Result::Zero, 0, kAcquireFailed, nullptr, expectGlobalDataWithoutFormats},
        {C::GlobalSetup, F::AcquireSuite, M::CodeWithSuite, Result::Zero, 0, nullptr, nullptr, expectFormats(9)},
        {C::GlobalSetup, F::ClearSupportedPixelFormats, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectFormats(9)},
        {C::GlobalSetup, F::AddSupportedPixelFormat, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectFormats(8)},
        {C::GlobalSetup, F::ReleaseSuite, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectFormats(9)},
        {C::GlobalSetup, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, kAcquireFailed, nullptr, expectGlobalDataWithoutFormats},
        {C::GlobalSetup, kWholeHost, M::RegistryVanishes, Result::Zero, 0, kReleaseFailed, kPixelSuite, expectFormats(9)},
        // DefineParameters
        {C::DefineParameters, F::AcquireSuite, M::CodeWithoutSuite, Result::Fixed, kSuiteFailed, kAcquireFailed, nullptr, expectParameters(0, false)},
        {C::DefineParameters, F::AcquireSuite, M::ZeroWithoutSuite, Result::Fixed, kSuiteFailed, kAcquireFailed, nullptr, expectParameters(0, false)},
        {C::DefineParameters, F::AcquireSuite, M::CodeWithSuite, Result::Zero, 0, nullptr, nullptr, expectParameters(43, true)},
        {C::DefineParameters, F::LookupString, M::NullResult, Result::Zero, 0, nullptr, nullptr, expectParameters(43, true)},
        {C::DefineParameters, F::AddParam, M::ReturnCode, Result::InjectedCode, 0, nullptr, nullptr, expectStopAtParameter},
        {C::DefineParameters, F::ConfigureGroup, M::ReturnCode, Result::InjectedCode, 0, nullptr, nullptr, expectStopAtGroup},
        {C::DefineParameters, F::ReleaseSuite, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectParameters(43, true)},
        {C::DefineParameters, kWholeHost, M::NoSuiteRegistry, Result::Fixed, kSuiteFailed, kAcquireFailed, nullptr, expectParameters(0, false)},
        {C::DefineParameters, kWholeHost, M::RegistryVanishes, Result::Zero, 0, kReleaseFailed, kGroupSuite, expectParameters(43, true)},
        // SequenceSetup and SequenceRestore
        {C::SequenceSetup, F::NewHandle, M::NullResult, Result::Zero, 0, nullptr, nullptr, expectNoSequence},
        {C::SequenceSetup, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, nullptr},
        {C::SequenceSetup, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, nullptr},
        {C::SequenceRestoreKept, F::HandleSize, M::NullResult, Result::Zero, 0, nullptr, nullptr, expectReplacedSequence},
        {C::SequenceRestoreKept, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, nullptr},
        {C::SequenceRestoreKept, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, nullptr},
        {C::SequenceRestoreWrongSize, F::HandleSize, M::NullResult, Result::Zero, 0, nullptr, nullptr, expectReplacedSequence},
        {C::SequenceRestoreWrongSize, F::NewHandle, M::NullResult, Result::Zero, 0, nullptr, nullptr, expectDisposedWithoutReplacement},
        {C::SequenceRestoreWrongSize, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, expectReplacedSequence},
        {C::SequenceRestoreWrongSize, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, expectReplacedSequence},
        {C::SequenceRestoreNone, F::NewHandle, M::NullResult, Result::Zero, 0, nullptr, nullptr, expectNoSequence},
        {C::SequenceRestoreNone, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, nullptr},
        {C::SequenceRestoreNone, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, nullptr},
        // Render
        {C::Render, F::AcquireSuite, M::CodeWithoutSuite, Result::Fixed, kSuiteFailed, kAcquireFailed, nullptr, expectRendered(false, false)},
        {C::Render, F::AcquireSuite, M::ZeroWithoutSuite, Result::Fixed, kSuiteFailed, kAcquireFailed, nullptr, expectRendered(false, false)},
        {C::Render, F::AcquireSuite, M::CodeWithSuite, Result::Zero, 0, nullptr, nullptr, expectRendered(true, true)},
        {C::Render, F::GetPixelFormat, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectRenderedWithoutTheFailedAnswer},
        {C::Render, F::ReleaseSuite, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectRendered(true, true)},
        {C::Render, kWholeHost, M::NoSuiteRegistry, Result::Fixed, kSuiteFailed, kAcquireFailed, nullptr, expectRendered(false, false)},
        {C::Render, kWholeHost, M::RegistryVanishes, Result::Fixed, kSuiteFailed, kReleaseFailed, kPixelSuite, expectRendered(true, true)},
        // ParamChanged: the preview exclusivity tells the host through the Param Utils Suite.
        // A host that returns an error code with a suite has the suite counted as acquired;
        // the module returns the code and releases nothing.
        {C::PreviewChange, F::AcquireSuite, M::CodeWithoutSuite, Result::InjectedCode, 0, nullptr, nullptr, expectPreviewFlags(0)},
        {C::PreviewChange, F::AcquireSuite, M::CodeWithSuite, Result::InjectedCode, 0, nullptr, kUtilsSuite, expectPreviewFlags(0)},
        {C::PreviewChange, F::AcquireSuite, M::ZeroWithoutSuite, Result::Zero, 0, nullptr, nullptr, expectPreviewFlags(0)},
        {C::PreviewChange, F::UpdateParamUI, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectPreviewFlags(36)},
        {C::PreviewChange, F::ReleaseSuite, M::ReturnCode, Result::Zero, 0, nullptr, nullptr, expectPreviewFlags(37)},
        {C::PreviewChange, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, expectPreviewFlags(0)},
        {C::PreviewChange, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, expectPreviewFlags(37)},
        {C::ColourPick, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, expectPickedBalance},
        {C::ColourPick, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, expectPickedBalance},
        {C::Reset, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, expectResetRange},
        {C::Reset, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, expectResetRange},
        // GlobalShutdown calls only functions without a result.
        {C::GlobalShutdown, kWholeHost, M::NoSuiteRegistry, Result::Zero, 0, nullptr, nullptr, expectFinishedShutdown},
        {C::GlobalShutdown, kWholeHost, M::RegistryVanishes, Result::Zero, 0, nullptr, nullptr, expectFinishedShutdown},
    };
    return table;
}

// Returns the first matching row, so a second row with the same command, function and mode would
// never be used. Null means that no outcome has been laid down, which the test treats as a
// failure.
const Expectation* findExpectation(Command command, const Fault& fault) {
    for (const Expectation& e : expectations()) {
        if (e.command == command && e.function == fault.function && e.mode == fault.mode) return &e;
    }
    return nullptr;
}

// The ways each function can fail; functions without a result cannot.
std::vector<FaultMode> failureModes(HostFunction function) {
    switch (function) {
        case HostFunction::RegisterStrings: return {FaultMode::LeavesVariable, FaultMode::LeavesZero, FaultMode::LeavesOther};
        case HostFunction::AcquireSuite:
            return {FaultMode::CodeWithoutSuite, FaultMode::CodeWithSuite, FaultMode::ZeroWithoutSuite};
        case HostFunction::NewHandle:
        case HostFunction::LookupString:
        case HostFunction::HandleSize: return {FaultMode::NullResult};
        case HostFunction::AddParam:
        case HostFunction::ReleaseSuite:
        case HostFunction::AddSupportedPixelFormat:
        case HostFunction::ClearSupportedPixelFormats:
        case HostFunction::GetPixelFormat:
        case HostFunction::ConfigureGroup:
        case HostFunction::UpdateParamUI: return {FaultMode::ReturnCode};
        // An empty list yields no faults in faultsFor(). Main ends up here too, as its failures
        // are added separately.
        default: return {};
    }
}

// One fault for every call that a clean run of the command makes, and the whole-host failures.
std::vector<Fault> faultsFor(Command command) {
    // Lives until the function returns, so the clean run's host and injector are gone before the
    // first failing run is set up.
    CommandRun clean;
    prepare(clean, command);
    runCommand(clean, command);
    std::map<HostFunction, int> calls;
    // Takes only the calls of the command itself; those that prepare() caused would give faults
    // that cannot occur once the injector is armed.
    for (const HostCall& call : clean.rig.host.log().sinceLastMain()) ++calls[call.function];

    std::vector<Fault> faults;
    for (const auto& [function, count] : calls) {
        for (FaultMode mode : failureModes(function)) {
            // Counts from 1, as Fault::occurrence does. The code names the call: the 43 calls of
            // addParam get 601 to 643. None of the codes is 0, 4 or 516, so a passed-on code
            // cannot be mistaken for one of the module's own.
            for (int k = 1; k <= count; ++k) faults.push_back(Fault{function, mode, k, 600 + k});
        }
    }
    // Added to each command whatever calls it made, so commands that use no suite are also run
    // without a registry.
    faults.push_back(Fault{kWholeHost, FaultMode::NoSuiteRegistry, 1, 0});
    faults.push_back(Fault{kWholeHost, FaultMode::RegistryVanishes, 1, 0});
    return faults;
}

// Adds up over all scenarios; InjectedCount prints it at the end.
std::size_t gInjected = 0;

class HostFailureMatrix : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override { ASSERT_TRUE(module().loaded()) << module().error(); }
};

TEST_P(HostFailureMatrix, EveryFailingCallIsSurvived) {
    const Scenario& scenario = GetParam();
    const std::vector<Fault> faults = faultsFor(scenario.command);
    ASSERT_FALSE(faults.empty());
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(scenario.name) + ": " + describe(fault));
        const Expectation* expected = findExpectation(scenario.command, fault);
        // A call that the module newly makes turns up here as a fault without a row. The scenario
        // stops until the table says what should happen.
        ASSERT_NE(expected, nullptr) << "no expected outcome for this failure";

        CommandRun run;
        prepare(run, scenario.command);
        // Drops what prepare() may have recorded, so the list read after the command holds only
        // the command's violations.
        run.rig.host.takeViolations();
        // Occurrences are counted from here; armed any earlier, the injector would count the calls
        // of prepare() as well.
        run.rig.injector.arm(fault);
        run.result = runCommand(run, scenario.command);
        // Read before disarm(), so the answer does not depend on what disarming resets.
        const bool fired = run.rig.injector.fired();
        run.rig.injector.disarm();
        ++gInjected;

        // RegistryVanishes takes effect only once a suite has been handed out, which a command
        // such as SequenceSetup never asks for, so an unfired whole-host fault is no error.
        if (fault.function != kWholeHost) {
            EXPECT_TRUE(fired) << "the failing call was not made";
        }
        // If the third addParam fails, the row says InjectedCode and 603 is expected. A Render
        // without its suite says Fixed and expects 516.
        const std::int32_t expectedResult = expected->result == Result::Zero           ? 0
                                            : expected->result == Result::InjectedCode ? fault.code
                                                                                       : expected->fixed;
        EXPECT_EQ(run.result, expectedResult);
        TestHost& host = run.rig.host;
        if (expected->message != nullptr) {
            // Bit 0x100 of outFlags goes with a message: it must be set when the row has one and
            // clear when it has none.
            EXPECT_NE(host.output().outFlags & 0x100u, 0u);
            EXPECT_EQ(host.message(), expected->message);
        } else {
            EXPECT_EQ(host.output().outFlags & 0x100u, 0u) << host.message();
        }
        // Has to run before finishSession(), which renders and shuts down and so changes the
        // records that the checks read.
        if (expected->check) expected->check(run, fault);

        std::vector<std::string> violations = host.takeViolations();
        // Some failures leave the suite counted as acquired, and the host must have said so. One
        // matching entry is required and removed, so a second one for the same suite is still
        // reported below.
        if (expected->unreleasedSuite != nullptr) {
            const std::string unreleased = std::string("\"") + expected->unreleasedSuite + "\" acquired";
            const auto it = std::find_if(violations.begin(), violations.end(), [&](const std::string& v) {
                return v.find(unreleased) != std::string::npos;
            });
            EXPECT_NE(it, violations.end()) << "the host counts the suite as still acquired";
            if (it != violations.end()) violations.erase(it);
        }
        for (const std::string& v : violations) ADD_FAILURE() << "violation during the command: " << v;

        // The injector is disarmed by now, so each command in here is expected to succeed on what
        // the failure left behind.
        finishSession(run, scenario.command);
        for (const std::string& v : host.takeViolations()) ADD_FAILURE() << "violation later in the session: " << v;
        // Asked after the shutdown, when no handle made by the module should be left without an
        // owner.
        EXPECT_EQ(strayModuleHandles(host), 0u) << "handles that the module created and nobody holds";
        EXPECT_TRUE(run.rig.check.problems.empty()) << run.rig.check.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, HostFailureMatrix, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             std::string id;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "SequenceRestore of a 2051-byte block" becomes
                             // SequenceRestore_of_a_2051_byte_block. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char c : name) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return id;
                         });

// The count of injected failures, for the record of a run.
class InjectedCount : public ::testing::Environment {
public:
    // Runs after the last test, when gInjected has its final value.
    void TearDown() override { std::printf("host failure matrix: %zu failure cases injected\n", gInjected); }
};
// Initialising this constant registers the environment before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto* const kInjectedCount = ::testing::AddGlobalTestEnvironment(new InjectedCount);

}  // namespace
}  // namespace ovfx::test
