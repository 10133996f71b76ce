#include "frei0r/frei0r_controls.h"

#include <array>
#include <cstdio>
#include <string>

#include "frei0r/frei0r_api.h"
#include "params/control_values.h"

namespace ovfx::frei0r {

namespace {

constexpr StringId kNoGroup = static_cast<StringId>(-1);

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

// clang-format off
constexpr ControlRow kRows[kFrei0rControlCount] = {
    {PreviewTonalRanges,             K::PreviewBox,       V::CheckBox,         R::None,       kStrPreviewTonalRanges,             kNoGroup},
    {MidtonesShowImpactArea,         K::PreviewBox,       V::CheckBox,         R::Midtones,   kStrShowImpactArea,                 kStrMidtonesGroup},
    {SetGreyBalance,                 K::BalanceColor,     V::Color,            R::Midtones,   kStrSetGreyBalance,                 kNoGroup},
    {MidtonesHueAngle,               K::HueAngle,         V::Angle,            R::Midtones,   kStrMidtonesHueAngle,               kNoGroup},
    {MidtonesBalanceMagnitude,       K::BalanceMagnitude, V::MagnitudeSlider,  R::Midtones,   kStrMidtonesBalanceMagnitude,       kNoGroup},
    {MidtonesBalanceMagnitudeGain,   K::BalanceGain,      V::GainSlider,       R::Midtones,   kStrMidtonesBalanceMagnitudeGain,   kNoGroup},
    {MidtonesBalanceAngle,           K::BalanceAngle,     V::Angle,            R::Midtones,   kStrMidtonesBalanceAngle,           kNoGroup},
    {MidtonesSaturation,             K::Saturation,       V::SaturationSlider, R::Midtones,   kStrMidtonesSaturation,             kNoGroup},
    {HighlightsShowImpactArea,       K::PreviewBox,       V::CheckBox,         R::Highlights, kStrShowImpactArea,                 kStrHighlightsGroup},
    {SetWhiteBalance,                K::BalanceColor,     V::Color,            R::Highlights, kStrSetWhiteBalance,                kNoGroup},
    {HighlightsHueAngle,             K::HueAngle,         V::Angle,            R::Highlights, kStrHighlightsHueAngle,             kNoGroup},
    {HighlightsBalanceMagnitude,     K::BalanceMagnitude, V::MagnitudeSlider,  R::Highlights, kStrHighlightsBalanceMagnitude,     kNoGroup},
    {HighlightsBalanceMagnitudeGain, K::BalanceGain,      V::GainSlider,       R::Highlights, kStrHighlightsBalanceMagnitudeGain, kNoGroup},
    {HighlightsBalanceAngle,         K::BalanceAngle,     V::Angle,            R::Highlights, kStrHighlightsBalanceAngle,         kNoGroup},
    {HighlightsSaturation,           K::Saturation,       V::SaturationSlider, R::Highlights, kStrHighlightsSaturation,           kNoGroup},
    {ShadowsShowImpactArea,          K::PreviewBox,       V::CheckBox,         R::Shadows,    kStrShowImpactArea,                 kStrShadowsGroup},
    {SetBlackBalance,                K::BalanceColor,     V::Color,            R::Shadows,    kStrSetBlackBalance,                kNoGroup},
    {ShadowsHueAngle,                K::HueAngle,         V::Angle,            R::Shadows,    kStrShadowsHueAngle,                kNoGroup},
    {ShadowsBalanceMagnitude,        K::BalanceMagnitude, V::MagnitudeSlider,  R::Shadows,    kStrShadowsBalanceMagnitude,        kNoGroup},
    {ShadowsBalanceMagnitudeGain,    K::BalanceGain,      V::GainSlider,       R::Shadows,    kStrShadowsBalanceMagnitudeGain,    kNoGroup},
    {ShadowsBalanceAngle,            K::BalanceAngle,     V::Angle,            R::Shadows,    kStrShadowsBalanceAngle,            kNoGroup},
    {ShadowsSaturation,              K::Saturation,       V::SaturationSlider, R::Shadows,    kStrShadowsSaturation,              kNoGroup},
};
// clang-format on

int frei0rTypeOf(ControlKind kind) {
    switch (kind) {
        case K::PreviewBox: return F0R_PARAM_BOOL;
        case K::BalanceColor: return F0R_PARAM_COLOR;
        default: return F0R_PARAM_DOUBLE;
    }
}

std::string trimmed(const char* text) {
    std::string s = text;
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string sliderExplanation(const SliderDefinition& slider) {
    char text[64];
    std::snprintf(text, sizeof text, "0 to 1: %g to %g percent", slider.validMin, slider.validMax);
    return text;
}

std::string explanationOf(const ControlRow& row) {
    switch (row.kind) {
        case K::PreviewBox:
            return row.group == kNoGroup ? "Shadows black, midtones grey, highlights white"
                                         : trimmed(defaultText(kStrAffectedAreaText));
        case K::BalanceColor: return "Sets the range's balance angle and magnitude opposite the picked colour";
        case K::HueAngle:
        case K::BalanceAngle: return "0 to 1: 0 to 360 degrees";
        case K::BalanceMagnitude:
        case K::BalanceGain:
        case K::Saturation: return sliderExplanation(sliderDefinition(row.valueKind));
    }
    return "";
}

std::string nameOf(const ControlRow& row) {
    if (row.group == kNoGroup) return defaultText(row.name);
    return std::string(defaultText(row.group)) + " " + defaultText(row.name);
}

// The texts live as long as the plug-in: hosts keep the pointers that f0r_get_param_info hands out.
struct ControlCatalogue {
    std::array<std::string, kFrei0rControlCount> names;
    std::array<std::string, kFrei0rControlCount> explanations;
    std::array<Frei0rControl, kFrei0rControlCount> controls;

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
    static const ControlCatalogue catalogue;
    if (index < 0 || index >= kFrei0rControlCount) return nullptr;
    return &catalogue.controls[static_cast<std::size_t>(index)];
}

}  // namespace ovfx::frei0r
