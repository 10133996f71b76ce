// A host's view of one effect instance on one sequence: the command sequence a video
// editor sends (GlobalSetup, DefineParameters, SequenceSetup, then Render and ParamChanged
// as often as needed, GlobalShutdown), with the host's parameter array built from what
// the module defined.
//
// Before every command the session clears the output report (outFlags and message), so
// each command's report stands alone. After SequenceSetup and SequenceRestore it adopts
// OutputRecord.sequenceData into InputRecord.sequenceData, as a host does. Before
// ParamChanged it clears the change flags (word 0) of every record, so what the module
// marks is what this call changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/host.h"
#include "protocol/histogram_block.h"
#include "pixels/pixel_formats.h"

namespace ovfx::host {

// One frame as the host hands it over.
struct Frame {
    void* data = nullptr;  // first byte of the first row
    std::int32_t rowBytes = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // What getPixelFormat answers for the frame; none: no answer, the module's default stays.
    std::optional<ovfx::pixels::PixelFormat> format;
};

class Session {
public:
    // The host's array: the input layer and the 43 parameters of the effect.
    static constexpr std::int32_t kParamCount = 44;

    explicit Session(Host& host);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::int32_t globalSetup();
    // Rebuilds the parameter array from the records copied at addParam: index i + 1 is the
    // i-th addition; indices that nothing was added for stay zero.
    std::int32_t defineParameters();
    std::int32_t sequenceSetup();
    std::int32_t sequenceRestore();
    // `source` goes into the input layer (index 0), `destination` into the host's output
    // ImageRecord; their formats into the host's answers to getPixelFormat.
    std::int32_t render(const Frame& source, const Frame& destination);
    // ParamChanged with a ChangedParamInfo holding `index`.
    std::int32_t paramChanged(std::int32_t index);
    std::int32_t globalShutdown();
    // GlobalSetup, DefineParameters and SequenceSetup; the first non-zero result, or 0.
    std::int32_t start();

    // How many parameters the latest DefineParameters added.
    std::size_t definedCount() const { return definedCount_; }
    ParamRecord& param(std::int32_t index) { return records_.at(static_cast<std::size_t>(index)); }
    ParamRecord** params() { return pointers_.data(); }
    ImageRecord& inputLayer() { return records_[0].u.inputLayer; }
    // The block behind InputRecord.sequenceData, or null.
    ovfx::HistogramBlock* histogram();
    Host& host() { return host_; }

private:
    std::int32_t command(std::int32_t code, void* extra = nullptr);
    void adoptSequenceData();

    Host& host_;
    std::vector<ParamRecord> records_;
    std::vector<ParamRecord*> pointers_;
    std::vector<std::string> labels_;  // the host's own copies of the label texts
    std::size_t definedCount_ = 0;
};

}  // namespace ovfx::host
