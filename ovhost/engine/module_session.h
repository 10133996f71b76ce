// One effect instance as ovhost drives it: the module loaded through `main`, set up
// (GlobalSetup, DefineParameters), one sequence (SequenceSetup once, however many frames),
// the parameter array that the host keeps, ParamChanged after every change of a supervised
// parameter, Render per frame, and GlobalShutdown at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/host_records.h"
#include "looks/effect_controls.h"
#include "looks/param_catalogue.h"
#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "protocol/histogram_block.h"

namespace ovfx::host {
class Host;
class Module;
class Session;
}  // namespace ovfx::host

namespace ovhost {

class ModuleSession : public EffectControls {
public:
    // Loads the module and defines its parameters; throws a module error with the loader's or
    // the module's message.
    explicit ModuleSession(const std::string& modulePath);
    ~ModuleSession() override;
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    const ParamCatalogue& catalogue() const override { return *catalogue_; }
    // The host's record of parameter `index` (1..43): what its control shows.
    ovfx::ParamRecord& param(int index) override;

    // Tells the module that the user changed parameter `index`, as the host does for a
    // supervised parameter, and takes over the values the module wrote back.
    void paramChanged(int index) override;

    // SequenceSetup, once, before the first frame.
    void startSequence();
    // Renders `input` into `output` (same size, any registered formats); starts the sequence
    // if no frame came before.
    void render(Frame& input, Frame& output);
    // The module's per-sequence data after the latest render.
    const ovfx::HistogramBlock& histogram() const;

private:
    void check(std::int32_t result, const char* command);

    std::unique_ptr<ovfx::host::Module> module_;
    std::unique_ptr<ovfx::host::Host> host_;
    std::unique_ptr<ovfx::host::Session> session_;
    bool globalSetupDone_ = false;
    bool sequenceStarted_ = false;
    std::unique_ptr<ParamCatalogue> catalogue_;
};

// The module next to the running program, else in ../lib/ovhost/ beside it (an installed tree).
std::string defaultModulePath();

}  // namespace ovhost
