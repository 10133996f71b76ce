// The tests' host: the host kit's Host with an observer that logs each call, injects the
// failures of HostFailures and checks what the module does against the protocol. It drives
// the module through `main` exactly as a video editor does, and a test reads afterwards
// what the module asked and what it broke.
//
// The records' bytes that are no field of the host start as a sentinel pattern. After each
// call of main the host compares the records with their state before the call (see
// record_checks.h). Any change outside the module's fields, an unreleased suite, a dispose
// of an unknown or already disposed handle, a damaged handle guard, more than one message,
// a wrong effectRef and the like are recorded as violations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hostkit/host.h"
#include "tests/test_host/call_log.h"
#include "tests/test_host/host_failures.h"
#include "tests/test_host/record_checks.h"

namespace ovfx::test {

struct GroupConfiguration {
    std::int32_t index = 0;
    std::int32_t value = 0;
    std::size_t paramsAdded = 0;  // addParam copies kept when configureGroup was called
    std::int32_t result = 0;
};

struct ParamUIUpdate {
    std::int32_t index = 0;
    const ParamRecord* address = nullptr;
    ParamRecord record{};  // as it stood at the call
};

// A text written into OutputRecord.message.
struct HostMessage {
    HostFunction via = HostFunction::PrintText;  // PrintText or CopyText
    std::string text;
};

// The observer comes first among the bases, so that it exists when the Host is handed it.
class TestHost : private host::HostObserver, public host::Host {
public:
    explicit TestHost(host::EntryPoint main);

    const CallLog& log() const { return log_; }
    void clearLog() { log_.clear(); }
    HostFailures& failures() { return failures_; }

    const std::vector<GroupConfiguration>& groupConfigurations() const { return groupConfigurations_; }
    const std::vector<ParamUIUpdate>& paramUIUpdates() const { return paramUIUpdates_; }
    void clearParamUIUpdates() { paramUIUpdates_.clear(); }
    const std::vector<HostMessage>& messages() const { return messages_; }
    std::size_t messagesInLastCommand() const { return messages_.size() - messagesBeforeCall_; }
    // Acquisitions not yet released, by "name/version".
    const std::map<std::string, int>& outstandingSuites() const { return outstandingSuites_; }
    // The block's bytes as they stood when the module disposed of it; null if it did not.
    const std::vector<unsigned char>* contentsAtDispose(Handle handle) const;

    const std::vector<std::string>& violations() const { return violations_; }
    // Returns the violations recorded so far and forgets them.
    std::vector<std::string> takeViolations();
    std::string describeViolations() const;

private:
    void violation(std::string what);
    void checkEffect(const char* function, EffectRef effect);

    // host::HostObserver
    void commandStarting(host::Host&, const host::CommandCall& call) override;
    void commandFinished(host::Host&, const host::CommandCall& call, std::int32_t result) override;
    std::optional<std::int32_t> addParamFailure(host::Host&, EffectRef, std::int32_t, const ParamRecord&) override;
    void paramAdded(host::Host&, EffectRef effect, std::int32_t index, const ParamRecord* param,
                    std::int32_t result) override;
    std::optional<std::int32_t> registerStringsFailure(host::Host&, StringRegistration* registration,
                                                       std::int32_t magic) override;
    void stringsRegistered(host::Host&, const StringRegistration* registration, std::int32_t magic,
                           StringRegistration valueOnEntry, std::int32_t result) override;
    bool lookupStringFails(host::Host&, StringRegistration, std::int32_t entry) override;
    void stringLookedUp(host::Host&, StringRegistration registration, std::int32_t entry, std::int32_t reserved1,
                        std::int32_t reserved2, const char* text, bool registered) override;
    void stringsReleased(host::Host&, const StringRegistration* registration, bool released) override;
    bool newHandleFails(host::Host&, std::uint64_t size) override;
    void handleCreated(host::Host&, std::uint64_t size, Handle handle) override;
    void handleDisposing(host::Host&, Handle handle) override;
    void handleDisposed(host::Host&, Handle handle, host::DisposeOutcome outcome) override;
    void handleSizeAsked(host::Host&, Handle handle, std::optional<std::uint64_t> size) override;
    void textWritten(host::Host&, host::TextFunction function, const char* destination, const char* text) override;
    void answeringSuite(host::Host&, const char* name, std::int32_t version, host::SuiteAnswer& answer) override;
    void suiteAcquired(host::Host&, const char* name, std::int32_t version, const void* const* suite,
                       const host::SuiteAnswer& answer) override;
    void suiteReleased(host::Host&, const char* name, std::int32_t version, std::int32_t result) override;
    void pixelFormatAdded(host::Host&, EffectRef effect, std::uint32_t pixelFormat) override;
    void pixelFormatsCleared(host::Host&, EffectRef effect) override;
    void pixelFormatAsked(host::Host&, const ImageRecord* image, const std::uint32_t* destination,
                          std::optional<ovfx::pixels::PixelFormat> answered) override;
    std::optional<std::int32_t> configureGroupFailure(host::Host&, EffectRef, std::int32_t, std::int32_t) override;
    void groupConfigured(host::Host&, EffectRef effect, std::int32_t index, std::int32_t value,
                         std::int32_t result) override;
    void paramUIUpdated(host::Host&, EffectRef effect, std::int32_t index, const ParamRecord* param) override;
    void unusedSlotCalled(host::Host&) override;

    CallLog log_;
    HostFailures failures_;
    RecordSnapshot before_;
    std::size_t mainCall_ = 0;  // the log entry of the running call of main
    bool registryDropped_ = false;

    std::vector<GroupConfiguration> groupConfigurations_;
    std::vector<ParamUIUpdate> paramUIUpdates_;
    std::vector<HostMessage> messages_;
    std::size_t messagesBeforeCall_ = 0;
    std::map<std::string, int> outstandingSuites_;
    // Non-zero values left in the module's variable by a failing registerStrings: the
    // module may release them, since only it can tell them from a registration.
    std::set<StringRegistration> failedRegistrations_;
    std::map<Handle, std::vector<unsigned char>> disposedContents_;
    std::vector<std::string> violations_;
};

}  // namespace ovfx::test
