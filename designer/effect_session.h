// One effect instance hosted inside the page's own program: the parameter array that a host
// keeps, filled by the module's own parameter definitions, the module's change handler after
// every change of a supervised parameter, and the module's render command for every frame. It
// plays the host's part in-process (no exported main to load in a browser) with the same
// records and calls as ovhost's module session, so a look gives the same settings bits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "looks/effect_controls.h"
#include "looks/param_catalogue.h"
#include "looks/frame.h"
#include "params/param_index.h"
#include "protocol/histogram_block.h"
#include "protocol/host_records.h"

namespace designer {

// The value of every parameter as one number, for copying the controls of one instance into
// another exactly: an angle's degrees x 65536, a slider's percent, a check box's value, a
// colour's red x 65536 + green x 256 + blue; 0 for the rest. Index 0 is the input layer.
using ParamValues = std::array<double, ovfx::ParamCount>;

class EffectSession : public looks::EffectControls {
public:
    // Defines the parameters, each at its default; throws std::runtime_error if the definitions fail.
    EffectSession();
    ~EffectSession() override;
    EffectSession(const EffectSession&) = delete;
    EffectSession& operator=(const EffectSession&) = delete;

    const looks::ParamCatalogue& catalogue() const override { return *catalogue_; }
    ovfx::ParamRecord& param(int index) override;
    void paramChanged(int index) override;

    // Every parameter back at its default, as in a new instance.
    void reset();

    ParamValues values() const;
    // Takes over another instance's values as they stand, without any change report: that
    // instance has already run the change handler on them.
    void setValues(const ParamValues& values);

    // Renders `input` into `output` (same size, registered formats) with the values in force.
    void render(looks::Frame& input, looks::Frame& output);
    // The module's per-sequence data after the latest render.
    const ovfx::HistogramBlock& histogram() const { return histogram_; }

private:
    void check(std::int32_t result, const char* command);

    std::vector<ovfx::ParamRecord> defined_;  // as the definitions gave them, labels pointing into labels_
    std::vector<ovfx::ParamRecord> records_;  // index 0 is the input layer
    std::vector<ovfx::ParamRecord*> params_;
    ovfx::HistogramBlock histogram_{};
    void* sequenceData_ = &histogram_;
    std::unique_ptr<ovfx::InputRecord> input_;
    std::unique_ptr<ovfx::OutputRecord> output_;
    std::unique_ptr<looks::ParamCatalogue> catalogue_;
    // The labels that the module handed over while defining its parameters, kept because
    // the records point at them.
    std::vector<std::string> labels_;
};

}  // namespace designer
