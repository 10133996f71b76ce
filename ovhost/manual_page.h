// ovhost's manual page, ovhost(1), in roff: drawn from the tables of commands and options, as
// the usage text is.
#pragma once

#include <string>

namespace ovhost {

// `version` is the module's, as the package carries it ("8.0.0"); `guideFolder` is where the
// user's guide and the look designer page are installed.
std::string manualPageText(const std::string& version, const std::string& guideFolder);

}  // namespace ovhost
