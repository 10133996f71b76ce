/*
 * Applies a fixed table of settings to a session in table order, resolving each name to its index,
 * and returns one "name = value" line per setting.
 */
#include "host/ovhost/demo_look.h"

#include "host/ovhost/param_actions.h"

namespace ovhost {

std::vector<std::string> applyDemoLook(ModuleSession& session) {
    std::vector<std::string> lines;
    for (const LookSetting& setting : kDemoLook) {
        const int index = session.catalogue().resolve(setting.name);
        setParamFromText(session, index, setting.value, std::string("demo look: ") + setting.name);
        lines.push_back(std::string(setting.name) + " = " + setting.value);
    }
    return lines;
}

}  // namespace ovhost
