/*
 * Splits a written value into its number and a trailing unit, and tells which unit a parameter
 * type takes. The number stays text here: nothing checks that it is numeric.
 */
#include "looks/value_units.h"

#include "looks/text_matching.h"
#include "protocol/host_records.h"

namespace looks {

namespace {

struct UnitSpelling {
    const char* suffix;
    ValueUnit unit;
};

// Suffixes are compared with lower-cased text, so they must be in lower case themselves.
const UnitSpelling kUnitSpellings[] = {
    {"%", ValueUnit::Percent},
    {"deg", ValueUnit::Degrees},
    {"\xC2\xB0", ValueUnit::Degrees},  // the degree sign
};

}  // namespace

ValueUnit unitOfParamType(std::int32_t type) {
    switch (type) {
        case ovfx::Angle: return ValueUnit::Degrees;
        case ovfx::FloatSlider: return ValueUnit::Percent;
        default: return ValueUnit::None;
    }
}

const char* unitName(ValueUnit unit) {
    switch (unit) {
        case ValueUnit::Percent: return "percent";
        case ValueUnit::Degrees: return "degrees";
        case ValueUnit::None: break;
    }
    return "";
}

ValueText splitUnit(const std::string& text) {
    const std::string t = trimmed(text);
    const std::string lower = lowerCase(t);
    for (const UnitSpelling& spelling : kUnitSpellings) {
        const std::string suffix = spelling.suffix;
        // The strict comparison demands something before the unit: "45 DEG" gives "45" and
        // Degrees, while a bare "%" comes back whole with None.
        if (lower.size() > suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return {trimmed(t.substr(0, t.size() - suffix.size())), spelling.unit};
        }
    }
    return {t, ValueUnit::None};
}

}  // namespace looks
