// JSON text put together from its parts, for what the front ends write for programs to read
// (ovhost's statistics, the page's description of the effect): each function returns a complete
// JSON value, and objects and arrays take values already written.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace looks {

using JsonMembers = std::vector<std::pair<std::string, std::string>>;

std::string jsonObject(const JsonMembers& members);
std::string jsonArray(const std::vector<std::string>& values);
// Quotes included; control characters, quotes and backslashes escaped.
std::string jsonString(const std::string& text);
// The shortest decimal that JSON.parse reads back as the same double; null for NaN and infinities.
std::string jsonNumber(double value);

}  // namespace looks
