// A host of our own that drives the module through `main` exactly as a video editor does:
// it lays out the InputRecord, OutputRecord and output ImageRecord at their offsets,
// implements every callback and the three suites, logs each call, tracks handles, string
// tables and suites, and injects the failures of HostFailures.
//
// The callbacks get no context pointer, so they find their host through a thread-local
// "current host" that call() sets for the duration of each call of main (and restores
// afterwards, so hosts can nest). One TestHost per thread: a host is not thread-safe, but
// hosts on different threads never share state. A callback that arrives while no host is
// current (outside main, or on a thread the module started) fails: null, 0 or code 1.
//
// Records are allocated larger than their structs, and every byte that is not a field
// the host fills starts as a sentinel pattern. After each call of main the host compares
// the records with their state before the call: the module may write only
// InputRecord.globalData, the six OutputRecord fields, and nothing of the output
// ImageRecord. Any other change, an unreleased suite, a dispose of an unknown or already
// disposed handle, a damaged handle guard, more than one message, a wrong effectRef and
// the like are recorded as violations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "protocol/host_records.h"
#include "hostkit/call_log.h"
#include "hostkit/entry_point.h"
#include "hostkit/handle_registry.h"
#include "hostkit/host_failures.h"
#include "hostkit/string_registry.h"
#include "pixels/pixel_formats.h"

namespace ovfx::host {

// A copy of a record that the module passed to addParam, with its label text.
struct AddedParam {
    std::int32_t index = 0;  // as passed; -1 appends
    ParamRecord record{};
    bool hasLabel = false;  // check boxes and buttons with a non-null label
    std::string label;
};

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

struct HostCallbacks;

class TestHost {
public:
    static constexpr std::size_t kInputStorage = 0x200;
    static constexpr std::size_t kOutputStorage = 0x200;
    static constexpr std::size_t kImageStorage = 0x40;

    explicit TestHost(EntryPoint main);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Calls main with this host's records; the other arguments are the caller's.
    std::int32_t call(std::int32_t command, ParamRecord** params = nullptr, ImageRecord* outputImage = nullptr,
                      void* extra = nullptr);

    // The host whose call of main is running on this thread, or null.
    static TestHost* current();

    InputRecord& input() { return *input_; }
    OutputRecord& output() { return *output_; }
    // Host-owned storage for the ImageRecord of the output frame.
    ImageRecord& outputImage() { return *outputImage_; }
    EffectRef effectRef() const { return effectRef_; }

    // Whole allocations, host-owned bytes beyond the structs included.
    std::vector<unsigned char> inputBytes() const;
    std::vector<unsigned char> outputBytes() const;
    // outFlags 0 and an empty message buffer, before a command whose report is examined.
    void clearReport();
    // The text in OutputRecord.message, up to its terminating zero.
    std::string message() const;

    HandleRegistry& handles() { return handles_; }
    StringRegistry& strings() { return strings_; }
    const CallLog& log() const { return log_; }
    void clearLog() { log_.clear(); }
    HostFailures& failures() { return failures_; }

    const std::vector<AddedParam>& addedParams() const { return addedParams_; }
    void clearAddedParams() { addedParams_.clear(); }
    const std::vector<ovfx::pixels::PixelFormat>& supportedFormats() const { return supportedFormats_; }
    const std::vector<GroupConfiguration>& groupConfigurations() const { return groupConfigurations_; }
    const std::vector<ParamUIUpdate>& paramUIUpdates() const { return paramUIUpdates_; }
    void clearParamUIUpdates() { paramUIUpdates_.clear(); }
    const std::vector<HostMessage>& messages() const { return messages_; }
    std::size_t messagesInLastCommand() const { return messages_.size() - messagesBeforeCall_; }

    // What getPixelFormat answers for an image; an image without one gets no answer
    // (the caller's default stays).
    void setPixelFormat(const ImageRecord* image, ovfx::pixels::PixelFormat format);
    void forgetPixelFormat(const ImageRecord* image);

    // Acquisitions not yet released, by "name/version".
    const std::map<std::string, int>& outstandingSuites() const { return outstandingSuites_; }

    const std::vector<std::string>& violations() const { return violations_; }
    // Returns the violations recorded so far and forgets them.
    std::vector<std::string> takeViolations();
    std::string describeViolations() const;

private:
    friend struct HostCallbacks;

    void violation(std::string what);
    void checkRecordsAfterCall(std::int32_t command, const std::vector<unsigned char>& inputBefore,
                               const std::vector<unsigned char>& outputBefore,
                               const std::vector<unsigned char>& imageBefore, bool imageOwned);
    bool isOutputMessage(const char* destination) const;

    EntryPoint main_;
    EffectRef effectRef_;

    alignas(16) unsigned char inputStorage_[kInputStorage];
    alignas(16) unsigned char outputStorage_[kOutputStorage];
    alignas(16) unsigned char imageStorage_[kImageStorage];
    InputRecord* input_;
    OutputRecord* output_;
    ImageRecord* outputImage_;
    UtilityTable utilities_;
    SuiteRegistry registry_;
    bool registryDropped_ = false;

    HandleRegistry handles_;
    StringRegistry strings_;
    CallLog log_;
    HostFailures failures_;

    std::vector<AddedParam> addedParams_;
    std::vector<ovfx::pixels::PixelFormat> supportedFormats_;
    std::map<const ImageRecord*, ovfx::pixels::PixelFormat> imageFormats_;
    std::vector<GroupConfiguration> groupConfigurations_;
    std::vector<ParamUIUpdate> paramUIUpdates_;
    std::vector<HostMessage> messages_;
    std::size_t messagesBeforeCall_ = 0;
    std::map<std::string, int> outstandingSuites_;
    // Non-zero values left in the module's variable by a failing registerStrings: the
    // module may release them, since only it can tell them from a registration.
    std::set<StringRegistration> failedRegistrations_;
    std::vector<std::string> violations_;
};

// The byte that a host-owned byte at `offset` of a record holds until someone writes it.
unsigned char sentinelByte(std::size_t offset);

}  // namespace ovfx::host
