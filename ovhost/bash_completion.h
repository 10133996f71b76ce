// ovhost's bash completion script: the commands, each command's options and their values, drawn
// from the tables of commands and options; the control names that --set takes are the module's.
#pragma once

#include <string>
#include <vector>

namespace ovhost {

// `controlNames`: the names that --set takes, as the catalogue writes them.
std::string bashCompletionText(const std::vector<std::string>& controlNames);

}  // namespace ovhost
