// The warning for a percentage typed as a fraction: frei0r's values run from 0 to 1, the
// controls' from 0 to 100 % and beyond, so "Midtones Saturation=1.5" is likely meant as 150 %.
// The value is kept as typed, since 1.5 % is a valid value; the front end shows the warning.
#pragma once

#include <optional>
#include <string>

namespace looks {

// "WHERE: 1.5 is 1.5 %; did you mean 150 %?" for a percentage above 0 and at most 2 written
// without its "%"; nothing otherwise.
std::optional<std::string> fractionWarning(const std::string& where, double percent, bool unitWritten);

}  // namespace looks
