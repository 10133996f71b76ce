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
    ControlRange range;
    StringId name;
    StringId group;  // the three impact boxes share a name: their range group's text tells them apart
};

using K = ControlKind;
using R = ControlRange;

// clang-format off
constexpr ControlRow kRows[kFrei0rControlCount] = {
    {PreviewTonalRanges,             K::PreviewBox,       R::None,       kStrPreviewTonalRanges,             kNoGroup},
    {MidtonesShowImpactArea,         K::PreviewBox,       R::Midtones,   kStrShowImpactArea,                 kStrMidtonesGroup},
    {SetGreyBalance,                 K::BalanceColor,     R::Midtones,   kStrSetGreyBalance,                 kNoGroup},
    {MidtonesHueAngle,               K::HueAngle,         R::Midtones,   kStrMidtonesHueAngle,               kNoGroup},
    {MidtonesBalanceMagnitude,       K::BalanceMagnitude, R::Midtones,   kStrMidtonesBalanceMagnitude,       kNoGroup},
    {MidtonesBalanceMagnitudeGain,   K::BalanceGain,      R::Midtones,   kStrMidtonesBalanceMagnitudeGain,   kNoGroup},
    {MidtonesBalanceAngle,           K::BalanceAngle,     R::Midtones,   kStrMidtonesBalanceAngle,           kNoGroup},
    {MidtonesSaturation,             K::Saturation,       R::Midtones,   kStrMidtonesSaturation,             kNoGroup},
    {HighlightsShowImpactArea,       K::PreviewBox,       R::Highlights, kStrShowImpactArea,                 kStrHighlightsGroup},
    {SetWhiteBalance,                K::BalanceColor,     R::Highlights, kStrSetWhiteBalance,                kNoGroup},
    {HighlightsHueAngle,             K::HueAngle,         R::Highlights, kStrHighlightsHueAngle,             kNoGroup},
    {HighlightsBalanceMagnitude,     K::BalanceMagnitude, R::Highlights, kStrHighlightsBalanceMagnitude,     kNoGroup},
    {HighlightsBalanceMagnitudeGain, K::BalanceGain,      R::Highlights, kStrHighlightsBalanceMagnitudeGain, kNoGroup},
    {HighlightsBalanceAngle,         K::BalanceAngle,     R::Highlights, kStrHighlightsBalanceAngle,         kNoGroup},
    {HighlightsSaturation,           K::Saturation,       R::Highlights, kStrHighlightsSaturation,           kNoGroup},
    {ShadowsShowImpactArea,          K::PreviewBox,       R::Shadows,    kStrShowImpactArea,                 kStrShadowsGroup},
    {SetBlackBalance,                K::BalanceColor,     R::Shadows,    kStrSetBlackBalance,                kNoGroup},
    {ShadowsHueAngle,                K::HueAngle,         R::Shadows,    kStrShadowsHueAngle,                kNoGroup},
    {ShadowsBalanceMagnitude,        K::BalanceMagnitude, R::Shadows,    kStrShadowsBalanceMagnitude,        kNoGroup},
    {ShadowsBalanceMagnitudeGain,    K::BalanceGain,      R::Shadows,    kStrShadowsBalanceMagnitudeGain,    kNoGroup},
    {ShadowsBalanceAngle,            K::BalanceAngle,     R::Shadows,    kStrShadowsBalanceAngle,            kNoGroup},
    {ShadowsSaturation,              K::Saturation,       R::Shadows,    kStrShadowsSaturation,              kNoGroup},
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
        case K::BalanceMagnitude: return sliderExplanation(kMagnitudeSlider);
        case K::BalanceGain: return sliderExplanation(kGainSlider);
        case K::Saturation: return sliderExplanation(kSaturationSlider);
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
            controls[i] = Frei0rControl{row.control,       row.kind,        row.range, frei0rTypeOf(row.kind),
                                        names[i].c_str(), explanations[i].c_str()};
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
