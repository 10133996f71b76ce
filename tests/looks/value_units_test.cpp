// The unit written after a value, and the unit that each type of control takes.
#include <gtest/gtest.h>

#include "looks/value_units.h"
#include "protocol/host_records.h"

namespace looks {
namespace {

// Checks how splitUnit parts a typed value into number and unit, and which unit each type of
// control expects. splitUnit does not judge whether the number is valid: it returns the remaining
// text as it is.
struct UnitCase {
    const char* text;
    const char* number;
    ValueUnit unit;
};

TEST(ValueUnits, SplitsOneUnitOffTheEnd) {
    // Only one unit is taken off, so "150%%" leaves "150%", which is not a number. A unit with
    // nothing before it stays in the number with ValueUnit::None, and so does an unknown ending
    // such as "dg".
    const UnitCase cases[] = {
        {"150", "150", ValueUnit::None},
        {"150%", "150", ValueUnit::Percent},
        {" 150 % ", "150", ValueUnit::Percent},
        {"45deg", "45", ValueUnit::Degrees},
        {"45 DEG", "45", ValueUnit::Degrees},
        {"45\xC2\xB0", "45", ValueUnit::Degrees},
        {"0.00 deg", "0.00", ValueUnit::Degrees},
        {"150%%", "150%", ValueUnit::Percent},
        {"%", "%", ValueUnit::None},
        {"deg", "deg", ValueUnit::None},
        {"%150", "%150", ValueUnit::None},
        {"20dg", "20dg", ValueUnit::None},
    };
    for (const UnitCase& c : cases) {
        const ValueText value = splitUnit(c.text);
        EXPECT_EQ(value.number, c.number) << c.text;
        EXPECT_EQ(value.unit, c.unit) << c.text;
    }
}

TEST(ValueUnits, AnglesTakeDegreesAndSlidersPercent) {
    EXPECT_EQ(unitOfParamType(ovfx::Angle), ValueUnit::Degrees);
    EXPECT_EQ(unitOfParamType(ovfx::FloatSlider), ValueUnit::Percent);
    EXPECT_EQ(unitOfParamType(ovfx::CheckBox), ValueUnit::None);
    EXPECT_EQ(unitOfParamType(ovfx::Color), ValueUnit::None);
    EXPECT_STREQ(unitName(ValueUnit::Degrees), "degrees");
    EXPECT_STREQ(unitName(ValueUnit::Percent), "percent");
    // A control without a unit has an empty name, not a null pointer, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(unitName(ValueUnit::None), "");
}

}  // namespace
}  // namespace looks
