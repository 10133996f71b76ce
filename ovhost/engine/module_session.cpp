/*
 * Finds the module file, loads it and drives one instance of it through its commands. The
 * constructor runs global setup, then parameter definition, and builds the catalogue from the
 * records the module defined. Rendering starts the sequence on demand. Results of setup, parameter
 * changes and renders go through check, which turns a failure into a module error.
 */
#include "ovhost/engine/module_session.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "hostkit/host.h"
#include "hostkit/module_loader.h"
#include "hostkit/session.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

constexpr const char* kModuleFileName = "OvFilterColorThreeWay.so";

std::string programFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string text(path, static_cast<std::size_t>(length));
    const std::size_t slash = text.rfind('/');
    // For a program directly under the root this is an empty string, and appending "/" and the
    // file name still gives a valid path.
    return slash == std::string::npos ? "." : text.substr(0, slash);
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Describes the frame's pixels without copying them: the frame must outlive the call that uses the
// description, and its buffer must not be reallocated meanwhile.
ovfx::host::Frame hostFrame(Frame& frame) {
    ovfx::host::Frame described;
    described.data = frame.bytes.data();
    described.rowBytes = frame.rowBytes();
    described.width = frame.width;
    described.height = frame.height;
    described.format = frame.format;
    return described;
}

}  // namespace

std::string defaultModulePath() {
    const std::string folder = programFolder();
    const std::string beside = folder + "/" + kModuleFileName;
    if (exists(beside)) return beside;
    const std::string installed = folder + "/../lib/ovhost/" + kModuleFileName;
    // With neither file present, the path beside the program is returned, so the load error names
    // that one.
    return exists(installed) ? installed : beside;
}

ModuleSession::ModuleSession(const std::string& modulePath) {
    if (!exists(modulePath)) fail(kExitModule, "cannot load the module '" + modulePath + "': no such file");
    // A bare file name would send the platform loader searching the library path.
    char resolved[PATH_MAX];
    // If the path cannot be resolved, it is passed on as given.
    const std::string absolute = ::realpath(modulePath.c_str(), resolved) ? std::string(resolved) : modulePath;
    module_ = std::make_unique<ovfx::host::Module>(ovfx::host::loaderPath(absolute));
    if (!module_->loaded()) fail(kExitModule, "cannot load the module '" + modulePath + "': " + module_->error());
    // The host needs the module's entry point and the session needs the host. The members are
    // declared in this order, so they are destroyed in reverse and the module goes last.
    host_ = std::make_unique<ovfx::host::Host>(module_->entryPoint());
    session_ = std::make_unique<ovfx::host::Session>(*host_);

    check(session_->globalSetup(), "GlobalSetup");
    globalSetupDone_ = true;
    check(session_->defineParameters(), "DefineParameters");
    const std::size_t defined = session_->definedCount();
    // The reported count is one more than the parameters defined, whose indices start at 1: 43
    // defined parameters must be reported as 44.
    if (defined == 0 || host_->output().paramCount != static_cast<std::int32_t>(defined + 1)) {
        fail(kExitModule, "the module defined " + std::to_string(defined) + " parameters but reported " +
                              std::to_string(host_->output().paramCount));
    }
    std::vector<ovfx::ParamRecord> records;
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= defined; ++i) {
        const ovfx::ParamRecord& record = session_->param(static_cast<std::int32_t>(i));
        records.push_back(record);
        // The record's type tells which union member is valid; types other than check box and
        // button get an empty label, which keeps labels and records the same length.
        const char* label = record.type == ovfx::CheckBox ? record.u.checkBox.label
                            : record.type == ovfx::Button ? record.u.button.label
                                                          : nullptr;
        labels.emplace_back(label ? label : "");
    }
    catalogue_ = std::make_unique<ParamCatalogue>(records, labels);
}

ModuleSession::~ModuleSession() {
    if (globalSetupDone_) session_->globalShutdown();
}

ovfx::ParamRecord& ModuleSession::param(int index) { return session_->param(index); }

void ModuleSession::check(std::int32_t result, const char* command) {
    // A message flag counts as a failure even when the result code is 0, and the message is read
    // only when the flag is set.
    const bool flagged = (host_->output().outFlags & ovfx::kOutFlagShowMessage) != 0;
    if (result == 0 && !flagged) return;
    const std::string message = flagged ? host_->message() : std::string();
    fail(kExitModule, std::string("the module failed at ") + command + " (code " + std::to_string(result) + ")" +
                          (message.empty() ? "" : ": " + message));
}

void ModuleSession::paramChanged(int index) { check(session_->paramChanged(index), "ParamChanged"); }

void ModuleSession::startSequence() {
    if (sequenceStarted_) return;
    check(session_->sequenceSetup(), "SequenceSetup");
    // Checked once here, because histogram() dereferences this pointer without a test; it may be
    // called only after the sequence has started.
    if (session_->histogram() == nullptr) fail(kExitModule, "the module created no sequence data");
    sequenceStarted_ = true;
}

void ModuleSession::render(Frame& input, Frame& output) {
    startSequence();
    check(session_->render(hostFrame(input), hostFrame(output)), "Render");
}

const ovfx::HistogramBlock& ModuleSession::histogram() const { return *session_->histogram(); }

}  // namespace ovhost
