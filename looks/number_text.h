// Strict parsing of the numbers of the command line: the whole text must be the number.
#pragma once

#include <string>
#include <vector>

namespace looks {

// A finite decimal number ("150", "-20", "12.5", "1e2"); false for anything else, "nan" and
// "inf" included.
bool parseNumber(const std::string& text, double& value);
// A decimal integer within [low, high].
bool parseInteger(const std::string& text, long long low, long long high, long long& value);
// Comma-separated integers within [low, high]; false unless exactly `count` of them.
bool parseIntegerList(const std::string& text, std::size_t count, long long low, long long high,
                      std::vector<long long>& values);

}  // namespace looks
