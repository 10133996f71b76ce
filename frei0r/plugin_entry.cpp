// The frei0r interface: plain C functions that the host finds by name. No exception
// leaves the plug-in; a failed construction is reported as a null instance.
#include <new>

#include "frei0r/frei0r_api.h"
#include "frei0r/frei0r_controls.h"
#include "frei0r/three_way_instance.h"
#include "resources/module_identity.h"

#define OVFX_FREI0R_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using ovfx::frei0r::ThreeWayInstance;

// The handle is an untyped pointer, so the cast is valid only for one that f0r_construct returned
// and f0r_destruct has not yet deleted.
ThreeWayInstance* instanceOf(f0r_instance_t instance) { return static_cast<ThreeWayInstance*>(instance); }

}  // namespace

// Nothing has to be prepared, as the control catalogue is built at its first use; 1 reports
// success to the host.
OVFX_FREI0R_EXPORT int f0r_init() { return 1; }

OVFX_FREI0R_EXPORT void f0r_deinit() {}

OVFX_FREI0R_EXPORT void f0r_get_plugin_info(f0r_plugin_info_t* info) {
    info->name = OVFX_EFFECT_NAME;
    info->author = "Korvane";
    info->plugin_type = F0R_PLUGIN_TYPE_FILTER;
    // Has to agree with the bgra format that the instance gives its image descriptors.
    info->color_model = F0R_COLOR_MODEL_BGRA8888;
    info->frei0r_version = FREI0R_MAJOR_VERSION;
    info->major_version = 1;
    info->minor_version = 0;
    // The same count bounds frei0rControl, so every index below it has a description.
    info->num_params = ovfx::frei0r::kFrei0rControlCount;
    info->explanation = "Color Correction: hue, balance and saturation of the shadows, midtones and highlights";
}

// An index out of range leaves the host's record untouched.
OVFX_FREI0R_EXPORT void f0r_get_param_info(f0r_param_info_t* info, int param_index) {
    const ovfx::frei0r::Frei0rControl* control = ovfx::frei0r::frei0rControl(param_index);
    if (control == nullptr) return;
    info->name = control->name;
    info->type = control->frei0rType;
    info->explanation = control->explanation;
}

OVFX_FREI0R_EXPORT f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
    // Comes before construction because the constructor narrows both sizes to signed 32-bit
    // integers without checking them.
    if (!ThreeWayInstance::acceptsSize(width, height)) return nullptr;
    return new (std::nothrow) ThreeWayInstance(width, height);
}

// Deleting a null pointer does nothing, so a failed construction may be passed here.
OVFX_FREI0R_EXPORT void f0r_destruct(f0r_instance_t instance) { delete instanceOf(instance); }

OVFX_FREI0R_EXPORT void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param, int param_index) {
    if (instance != nullptr) instanceOf(instance)->setValue(param_index, param);
}

OVFX_FREI0R_EXPORT void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param, int param_index) {
    if (instance != nullptr) instanceOf(instance)->getValue(param_index, param);
}

// The host's time is ignored; the frame is rendered with the values that the instance holds at
// this call.
OVFX_FREI0R_EXPORT void f0r_update(f0r_instance_t instance, double, const uint32_t* inframe, uint32_t* outframe) {
    if (instance != nullptr) instanceOf(instance)->update(inframe, outframe);
}
