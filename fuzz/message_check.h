// What every refusal's message must be, whatever the input: text that a terminal shows as it
// stands (UTF-8 with no control character but the tab) and short enough to read.
#pragma once

#include <cstddef>
#include <string>

namespace ovfx::fuzz {

inline constexpr std::size_t kMaxMessageBytes = 1024;

// Empty for such a message, else what is wrong with it.
std::string messageProblem(const std::string& message);

}  // namespace ovfx::fuzz
