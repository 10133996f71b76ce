/*
 * Runs an effect module the way a host application would. The constructor loads the module, sets
 * it up and collects its parameters into records that later calls hand back through an array of
 * pointers. Parameter changes and rendering both work on those records, with slot 0 reserved for
 * the input image. A sequence must exist before a frame is rendered, and its data travels from the
 * host's output to its input.
 */
#include "host/ovhost/module_session.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "host/module_loader.h"
#include "host/ovhost/ovhost_error.h"
#include "host/test_host.h"

namespace ovhost {

namespace {

constexpr const char* kModuleFileName = "OvFilterColorThreeWay.so";

std::string programFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string text(path, static_cast<std::size_t>(length));
    const std::size_t slash = text.rfind('/');
    // For "/ovhost" the folder is the empty string, and the caller's "/" then still gives a path
    // in the root.
    return slash == std::string::npos ? "." : text.substr(0, slash);
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

std::string defaultModulePath() {
    const std::string folder = programFolder();
    const std::string beside = folder + "/" + kModuleFileName;
    if (exists(beside)) return beside;
    const std::string installed = folder + "/../lib/ovhost/" + kModuleFileName;
    // With neither file present the path beside the program is returned, so a caller that tries to
    // load it gets an error naming that place.
    return exists(installed) ? installed : beside;
}

ModuleSession::ModuleSession(const std::string& modulePath) {
    if (!exists(modulePath)) fail(kExitModule, "cannot load the module '" + modulePath + "': no such file");
    // A bare file name would send the platform loader searching the library path.
    char resolved[PATH_MAX];
    const std::string absolute = ::realpath(modulePath.c_str(), resolved) ? std::string(resolved) : modulePath;
    module_ = std::make_unique<ovfx::host::Module>(ovfx::host::loaderPath(absolute));
    if (!module_->loaded()) fail(kExitModule, "cannot load the module '" + modulePath + "': " + module_->error());
    host_ = std::make_unique<ovfx::host::TestHost>(module_->entryPoint());

    host_->clearReport();
    check(host_->call(ovfx::GlobalSetup), "GlobalSetup");
    globalSetupDone_ = true;

    host_->clearReport();
    host_->clearAddedParams();
    // Slot 0 stands for the input layer, which the module does not add itself; render() fills it
    // in.
    records_.assign(1, ovfx::ParamRecord{});
    check(host_->call(ovfx::DefineParameters), "DefineParameters");
    const std::vector<ovfx::host::AddedParam>& added = host_->addedParams();
    // The module's count includes the input layer: 5 added parameters must be reported as 6.
    if (host_->output().paramCount != static_cast<std::int32_t>(added.size() + 1) || added.empty()) {
        fail(kExitModule, "the module defined " + std::to_string(added.size()) + " parameters but reported " +
                              std::to_string(host_->output().paramCount));
    }
    labels_.reserve(added.size());
    std::vector<ovfx::ParamRecord> defined;
    for (const ovfx::host::AddedParam& param : added) {
        records_.push_back(param.record);
        defined.push_back(param.record);
        labels_.push_back(param.hasLabel ? param.label : std::string());
    }
    // The labels that the module handed over were its own texts; the host shows its copies.
    for (std::size_t i = 1; i < records_.size(); ++i) {
        // labels_ has no entry for the input layer, hence i - 1. The records keep this pointer, so
        // labels_ must not change afterwards.
        const char* label = labels_[i - 1].c_str();
        if (records_[i].type == ovfx::CheckBox) records_[i].u.checkBox.label = label;
        if (records_[i].type == ovfx::Button) records_[i].u.button.label = label;
        records_[i].changeFlags = 0;
    }
    // params_ points into records_, so records_ must not grow or be reassigned from here on.
    for (ovfx::ParamRecord& record : records_) params_.push_back(&record);
    catalogue_ = std::make_unique<ParamCatalogue>(defined, labels_);
    host_->clearLog();
}

ModuleSession::~ModuleSession() {
    // The members are still alive while this body runs, so the module can be called before it is
    // released.
    if (globalSetupDone_) host_->call(ovfx::GlobalShutdown);
}

// A command fails on a nonzero result, or on a zero result with the show-message flag set. The
// flag is read from the host's current output, which is why clearReport() comes before each
// checked call.
void ModuleSession::check(std::int32_t result, const char* command) {
    const bool flagged = (host_->output().outFlags & ovfx::kOutFlagShowMessage) != 0;
    if (result == 0 && !flagged) return;
    const std::string message = flagged ? host_->message() : std::string();
    fail(kExitModule, std::string("the module failed at ") + command + " (code " + std::to_string(result) + ")" +
                          (message.empty() ? "" : ": " + message));
}

void ModuleSession::paramChanged(int index) {
    ovfx::ChangedParamInfo info{index};
    host_->clearReport();
    check(host_->call(ovfx::ParamChanged, params_.data(), &host_->outputImage(), &info), "ParamChanged");
    // The host has taken over the values marked as changed.
    for (ovfx::ParamRecord* record : params_) record->changeFlags = 0;
    host_->clearLog();
    host_->clearParamUIUpdates();
}

void ModuleSession::startSequence() {
    host_->clearReport();
    check(host_->call(ovfx::SequenceSetup), "SequenceSetup");
    if (host_->output().sequenceData == nullptr) fail(kExitModule, "the module created no sequence data");
    host_->input().sequenceData = host_->output().sequenceData;
}

void ModuleSession::render(Frame& input, Frame& output) {
    // Starts the sequence on the first frame if the caller has not; later frames reuse the same
    // data.
    if (host_->input().sequenceData == nullptr) startSequence();
    // params_[0] points at records_[0], so the module sees these pixels through the parameter
    // array. The frame's bytes are borrowed, not copied here.
    ovfx::ImageRecord& layer = params_[0]->u.inputLayer;
    layer.data = input.bytes.data();
    layer.rowBytes = input.rowBytes();
    layer.width = input.width;
    layer.height = input.height;
    ovfx::ImageRecord& target = host_->outputImage();
    target.data = output.bytes.data();
    target.rowBytes = output.rowBytes();
    target.width = output.width;
    target.height = output.height;
    host_->setPixelFormat(&layer, input.format);
    host_->setPixelFormat(&target, output.format);
    host_->clearReport();
    check(host_->call(ovfx::Render, params_.data(), &target, nullptr), "Render");
    host_->clearLog();
}

const OvFilter::HistogramBlock& ModuleSession::histogram() const {
    // sequenceData is a pointer to a pointer, so one dereference yields the block. A sequence must
    // have been started first.
    return *static_cast<const OvFilter::HistogramBlock*>(*host_->input().sequenceData);
}

}  // namespace ovhost
