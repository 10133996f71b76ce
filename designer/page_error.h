// The designer's own refusals. The page shows every failure as its message alone, so the
// designer needs no kinds: whatever failed, the picture and the look stay as they were.
#pragma once

#include <stdexcept>
#include <string>

namespace designer {

[[noreturn]] inline void refuse(const std::string& message) { throw std::runtime_error(message); }

}  // namespace designer
