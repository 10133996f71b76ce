// A host of the module's exported `main`, as a video editor is: it lays out the
// InputRecord, OutputRecord and output ImageRecord at their offsets, implements every
// callback and the three suites, and keeps the handles, the string tables, the parameter
// definitions and the pixel formats that the module hands over.
//
// The callbacks get no context pointer, so they find their host through a thread-local
// "current host" that call() sets for the duration of each call of main (and restores
// afterwards, so hosts can nest). One Host per thread: a host is not thread-safe, but
// hosts on different threads never share state. A callback that arrives while no host is
// current (outside main, or on a thread the module started) fails: null, 0 or code 1.
//
// An observer (none by default) hears every command and callback and may make the host
// answer as a failing host would; see host_observer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostkit/entry_point.h"
#include "hostkit/handle_registry.h"
#include "hostkit/host_observer.h"
#include "hostkit/string_registry.h"
#include "pixels/pixel_formats.h"
#include "protocol/host_records.h"

namespace ovfx::host {

// The code that acquireSuite returns for a suite it does not have.
inline constexpr std::int32_t kSuiteMissingCode = 1;

// A copy of a record that the module passed to addParam, with its label text.
struct AddedParam {
    std::int32_t index = 0;  // as passed; -1 appends
    ParamRecord record{};
    bool hasLabel = false;  // check boxes and buttons with a non-null label
    std::string label;
};

struct HostCallbacks;

class Host {
public:
    // Each record lies at the start of a larger allocation owned by the host.
    static constexpr std::size_t kInputStorage = 0x200;
    static constexpr std::size_t kOutputStorage = 0x200;
    static constexpr std::size_t kImageStorage = 0x40;

    // What the bytes of the allocations that are no field of the host hold at the start:
    // the byte for each offset. Null: zero.
    using SpareBytes = unsigned char (*)(std::size_t offset);

    explicit Host(EntryPoint main, HostObserver* observer = nullptr, SpareBytes spareBytes = nullptr);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Calls main with this host's records; the other arguments are the caller's.
    std::int32_t call(std::int32_t command, ParamRecord** params = nullptr, ImageRecord* outputImage = nullptr,
                      void* extra = nullptr);

    // The host whose call of main is running on this thread, or null.
    static Host* current();

    InputRecord& input() { return *input_; }
    const InputRecord& input() const { return *input_; }
    OutputRecord& output() { return *output_; }
    const OutputRecord& output() const { return *output_; }
    // Host-owned storage for the ImageRecord of the output frame.
    ImageRecord& outputImage() { return *outputImage_; }
    const ImageRecord& outputImage() const { return *outputImage_; }
    EffectRef effectRef() const { return effectRef_; }
    // The registry that the host puts into InputRecord.suiteRegistry before each call.
    SuiteRegistry& suiteRegistry() { return registry_; }

    // Whole allocations, host-owned bytes beyond the structs included.
    std::vector<unsigned char> inputBytes() const;
    std::vector<unsigned char> outputBytes() const;
    std::vector<unsigned char> outputImageBytes() const;
    // outFlags 0 and an empty message buffer, before a command whose report is examined.
    void clearReport();
    // The text in OutputRecord.message, up to its terminating zero.
    std::string message() const;
    bool isOutputMessage(const char* destination) const { return destination == output_->message; }

    HandleRegistry& handles() { return handles_; }
    const HandleRegistry& handles() const { return handles_; }
    StringRegistry& strings() { return strings_; }
    const StringRegistry& strings() const { return strings_; }

    // The records that addParam received since the last clearAddedParams, in order.
    const std::vector<AddedParam>& addedParams() const { return addedParams_; }
    void clearAddedParams() { addedParams_.clear(); }
    // The formats that the module registered, in order.
    const std::vector<ovfx::pixels::PixelFormat>& supportedFormats() const { return supportedFormats_; }

    // What getPixelFormat answers for an image; an image without one gets no answer
    // (the caller's default stays).
    void setPixelFormat(const ImageRecord* image, ovfx::pixels::PixelFormat format);
    void forgetPixelFormat(const ImageRecord* image);

private:
    friend struct HostCallbacks;

    HostObserver& observer() { return *observer_; }

    EntryPoint main_;
    HostObserver* observer_;
    EffectRef effectRef_;

    alignas(16) unsigned char inputStorage_[kInputStorage];
    alignas(16) unsigned char outputStorage_[kOutputStorage];
    alignas(16) unsigned char imageStorage_[kImageStorage];
    InputRecord* input_;
    OutputRecord* output_;
    ImageRecord* outputImage_;
    UtilityTable utilities_;
    SuiteRegistry registry_;

    HandleRegistry handles_;
    StringRegistry strings_;

    std::vector<AddedParam> addedParams_;
    std::vector<ovfx::pixels::PixelFormat> supportedFormats_;
    std::map<const ImageRecord*, ovfx::pixels::PixelFormat> imageFormats_;
};

}  // namespace ovfx::host
