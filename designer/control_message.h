// A refusal about one control as the page shows it: the control named once. The looks library
// is given the control's name as the context of a change, as ovhost gives it the option typed,
// so a refusal that names the control itself would otherwise read "NAME: NAME must lie ...".
#pragma once

#include <string>

namespace designer {

inline std::string namedOnce(const std::string& message, const std::string& name) {
    const std::string context = name + ": ";
    if (message.compare(0, context.size(), context) != 0) return message;
    const std::string rest = message.substr(context.size());
    const bool namedAgain = rest.compare(0, name.size(), name) == 0 || rest.compare(0, name.size() + 1, "'" + name) == 0;
    return namedAgain ? rest : message;
}

}  // namespace designer
