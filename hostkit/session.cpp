/*
 * Drives a module through the commands of one sequence and keeps the parameter array that goes
 * with each of them. Each command passes through command(), which hands the host the same array
 * and output image. State comes back by copying: additions recorded by the host become the
 * session's records, and sequence data from the output record becomes input for later commands.
 */
#include "hostkit/session.h"

#include <algorithm>
#include <cstring>

namespace ovfx::host {

Session::Session(Host& host)
    : host_(host), records_(kParamCount), pointers_(kParamCount), labels_(kParamCount) {
    std::memset(records_.data(), 0, records_.size() * sizeof(ParamRecord));
    // The pointers refer to elements of records_, so that vector must not be resized after this;
    // defineParameters() rewrites the elements in place.
    for (std::size_t i = 0; i < records_.size(); ++i) pointers_[i] = &records_[i];
}

std::int32_t Session::command(std::int32_t code, void* extra) {
    host_.clearReport();
    return host_.call(code, pointers_.data(), &host_.outputImage(), extra);
}

void Session::adoptSequenceData() { host_.input().sequenceData = host_.output().sequenceData; }

std::int32_t Session::globalSetup() { return command(GlobalSetup); }

std::int32_t Session::defineParameters() {
    // Additions left from an earlier DefineParameters would otherwise be taken for this one's.
    host_.clearAddedParams();
    const std::int32_t result = command(DefineParameters);
    const std::vector<AddedParam>& added = host_.addedParams();
    // Index 0 is the input layer, so 43 additions fit and further ones are ignored. With two
    // additions, added[0] and added[1] land in records 1 and 2, and records 3 to 43 stay zero.
    definedCount_ = std::min<std::size_t>(added.size(), kParamCount - 1);
    for (std::size_t i = 1; i < records_.size(); ++i) {
        ParamRecord& record = records_[i];
        std::memset(&record, 0, sizeof record);
        labels_[i].clear();
        if (i - 1 >= definedCount_) continue;
        const AddedParam& source = added[i - 1];
        std::memcpy(&record, &source.record, sizeof record);
        // In the records of later commands this word holds the change flags.
        record.changeFlags = 0;
        labels_[i] = source.label;
        // The pointer is taken after the text is stored, and stays valid until the next
        // defineParameters() changes labels_.
        const char* label = source.hasLabel ? labels_[i].c_str() : nullptr;
        if (record.type == CheckBox) record.u.checkBox.label = label;
        if (record.type == Button) record.u.button.label = label;
    }
    return result;
}

std::int32_t Session::sequenceSetup() {
    const std::int32_t result = command(SequenceSetup);
    adoptSequenceData();
    return result;
}

std::int32_t Session::sequenceRestore() {
    const std::int32_t result = command(SequenceRestore);
    adoptSequenceData();
    return result;
}

std::int32_t Session::render(const Frame& source, const Frame& destination) {
    ImageRecord& input = inputLayer();
    input.data = source.data;
    input.rowBytes = source.rowBytes;
    input.width = source.width;
    input.height = source.height;
    ImageRecord& output = host_.outputImage();
    output.data = destination.data;
    output.rowBytes = destination.rowBytes;
    output.width = destination.width;
    output.height = destination.height;
    const std::pair<const ImageRecord*, const Frame*> frames[] = {{&input, &source}, {&output, &destination}};
    for (const auto& [image, frame] : frames) {
        // Formats are kept by record address, and the same two records serve every frame, so a
        // frame without a format must erase the answer left by the previous one.
        if (frame->format) {
            host_.setPixelFormat(image, *frame->format);
        } else {
            host_.forgetPixelFormat(image);
        }
    }
    return command(Render);
}

std::int32_t Session::paramChanged(std::int32_t index) {
    for (ParamRecord& record : records_) record.changeFlags = 0;
    // Lives on this stack frame, so the module can use it only until the command returns.
    ChangedParamInfo info{index};
    return command(ParamChanged, &info);
}

std::int32_t Session::globalShutdown() { return command(GlobalShutdown); }

std::int32_t Session::start() {
    if (const std::int32_t result = globalSetup(); result != 0) return result;
    if (const std::int32_t result = defineParameters(); result != 0) return result;
    return sequenceSetup();
}

ovfx::HistogramBlock* Session::histogram() {
    const Handle handle = host_.input().sequenceData;
    if (handle == nullptr) return nullptr;
    return static_cast<ovfx::HistogramBlock*>(*handle);
}

}  // namespace ovfx::host
