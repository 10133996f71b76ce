// The tonal-range table against the module's string table: the labels that front ends resolve
// by name, and the control names they build from a range's name, are the texts the module
// registers.
#include "protocol/tonal_ranges.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "looks/range_control_names.h"
#include "params/string_table.h"

namespace ovfx {
namespace {

std::string textOf(std::int32_t id) { return defaultText(static_cast<StringId>(id)); }

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(TonalRangeTable, LabelsAndControlNamesAreTheModuleTexts) {
    for (const TonalRangeRow& row : kTonalRanges) {
        SCOPED_TRACE(row.name);
        const struct {
            const char* what;
            std::int32_t id;
            std::string expected;
        } cases[] = {
            {"reset button", row.strings.reset, row.resetLabel},
            {"balance colour", row.strings.balanceColor, row.colourLabel},
            {"hue angle", row.strings.hueAngle, looks::rangeControlName(row, "Hue Angle")},
            {"balance angle", row.strings.balanceAngle, looks::rangeControlName(row, "Balance Angle")},
            {"balance magnitude", row.strings.balanceMagnitude, looks::rangeControlName(row, "Balance Magnitude")},
            {"balance gain", row.strings.balanceGain, looks::rangeControlName(row, "Balance Gain")},
            {"saturation", row.strings.saturation, looks::rangeControlName(row, "Saturation")},
        };
        for (const auto& c : cases) EXPECT_EQ(textOf(c.id), c.expected) << c.what;
    }
}

// A group is reached by the first word of its text, in any case: "Midtones/Preview Impact
// Area" and the command line's "midtones" name the same group.
TEST(TonalRangeTable, NameAndWordReachTheGroup) {
    for (const TonalRangeRow& row : kTonalRanges) {
        SCOPED_TRACE(row.name);
        const std::string group = textOf(row.strings.group);
        EXPECT_EQ(group.substr(0, group.find(' ')), row.name);
        EXPECT_EQ(lowerCase(row.name), row.word);
    }
}

TEST(TonalRangeTable, LookUpByWordAndPick) {
    for (const TonalRangeRow& row : kTonalRanges) {
        EXPECT_EQ(tonalRangeOfWord(row.word), &row);
        EXPECT_EQ(tonalRangeOfPick(row.pick), &row);
    }
    for (const char* other : {"", "Midtones", "gray", "tonal", "grey "}) {
        EXPECT_EQ(tonalRangeOfWord(other), nullptr) << other;
        EXPECT_EQ(tonalRangeOfPick(other), nullptr) << other;
    }
}

}  // namespace
}  // namespace ovfx
