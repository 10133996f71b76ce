#include "looks/demo_look.h"

#include "looks/control_changes.h"

namespace looks {

std::vector<std::string> applyDemoLook(EffectControls& controls) {
    std::vector<std::string> lines;
    for (const LookSetting& setting : kDemoLook) {
        const int index = controls.catalogue().resolve(setting.name);
        setParamFromText(controls, index, setting.value, std::string("demo look: ") + setting.name);
        lines.push_back(std::string(setting.name) + " = " + setting.value);
    }
    return lines;
}

}  // namespace looks
