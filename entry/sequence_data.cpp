// SequenceSetup and SequenceRestore: every sequence owns one HistogramBlock handle.
#include "entry/commands.h"
#include "protocol/histogram_block.h"

namespace ovfx {

namespace {
constexpr std::uint64_t kSequenceDataSize = sizeof(ovfx::HistogramBlock);
static_assert(kSequenceDataSize == 2052);
}  // namespace

std::int32_t sequenceSetup(InputRecord* input, OutputRecord* output) {
    // A failed allocation leaves a null handle; the host sees it and renders without data.
    output->sequenceData = input->utilities->newHandle(kSequenceDataSize);
    return 0;
}

std::int32_t sequenceRestore(InputRecord* input, OutputRecord* output) {
    const Handle existing = input->sequenceData;
    if (existing != nullptr && input->utilities->handleSize(existing) == kSequenceDataSize) {
        output->sequenceData = existing;
        return 0;
    }
    if (existing != nullptr) input->utilities->disposeHandle(existing);
    output->sequenceData = input->utilities->newHandle(kSequenceDataSize);
    return 0;
}

}  // namespace ovfx
