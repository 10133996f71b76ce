/*
 * Builds the table of frei0r parameters at compile time and turns it into texts and types at run
 * time. rangeRows expands one tonal range into seven rows, allRows joins the ranges behind the
 * tonal-range preview, and static_asserts check the count and the order. The first call to
 * frei0rControl makes a catalogue from these rows. A row's position is the index that the host
 * passes, so moving a row changes which control that index reaches.
 */
#include "frei0r/frei0r_controls.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "frei0r/frei0r_api.h"
#include "params/control_values.h"
#include "params/range_indices.h"

namespace ovfx::frei0r {

namespace {

// No text has the number -1, so it cannot be mistaken for a group; kStrNotice already uses 0.
constexpr StringId kNoGroup = static_cast<StringId>(-1);

// The compile-time form of a control: it holds text numbers, which ControlCatalogue later resolves
// to strings.
struct ControlRow {
    ParamIndex control;
    ControlKind kind;
    ValueKind valueKind;
    ControlRange range;
    StringId name;
    StringId group;  // the three impact boxes share a name: their range group's text tells them apart
};

using K = ControlKind;
using V = ValueKind;
using R = ControlRange;

constexpr int kRowsPerRange = 7;
// 1 preview box and 3 ranges of 7 rows make the 22 controls that the header announces.
static_assert(kFrei0rControlCount == 1 + kTonalRangeCount * kRowsPerRange);

// The frei0r view of a range, numbered from None as the tonal-range table is from 0.
constexpr ControlRange controlRangeOf(TonalRangeId id) { return static_cast<ControlRange>(static_cast<int>(id) + 1); }
// These checks tie the +1 in controlRangeOf to the names: Midtones is 0 in one enum and 1 in the
// other. Reordering either enum stops the build instead of swapping ranges silently.
static_assert(controlRangeOf(TonalRangeId::Midtones) == R::Midtones);
static_assert(controlRangeOf(TonalRangeId::Highlights) == R::Highlights);
static_assert(controlRangeOf(TonalRangeId::Shadows) == R::Shadows);

constexpr ParamIndex paramAt(std::int32_t index) { return static_cast<ParamIndex>(index); }
constexpr StringId textAt(std::int32_t id) { return static_cast<StringId>(id); }

// One range's controls in the effect's order: the impact box, the balance colour, the tone
// wheel and the saturation.
constexpr std::array<ControlRow, kRowsPerRange> rangeRows(const TonalRangeRow& row) {
    const ControlRange range = controlRangeOf(row.id);
    const RangeIndices& at = row.params;
    const RangeStringIds& text = row.strings;
    // clang-format off
    return {{
        {paramAt(at.showImpactArea),   K::PreviewBox,       V::CheckBox,         range, kStrShowImpactArea,         textAt(text.group)},
        {paramAt(at.balanceColor),     K::BalanceColor,     V::Color,            range, textAt(text.balanceColor),     kNoGroup},
        {paramAt(at.hueAngle),         K::HueAngle,         V::Angle,            range, textAt(text.hueAngle),         kNoGroup},
        {paramAt(at.balanceMagnitude), K::BalanceMagnitude, V::MagnitudeSlider,  range, textAt(text.balanceMagnitude), kNoGroup},
        {paramAt(at.balanceGain),      K::BalanceGain,      V::GainSlider,       range, textAt(text.balanceGain),      kNoGroup},
        {paramAt(at.balanceAngle),     K::BalanceAngle,     V::Angle,            range, textAt(text.balanceAngle),     kNoGroup},
        {paramAt(at.saturation),       K::Saturation,       V::SaturationSlider, range, textAt(text.saturation),       kNoGroup},
    }};
    // clang-format on
}

// The tonal-range preview, then the three ranges in the effect's group order.
constexpr std::array<ControlRow, kFrei0rControlCount> allRows() {
    std::array<ControlRow, kFrei0rControlCount> rows{};
    rows[0] = ControlRow{PreviewTonalRanges, K::PreviewBox, V::CheckBox, R::None, kStrPreviewTonalRanges, kNoGroup};
    // Row 0 is taken by the preview, so the ranges fill rows 1 to 7, 8 to 14 and 15 to 21.
    std::size_t next = 1;
    for (const TonalRangeRow& range : kTonalRanges) {
        for (const ControlRow& row : rangeRows(range)) rows[next++] = row;
    }
    return rows;
}

constexpr std::array<ControlRow, kFrei0rControlCount> kRows = allRows();

// The comparison is strict, so a parameter listed twice fails the check just as one out of order
// does.
constexpr bool inEffectOrder(const std::array<ControlRow, kFrei0rControlCount>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!(rows[i - 1].control < rows[i].control)) return false;
    }
    return true;
}
static_assert(inEffectOrder(kRows), "the frei0r parameters follow the effect's parameter order");

int frei0rTypeOf(ControlKind kind) {
    switch (kind) {
        case K::PreviewBox: return F0R_PARAM_BOOL;
        case K::BalanceColor: return F0R_PARAM_COLOR;
        // Angles and sliders both travel as a double from 0 to 1.
        default: return F0R_PARAM_DOUBLE;
    }
}

std::string trimmed(const char* text) {
    std::string s = text;
    const std::size_t first = s.find_first_not_of(' ');
    // A text of spaces alone has no first character to keep, and substr would throw if it were
    // given npos as its start.
    if (first == std::string::npos) return "";
    // The +1 counts the last character in: " ab " has its first letter at 1 and its last at 2,
    // which gives a length of 2.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string sliderExplanation(const SliderDefinition& slider) {
    // snprintf cuts a text that does not fit instead of writing past the buffer. %g prints a whole
    // number without decimals, so 100.0 appears as 100.
    char text[64];
    std::snprintf(text, sizeof text, "0 to 1: %g to %g percent", slider.validMin, slider.validMax);
    return text;
}

std::string explanationOf(const ControlRow& row) {
    switch (row.kind) {
        case K::PreviewBox:
            // Among the preview boxes, the tonal-range preview is the one without a group; the
            // others share the affected-area text.
            return row.group == kNoGroup ? "Shadows black, midtones grey, highlights white"
                                         : trimmed(defaultText(kStrAffectedAreaText));
        case K::BalanceColor: return "Sets the range's balance angle and magnitude opposite the picked colour";
        case K::HueAngle:
        case K::BalanceAngle: return "0 to 1: 0 to 360 degrees";
        case K::BalanceMagnitude:
        case K::BalanceGain:
        case K::Saturation: return sliderExplanation(sliderDefinition(row.valueKind));
    }
    // Every ControlKind has returned by now; this covers a value outside the enum.
    return "";
}

// Puts the group's text in front where there is one, since the three impact boxes would otherwise
// show the same name.
std::string nameOf(const ControlRow& row) {
    if (row.group == kNoGroup) return defaultText(row.name);
    return std::string(defaultText(row.group)) + " " + defaultText(row.name);
}

// The texts live as long as the plug-in: hosts keep the pointers that f0r_get_param_info hands out.
struct ControlCatalogue {
    std::array<std::string, kFrei0rControlCount> names;
    std::array<std::string, kFrei0rControlCount> explanations;
    std::array<Frei0rControl, kFrei0rControlCount> controls;

    // The controls point into the strings of this same object, so each string is in its final
    // place before c_str() is taken, and none may change afterwards. A copy of the catalogue would
    // still point into the original.
    ControlCatalogue() {
        for (int i = 0; i < kFrei0rControlCount; ++i) {
            const ControlRow& row = kRows[i];
            names[i] = nameOf(row);
            explanations[i] = explanationOf(row);
            controls[i] = Frei0rControl{row.control,      row.kind,           row.valueKind, row.range,
                                        frei0rTypeOf(row.kind), names[i].c_str(), explanations[i].c_str()};
        }
    }
};

}  // namespace

const Frei0rControl* frei0rControl(int index) {
    // Built on the first call, whatever the index, and kept until the plug-in's static objects are
    // destroyed; C++ makes this initialisation safe against concurrent first calls.
    static const ControlCatalogue catalogue;
    if (index < 0 || index >= kFrei0rControlCount) return nullptr;
    return &catalogue.controls[static_cast<std::size_t>(index)];
}

}  // namespace ovfx::frei0r
