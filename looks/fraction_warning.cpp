#include "looks/fraction_warning.h"

#include <cstdio>

namespace looks {

namespace {

// The largest value taken for a fraction: 2 is frei0r's 0..1 scale of the 0 to 200 % sliders.
constexpr double kLargestFraction = 2.0;

std::string shortText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

std::optional<std::string> fractionWarning(const std::string& where, double percent, bool unitWritten) {
    if (unitWritten || !(percent > 0.0 && percent <= kLargestFraction)) return std::nullopt;
    return where + ": " + shortText(percent) + " is " + shortText(percent) + " %; did you mean " +
           shortText(percent * 100.0) + " %?";
}

}  // namespace looks
