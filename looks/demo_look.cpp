/*
 * Applies a fixed table of settings in order, each through the path of a typed value, change
 * report included. A refused setting throws, and the settings before it stay applied.
 */
#include "looks/demo_look.h"

#include "looks/control_changes.h"
#include "looks/range_control_names.h"

namespace looks {

std::vector<std::string> applyDemoLook(EffectControls& controls) {
    std::vector<std::string> lines;
    for (const LookSetting& setting : kDemoLook) {
        const std::string name = rangeControlName(ovfx::tonalRange(setting.range), setting.control);
        const int index = controls.catalogue().resolve(name);
        setParamFromText(controls, index, setting.value, "demo look: " + name);
        lines.push_back(name + " = " + setting.value);
    }
    return lines;
}

}  // namespace looks
