// The built plug-in loaded as a host loads it: dlopen and the f0r_ functions by name.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <frei0r.h>
}

namespace ovfx_test {

class Frei0rPlugin {
public:
    // Fails the calling test (ASSERT) through `error()` being non-empty.
    explicit Frei0rPlugin(const std::string& path);
    ~Frei0rPlugin();
    Frei0rPlugin(const Frei0rPlugin&) = delete;
    Frei0rPlugin& operator=(const Frei0rPlugin&) = delete;

    const std::string& error() const { return error_; }

    decltype(&f0r_init) init = nullptr;
    decltype(&f0r_deinit) deinit = nullptr;
    decltype(&f0r_get_plugin_info) getPluginInfo = nullptr;
    decltype(&f0r_get_param_info) getParamInfo = nullptr;
    decltype(&f0r_construct) construct = nullptr;
    decltype(&f0r_destruct) destruct = nullptr;
    decltype(&f0r_set_param_value) setParamValue = nullptr;
    decltype(&f0r_get_param_value) getParamValue = nullptr;
    decltype(&f0r_update) update = nullptr;

private:
    void* handle_ = nullptr;
    std::string error_;
};

// One instance, destroyed with the object.
class Frei0rInstance {
public:
    Frei0rInstance(const Frei0rPlugin& plugin, unsigned int width, unsigned int height);
    ~Frei0rInstance();
    Frei0rInstance(const Frei0rInstance&) = delete;
    Frei0rInstance& operator=(const Frei0rInstance&) = delete;

    bool valid() const { return instance_ != nullptr; }
    void setNumber(int index, double value);  // F0R_PARAM_BOOL and F0R_PARAM_DOUBLE
    void setColor(int index, float r, float g, float b);
    double number(int index) const;
    f0r_param_color_t color(int index) const;
    void update(const std::uint32_t* in, std::uint32_t* out);

private:
    const Frei0rPlugin& plugin_;
    f0r_instance_t instance_;
};

std::string pluginPath();

}  // namespace ovfx_test
