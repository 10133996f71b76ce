// The effect's three tonal ranges, one row each: how every front end names a range, where its
// parameters lie in the host's parameter array, which entries of the string table it registers
// and its balance colour's default. A host addresses parameters by index, so the positions are
// the ones that cross main; the module ties them to its own enums where it includes this.
#pragma once

#include <cstdint>
#include <string_view>

namespace ovfx {

// The rows' order, which is the parameter array's: midtones, highlights, shadows.
enum class TonalRangeId : std::uint8_t { Midtones, Highlights, Shadows };
inline constexpr int kTonalRangeCount = 3;

// Positions in the host's parameter array, 0 being the input layer.
struct RangeParamIndices {
    std::int32_t group;  // the range's group, from its start to its end
    std::int32_t showImpactArea;
    std::int32_t balanceColor;
    std::int32_t hueAngle;
    std::int32_t balanceMagnitude;
    std::int32_t balanceGain;
    std::int32_t balanceAngle;
    std::int32_t saturation;
    std::int32_t reset;
    std::int32_t groupEnd;
};

// Entry numbers in the module's string table.
struct RangeStringIds {
    std::int32_t group;
    std::int32_t balanceColor;
    std::int32_t toneWheel;
    std::int32_t balanceAngle;
    std::int32_t balanceMagnitude;
    std::int32_t balanceGain;
    std::int32_t hueAngle;
    std::int32_t saturation;
    std::int32_t reset;
};

struct RangeColour {
    std::uint8_t red, green, blue;
};

struct TonalRangeRow {
    TonalRangeId id;
    const char* name;         // as the effect's parameter names start: "Midtones Hue Angle"
    const char* word;         // as a command line names the range: --reset midtones
    const char* pick;         // the colour that the range's picker sets: --pick grey
    const char* colourLabel;  // the picker's parameter name
    const char* resetLabel;   // the reset button's label
    std::int32_t rendererRange;  // the renderer's TonalRange value
    std::int32_t impactArea;     // the renderer's ImpactArea value, numbered apart from rendererRange
    RangeParamIndices params;
    RangeStringIds strings;
    RangeColour defaultColour;  // the balance colour's default, also its value when the effect is applied
};

// Every range's parameters sit at the same offsets from its group start, and its string
// entries likewise from its group text.
inline constexpr std::int32_t kFirstRangeGroup = 2;  // after the input layer and the tonal-range preview
inline constexpr std::int32_t kParamsPerRange = 14;
inline constexpr std::int32_t kFirstRangeString = 4;
inline constexpr std::int32_t kStringsPerRange = 9;

constexpr RangeParamIndices rangeParamIndices(int row) {
    const std::int32_t g = kFirstRangeGroup + row * kParamsPerRange;
    return {g, g + 1, g + 2, g + 5, g + 6, g + 7, g + 8, g + 11, g + 12, g + 13};
}

constexpr RangeStringIds rangeStringIds(int row) {
    const std::int32_t s = kFirstRangeString + row * kStringsPerRange;
    return {s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7, s + 8};
}

// clang-format off
inline constexpr TonalRangeRow kTonalRanges[kTonalRangeCount] = {
//   id                        name          word          pick     colourLabel          resetLabel          renderer impact  params                strings             default colour
    {TonalRangeId::Midtones,   "Midtones",   "midtones",   "grey",  "Set Grey Balance",  "Reset Midtones",   2,       2,      rangeParamIndices(0), rangeStringIds(0), {128, 128, 128}},
    {TonalRangeId::Highlights, "Highlights", "highlights", "white", "Set White Balance", "Reset Highlights", 3,       1,      rangeParamIndices(1), rangeStringIds(1), {255, 255, 255}},
    {TonalRangeId::Shadows,    "Shadows",    "shadows",    "black", "Set Black Balance", "Reset Shadows",    1,       3,      rangeParamIndices(2), rangeStringIds(2), {0, 0, 0}},
};
// clang-format on

constexpr const TonalRangeRow& tonalRange(TonalRangeId id) { return kTonalRanges[static_cast<int>(id)]; }

// The row whose command-line word is `word`, or null.
constexpr const TonalRangeRow* tonalRangeOfWord(std::string_view word) {
    for (const TonalRangeRow& row : kTonalRanges) {
        if (word == row.word) return &row;
    }
    return nullptr;
}

// The row whose pick colour is `pick`, or null.
constexpr const TonalRangeRow* tonalRangeOfPick(std::string_view pick) {
    for (const TonalRangeRow& row : kTonalRanges) {
        if (pick == row.pick) return &row;
    }
    return nullptr;
}

namespace tonal_ranges_check {

constexpr bool idsInRowOrder() {
    for (int i = 0; i < kTonalRangeCount; ++i) {
        if (static_cast<int>(kTonalRanges[i].id) != i) return false;
    }
    return true;
}
static_assert(idsInRowOrder(), "tonalRange(id) reads the row at the id's position");

// Each renderer value names one range, and so does each impact-area value (1..3; 0 is none).
constexpr bool distinctRendererValues() {
    int ranges = 0, areas = 0;
    for (const TonalRangeRow& row : kTonalRanges) {
        ranges |= 1 << row.rendererRange;
        areas |= 1 << row.impactArea;
    }
    return ranges == 0b1110 && areas == 0b1110;
}
static_assert(distinctRendererValues());

}  // namespace tonal_ranges_check

}  // namespace ovfx
