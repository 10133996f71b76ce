// The effect's controls hosted in-process, with no module to load: the parameter records that
// the module's own definitions give, and its own change handler after a change of a supervised
// parameter, called as the module's main calls them (as the look designer hosts them). The
// look-file checks and the looks library's tests read and change controls through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "looks/effect_controls.h"
#include "looks/param_catalogue.h"
#include "protocol/host_records.h"

namespace ovfx::fuzz {

class InProcessControls : public looks::EffectControls {
public:
    // Every parameter at its default; throws std::runtime_error if the definitions fail.
    InProcessControls();
    ~InProcessControls() override;
    InProcessControls(const InProcessControls&) = delete;
    InProcessControls& operator=(const InProcessControls&) = delete;

    const looks::ParamCatalogue& catalogue() const override { return *catalogue_; }
    ParamRecord& param(int index) override;
    // Throws std::runtime_error if the change handler fails.
    void paramChanged(int index) override;

    // Every angle and slider back at its default and every colour at its own, as a new instance.
    void reset();

private:
    std::vector<ParamRecord> defined_;  // as the definitions left them
    std::vector<ParamRecord> records_;  // index 0 is the input layer
    std::vector<ParamRecord*> params_;
    std::vector<std::string> labels_;   // the records' label pointers point into it
    std::unique_ptr<InputRecord> input_;
    std::unique_ptr<OutputRecord> output_;
    std::unique_ptr<looks::ParamCatalogue> catalogue_;
};

}  // namespace ovfx::fuzz
