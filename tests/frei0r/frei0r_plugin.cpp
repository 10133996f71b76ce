/*
 * Opens a frei0r plug-in at run time and calls it through function pointers looked up by name.
 * Loading keeps the first failure as text in error_, which callers must find empty before they
 * create an instance. Instances hand their handle to the plug-in's pointers through a reference,
 * so the plug-in object must outlive them.
 */
#include "tests/frei0r/frei0r_plugin.h"

#include <dlfcn.h>

namespace ovfx_test {

namespace {

template <typename F>
void bind(void* handle, const char* name, F& function, std::string& error) {
    // Later names are still looked up after a miss, but only the first missing one is reported.
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (function == nullptr && error.empty()) error = std::string("the plug-in does not export ") + name;
}

}  // namespace

std::string pluginPath() { return OVFX_FREI0R_PLUGIN; }

Frei0rPlugin::Frei0rPlugin(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
        return;
    }
    bind(handle_, "f0r_init", init, error_);
    bind(handle_, "f0r_deinit", deinit, error_);
    bind(handle_, "f0r_get_plugin_info", getPluginInfo, error_);
    bind(handle_, "f0r_get_param_info", getParamInfo, error_);
    bind(handle_, "f0r_construct", construct, error_);
    bind(handle_, "f0r_destruct", destruct, error_);
    bind(handle_, "f0r_set_param_value", setParamValue, error_);
    bind(handle_, "f0r_get_param_value", getParamValue, error_);
    bind(handle_, "f0r_update", update, error_);
    // init runs only once every name is bound. A result other than 1 sets error_, which also keeps
    // the destructor from calling deinit.
    if (error_.empty() && init() != 1) error_ = "f0r_init failed";
}

Frei0rPlugin::~Frei0rPlugin() {
    if (handle_ == nullptr) return;
    if (error_.empty()) deinit();
    dlclose(handle_);
}

Frei0rInstance::Frei0rInstance(const Frei0rPlugin& plugin, unsigned int width, unsigned int height)
    : plugin_(plugin), instance_(plugin.construct(width, height)) {}

Frei0rInstance::~Frei0rInstance() {
    if (instance_ != nullptr) plugin_.destruct(instance_);
}

void Frei0rInstance::setNumber(int index, double value) { plugin_.setParamValue(instance_, &value, index); }

void Frei0rInstance::setColor(int index, float r, float g, float b) {
    f0r_param_color_t color{r, g, b};
    plugin_.setParamValue(instance_, &color, index);
}

double Frei0rInstance::number(int index) const {
    // If the plug-in writes nothing, the -1 stays and stands out from frei0r's 0 to 1 range.
    double value = -1.0;
    plugin_.getParamValue(instance_, &value, index);
    return value;
}

f0r_param_color_t Frei0rInstance::color(int index) const {
    f0r_param_color_t value{-1.0f, -1.0f, -1.0f};
    plugin_.getParamValue(instance_, &value, index);
    return value;
}

void Frei0rInstance::update(const std::uint32_t* in, std::uint32_t* out) { plugin_.update(instance_, 0.0, in, out); }

}  // namespace ovfx_test
