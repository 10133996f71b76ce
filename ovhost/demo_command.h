// `ovhost demo [--out DIR]`: the effect on the built-in test chart, with every preview, the
// histogram plot and one contact sheet of them all.
#pragma once

#include <string>

namespace ovhost {

int runDemo(const std::string& folder, const std::string& modulePath);

}  // namespace ovhost
