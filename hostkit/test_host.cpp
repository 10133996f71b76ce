/*
 * Runs a module's main against records laid over sentinel-filled storage and collects breaches of
 * the protocol as violation texts. The constructor prepares the records and installs the
 * callbacks. call() then snapshots the storage, makes this host current for the thread, runs main,
 * and compares the storage with the snapshots. Violations accumulate over calls until
 * takeViolations() empties the list, while the output report stays until clearReport() or the
 * module overwrites it.
 */
#include "hostkit/test_host.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "hostkit/host_callbacks.h"

namespace ovfx::host {

// The records are overlaid on these byte arrays, so each array must hold its whole record. Bytes
// beyond the record keep their sentinels and reveal writes past its end.
static_assert(sizeof(InputRecord) <= TestHost::kInputStorage);
static_assert(sizeof(OutputRecord) <= TestHost::kOutputStorage);
static_assert(sizeof(ImageRecord) <= TestHost::kImageStorage);

namespace {

// Callbacks get no context argument, so this is how they can find the host whose main is running;
// one per thread keeps hosts on different threads apart.
thread_local TestHost* tCurrentHost = nullptr;

// Atomic, so that hosts constructed at the same time on different threads still get different
// effect references.
std::atomic<std::int32_t> gNextEffect{0};

// Half open: begin belongs to the range, end does not.
struct ByteRange {
    std::size_t begin;
    std::size_t end;
};

// The bytes that the module may write in the records.
constexpr ByteRange kInputWritable[] = {{offsetof(InputRecord, globalData), offsetof(InputRecord, globalData) + 4}};
// A byte missing from these ranges is reported when a command changes it, so a field that the
// module may newly write has to be added here.
constexpr ByteRange kOutputWritable[] = {
    {offsetof(OutputRecord, version), offsetof(OutputRecord, version) + 4},
    {offsetof(OutputRecord, globalData), offsetof(OutputRecord, sequenceData) + 4},  // with paramCount
    {offsetof(OutputRecord, outFlags), offsetof(OutputRecord, message) + kOutputMessageCapacity},
};

template <std::size_t N>
bool writable(const ByteRange (&ranges)[N], std::size_t offset) {
    for (const ByteRange& range : ranges) {
        if (offset >= range.begin && offset < range.end) return true;
    }
    return false;
}

std::string hex(std::size_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%zX", value);
    return text;
}

// Reports the changed bytes outside the writable ranges as one violation per record.
template <std::size_t N>
std::string changedBytes(const char* record, const std::vector<unsigned char>& before,
                         const std::vector<unsigned char>& after, const ByteRange (&allowed)[N]) {
    std::string changed;
    int shown = 0;
    // Compares byte by byte, so both snapshots must have the same length. All changes are counted
    // but only the first eight offsets are listed: ten changed bytes give "10 byte(s)", eight
    // offsets and " ...".
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i] || writable(allowed, i)) continue;
        if (shown++ < 8) changed += " " + hex(i);
    }
    if (shown == 0) return {};
    return std::string(record) + ": " + std::to_string(shown) + " byte(s) outside the module's fields changed, at" +
           changed + (shown > 8 ? " ..." : "");
}

// An empty range matches no offset, so every changed byte is reported. It stands in for an empty
// array, which C++ does not allow.
constexpr ByteRange kNothingWritable[] = {{0, 0}};

}  // namespace

// The pattern varies with the offset: 0 gives 0xA5, 1 gives 0x80 and 2 gives 0xEF. Neighbouring
// bytes always differ because 37 is odd, so filling several bytes with one value must change at
// least one of them.
unsigned char sentinelByte(std::size_t offset) { return static_cast<unsigned char>(0xA5 ^ (offset * 37)); }

TestHost::TestHost(EntryPoint main)
    : main_(main), effectRef_(0x0EF70000 + gNextEffect.fetch_add(1)), utilities_{}, registry_{} {
    // Sentinels go in first, since filling later would wipe the fields set below. Fields that are
    // not set keep their sentinels.
    for (std::size_t i = 0; i < kInputStorage; ++i) inputStorage_[i] = sentinelByte(i);
    for (std::size_t i = 0; i < kOutputStorage; ++i) outputStorage_[i] = sentinelByte(i);
    for (std::size_t i = 0; i < kImageStorage; ++i) imageStorage_[i] = sentinelByte(i);
    input_ = reinterpret_cast<InputRecord*>(inputStorage_);
    output_ = reinterpret_cast<OutputRecord*>(outputStorage_);
    outputImage_ = reinterpret_cast<ImageRecord*>(imageStorage_);

    // Needs input_ to be set already, because install() writes into the input record as well as
    // the two tables.
    HostCallbacks::install(*this);
    input_->utilities = &utilities_;
    input_->effectRef = effectRef_;
    input_->globalData = nullptr;
    input_->sequenceData = nullptr;
    input_->suiteRegistry = &registry_;

    output_->version = 0;
    output_->globalData = nullptr;
    output_->paramCount = 0;
    output_->sequenceData = nullptr;
    output_->outFlags = 0;
    std::memset(output_->message, 0, kOutputMessageCapacity);

    outputImage_->data = nullptr;
    outputImage_->rowBytes = 0;
    outputImage_->width = 0;
    outputImage_->height = 0;
}

TestHost::~TestHost() {
    // Keeps current() from returning a destroyed host on this thread.
    if (tCurrentHost == this) tCurrentHost = nullptr;
}

TestHost* TestHost::current() { return tCurrentHost; }

std::int32_t TestHost::call(std::int32_t command, ParamRecord** params, ImageRecord* outputImage, void* extra) {
    // Set anew for each call and before the snapshots, so that the host's own change is not
    // reported as the module's.
    input_->suiteRegistry = failures_.noSuiteRegistry ? nullptr : &registry_;
    registryDropped_ = false;
    // A caller may pass an image record of its own; the storage check covers only the host's.
    const bool imageOwned = outputImage == outputImage_;
    const std::vector<unsigned char> inputBefore = inputBytes();
    const std::vector<unsigned char> outputBefore = outputBytes();
    const std::vector<unsigned char> imageBefore(imageStorage_, imageStorage_ + kImageStorage);
    messagesBeforeCall_ = messages_.size();
    outstandingSuites_.clear();

    // An index is kept instead of a reference, which could dangle if the log grows while main
    // runs.
    const std::size_t mainCall = log_.calls().size();
    log_.add(HostFunction::Main).args[0] = command;

    // Restores the previous host instead of null, so a call nested inside another host's call
    // gives the outer one back. The destructor does this even if main throws.
    struct CurrentScope {
        TestHost* previous;
        explicit CurrentScope(TestHost* host) : previous(tCurrentHost) { tCurrentHost = host; }
        ~CurrentScope() { tCurrentHost = previous; }
    };
    std::int32_t result;
    {
        CurrentScope scope(this);
        result = main_(command, input_, output_, params, outputImage, extra);
    }
    log_.at(mainCall).result = result;

    // Must come before the check: suiteRegistry is not among the writable bytes, so a difference
    // left there would be reported as the module's write.
    if (registryDropped_) input_->suiteRegistry = &registry_;
    checkRecordsAfterCall(command, inputBefore, outputBefore, imageBefore, imageOwned);
    if (messagesInLastCommand() > 1) {
        violation("command " + std::to_string(command) + " wrote " + std::to_string(messagesInLastCommand()) +
                  " messages");
    }
    // The map was emptied before main ran, so whatever it holds now was left by this command.
    for (const auto& [suite, count] : outstandingSuites_) {
        violation("command " + std::to_string(command) + " left \"" + suite + "\" acquired " +
                  std::to_string(count) + " time(s)");
    }
    outstandingSuites_.clear();
    return result;
}

void TestHost::checkRecordsAfterCall(std::int32_t command, const std::vector<unsigned char>& inputBefore,
                                     const std::vector<unsigned char>& outputBefore,
                                     const std::vector<unsigned char>& imageBefore, bool imageOwned) {
    const std::string prefix = "command " + std::to_string(command) + ": ";
    std::string changed = changedBytes("InputRecord", inputBefore, inputBytes(), kInputWritable);
    if (!changed.empty()) violation(prefix + changed);
    changed = changedBytes("OutputRecord", outputBefore, outputBytes(), kOutputWritable);
    if (!changed.empty()) violation(prefix + changed);
    if (imageOwned) {
        const std::vector<unsigned char> imageAfter(imageStorage_, imageStorage_ + kImageStorage);
        changed = changedBytes("output ImageRecord", imageBefore, imageAfter, kNothingWritable);
        if (!changed.empty()) violation(prefix + changed);
    }
}

std::vector<unsigned char> TestHost::inputBytes() const {
    return std::vector<unsigned char>(inputStorage_, inputStorage_ + kInputStorage);
}

std::vector<unsigned char> TestHost::outputBytes() const {
    return std::vector<unsigned char>(outputStorage_, outputStorage_ + kOutputStorage);
}

void TestHost::clearReport() {
    output_->outFlags = 0;
    std::memset(output_->message, 0, kOutputMessageCapacity);
}

std::string TestHost::message() const {
    // The length is bounded by the capacity, so a message that fills the whole field without a
    // terminator is still read within it.
    return std::string(output_->message, strnlen(output_->message, kOutputMessageCapacity));
}

// Compares addresses, not text: only a pointer to the start of the message field matches.
bool TestHost::isOutputMessage(const char* destination) const { return destination == output_->message; }

// The key is the record's address, so the format stays with a record that is refilled until it is
// replaced or forgotten.
void TestHost::setPixelFormat(const ImageRecord* image, ovfx::pixels::PixelFormat format) { imageFormats_[image] = format; }

void TestHost::forgetPixelFormat(const ImageRecord* image) { imageFormats_.erase(image); }

void TestHost::violation(std::string what) { violations_.push_back(std::move(what)); }

std::vector<std::string> TestHost::takeViolations() {
    std::vector<std::string> taken;
    // Swapping leaves the list empty, so the next call returns only what was added since;
    // describeViolations() leaves the list as it is.
    taken.swap(violations_);
    return taken;
}

std::string TestHost::describeViolations() const {
    std::string lines;
    for (const std::string& line : violations_) lines += line + "\n";
    return lines;
}

}  // namespace ovfx::host
