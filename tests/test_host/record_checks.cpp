/*
 * Finds bytes of the host's records that changed during a command although the module may not
 * write them. A snapshot copies the records' bytes before the call, and recordChanges compares it
 * with the host's bytes afterwards, byte by byte against tables of writable ranges. Each record
 * with forbidden changes yields one line, so an empty result means none were found. A write that
 * stores the value already there goes unnoticed, which is why a varied fill pattern helps.
 */
#include "tests/test_host/record_checks.h"

#include <cstdio>

namespace ovfx::test {

namespace {

// Half-open: begin is included, end is not.
struct ByteRange {
    std::size_t begin;
    std::size_t end;
};

// The bytes that the module may write in the records.
constexpr ByteRange kInputWritable[] = {{offsetof(InputRecord, globalData), offsetof(InputRecord, globalData) + 4}};
constexpr ByteRange kOutputWritable[] = {
    {offsetof(OutputRecord, version), offsetof(OutputRecord, version) + 4},
    {offsetof(OutputRecord, globalData), offsetof(OutputRecord, sequenceData) + 4},  // with paramCount
    {offsetof(OutputRecord, outFlags), offsetof(OutputRecord, message) + kOutputMessageCapacity},
};
// An array cannot have zero length, so one empty range stands for none; no offset satisfies it.
constexpr ByteRange kNothingWritable[] = {{0, 0}};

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

// The changed bytes outside the writable ranges as one line; empty when there are none.
template <std::size_t N>
std::string changedBytes(const char* record, const std::vector<unsigned char>& before,
                         const std::vector<unsigned char>& after, const ByteRange (&allowed)[N]) {
    // The loop runs over the size of before, so after must be at least as long.
    std::string changed;
    int shown = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i] || writable(allowed, i)) continue;
        // Every forbidden change is counted but only the first eight offsets are listed: ten
        // changes give "10 byte(s)", eight offsets and "...".
        if (shown++ < 8) changed += " " + hex(i);
    }
    if (shown == 0) return {};
    return std::string(record) + ": " + std::to_string(shown) + " byte(s) outside the module's fields changed, at" +
           changed + (shown > 8 ? " ..." : "");
}

}  // namespace

// As 37 is odd, any 256 consecutive offsets get 256 different values; offset 0 gives 0xA5 and
// offset 1 gives 0x80.
unsigned char sentinelByte(std::size_t offset) { return static_cast<unsigned char>(0xA5 ^ (offset * 37)); }

RecordSnapshot RecordSnapshot::of(const host::Host& host, const host::CommandCall& call) {
    RecordSnapshot snapshot;
    snapshot.input = host.inputBytes();
    snapshot.output = host.outputBytes();
    snapshot.image = host.outputImageBytes();
    // Compared by address: true only when the command is given the host's own image record, and
    // recordChanges skips the image otherwise.
    snapshot.imageOwned = call.outputImage == &host.outputImage();
    return snapshot;
}

std::vector<std::string> recordChanges(const host::Host& host, const RecordSnapshot& before, std::int32_t command) {
    const std::string prefix = "command " + std::to_string(command) + ": ";
    std::vector<std::string> changes;
    std::string changed = changedBytes("InputRecord", before.input, host.inputBytes(), kInputWritable);
    if (!changed.empty()) changes.push_back(prefix + changed);
    changed = changedBytes("OutputRecord", before.output, host.outputBytes(), kOutputWritable);
    if (!changed.empty()) changes.push_back(prefix + changed);
    if (before.imageOwned) {
        changed = changedBytes("output ImageRecord", before.image, host.outputImageBytes(), kNothingWritable);
        if (!changed.empty()) changes.push_back(prefix + changed);
    }
    return changes;
}

}  // namespace ovfx::test
