// `ovhost params`: the parameter list as a host shows it, read from DefineParameters.
#pragma once

#include <cstdio>

#include "ovhost/engine/module_session.h"

namespace ovhost {

void printParams(ModuleSession& session, std::FILE* out);

}  // namespace ovhost
