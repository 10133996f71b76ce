/*
 * Holds the effect's whole parameter list as constant data, which defineParameters walks from top
 * to bottom, turning each row into one zeroed and refilled record for the host. Parameters are
 * appended, so the row order itself decides their positions and must follow ParamIndex; the index
 * column is not read during that walk. Group starts and ends have to nest properly, as the rows
 * between them become the group's content. The small constants and functions ahead of the table
 * describe what a row holds, while slider numbers and default colours come from control_values.h.
 */
#include "params/parameter_table.h"

namespace ovfx {

namespace {

// Check boxes, colours and buttons carry the host bit besides the change report.
constexpr std::uint32_t kControl = kParamFlagHostBit | kParamFlagSupervise;
// Used by the angles, the magnitude and the gain inside the wheel group. The saturation sliders
// lie outside that group and carry no flags at all.
constexpr std::uint32_t kWheel = kParamFlagSupervise;
// Goes into the uiFlags column, not into flags, and only on the row that starts a wheel group; the
// matching end row has 0.
constexpr std::uint32_t kWheelGroup = kParamUiFlagTonalWheelGroup;

// For group starts and ends: fillValue writes nothing for this kind, so the value part of the
// record stays as the memset left it, all zero.
constexpr ValueDefinition kNoValue{ValueKind::None, kNoText, {}};
// fillValue sets both the current and the default angle to 0, so a reset brings the angle back to
// 0. Stored angles are degrees times 65536: 540 degrees would be 35389440.
constexpr ValueDefinition kZeroAngle{ValueKind::Angle, kNoText, {}};
// Only the kind is stored here; sliderDefinition turns it into the range 0 to 100 with default 0.
// A picked colour may write a larger value, up to about 120.25, so code that reads the slider must
// not rely on 100 as a ceiling.
constexpr ValueDefinition kMagnitude{ValueKind::MagnitudeSlider, kNoText, {}};
// Resolves to the range 1 to 100 with default 20, so the slider itself cannot reach 0.
constexpr ValueDefinition kGain{ValueKind::GainSlider, kNoText, {}};
// Resolves to the range 0 to 200 with default 100, the middle of the slider.
constexpr ValueDefinition kSaturation{ValueKind::SaturationSlider, kNoText, {}};

// The label must be one of the two texts that KeptTexts holds, the space label or the
// affected-area text. For any other entry, find returns null and the box gets a null label.
constexpr ValueDefinition checkBox(StringId label) { return ValueDefinition{ValueKind::CheckBox, label, {}}; }
// Unlike a check box, a button may use any string entry: its label is looked up for that row and
// copied into a string that lives until addParam has returned. The row's name should be a kept
// text, as the reset rows do with the space label.
constexpr ValueDefinition button(StringId label) { return ValueDefinition{ValueKind::Button, label, {}}; }
// Adds the fourth channel that BalanceColor leaves out. The result becomes both the value and the
// default of the colour parameter, so the range's reset button returns to this same colour.
constexpr ValueDefinition opaque(BalanceColor c) {
    // The members are filled by position: 255 for full opacity comes first, then red, green and
    // blue. Changing the order would shift the channels without an error from the compiler.
    return ValueDefinition{ValueKind::Color, kNoText, ColorValue{255, c.red, c.green, c.blue}};
}

}  // namespace

// clang-format off
const ParameterRow kParameterTable[kDefinedParameterCount] = {
//   index                              id  type         name                                flags     uiFlags      value                             configureGroup
    {PreviewTonalRanges,                 1, CheckBox,    kStrPreviewTonalRanges,             kControl, 0,           checkBox(kStrSpaceLabelText),     false},

    {MidtonesGroup,                      2, GroupStart,  kStrMidtonesGroup,                  0,        0,           kNoValue,                         false},
    {MidtonesShowImpactArea,             3, CheckBox,    kStrShowImpactArea,                 kControl, 0,           checkBox(kStrAffectedAreaText),   false},
    {SetGreyBalance,                     4, Color,       kStrSetGreyBalance,                 kControl, 0,           opaque(kGreyBalanceDefault),      false},
    {MidtonesHueBalanceAndAngle,        33, GroupStart,  kStrMidtonesHueBalanceAndAngle,     0,        0,           kNoValue,                         true},
    {MidtonesTonalWheelParameters,      20, GroupStart,  kStrTonalWheelParameters,           0,        kWheelGroup, kNoValue,                         false},
    {MidtonesHueAngle,                   7, Angle,       kStrMidtonesHueAngle,               kWheel,   0,           kZeroAngle,                       false},
    {MidtonesBalanceMagnitude,           8, FloatSlider, kStrMidtonesBalanceMagnitude,       kWheel,   0,           kMagnitude,                       false},
    {MidtonesBalanceMagnitudeGain,       9, FloatSlider, kStrMidtonesBalanceMagnitudeGain,   kWheel,   0,           kGain,                            false},
    {MidtonesBalanceAngle,              10, Angle,       kStrMidtonesBalanceAngle,           kWheel,   0,           kZeroAngle,                       false},
    {MidtonesTonalWheelParametersEnd,   25, GroupEnd,    kStrTonalWheelParameters,           0,        0,           kNoValue,                         false},
    {MidtonesHueBalanceAndAngleEnd,     12, GroupEnd,    kNoText,                            0,        0,           kNoValue,                         false},
    {MidtonesSaturation,                13, FloatSlider, kStrMidtonesSaturation,             0,        0,           kSaturation,                      false},
    {MidtonesReset,                     14, Button,      kStrSpaceLabelText,                 kControl, 0,           button(kStrMidtonesReset),        false},
    {MidtonesGroupEnd,                  15, GroupEnd,    kStrMidtonesGroup,                  0,        0,           kNoValue,                         false},

    {HighlightsGroup,                   16, GroupStart,  kStrHighlightsGroup,                0,        0,           kNoValue,                         false},
    {HighlightsShowImpactArea,          17, CheckBox,    kStrShowImpactArea,                 kControl, 0,           checkBox(kStrAffectedAreaText),   false},
    {SetWhiteBalance,                   18, Color,       kStrSetWhiteBalance,                kControl, 0,           opaque(kWhiteBalanceDefault),     false},
    {HighlightsHueBalanceAndAngle,      19, GroupStart,  kStrHighlightsHueBalanceAndAngle,   0,        0,           kNoValue,                         true},
    {HighlightsTonalWheelParameters,    20, GroupStart,  kStrTonalWheelParameters,           0,        kWheelGroup, kNoValue,                         false},
    {HighlightsHueAngle,                21, Angle,       kStrHighlightsHueAngle,             kWheel,   0,           kZeroAngle,                       false},
    {HighlightsBalanceMagnitude,        22, FloatSlider, kStrHighlightsBalanceMagnitude,     kWheel,   0,           kMagnitude,                       false},
    {HighlightsBalanceMagnitudeGain,    23, FloatSlider, kStrHighlightsBalanceMagnitudeGain, kWheel,   0,           kGain,                            false},
    {HighlightsBalanceAngle,            24, Angle,       kStrHighlightsBalanceAngle,         kWheel,   0,           kZeroAngle,                       false},
    {HighlightsTonalWheelParametersEnd, 25, GroupEnd,    kStrTonalWheelParameters,           0,        0,           kNoValue,                         false},
    {HighlightsHueBalanceAndAngleEnd,   26, GroupEnd,    kNoText,                            0,        0,           kNoValue,                         false},
    {HighlightsSaturation,              27, FloatSlider, kStrHighlightsSaturation,           0,        0,           kSaturation,                      false},
    {HighlightsReset,                   28, Button,      kStrSpaceLabelText,                 kControl, 0,           button(kStrHighlightsReset),      false},
    {HighlightsGroupEnd,                29, GroupEnd,    kStrHighlightsGroup,                0,        0,           kNoValue,                         false},

    {ShadowsGroup,                      30, GroupStart,  kStrShadowsGroup,                   0,        0,           kNoValue,                         false},
    {ShadowsShowImpactArea,             31, CheckBox,    kStrShowImpactArea,                 kControl, 0,           checkBox(kStrAffectedAreaText),   false},
    {SetBlackBalance,                   32, Color,       kStrSetBlackBalance,                kControl, 0,           opaque(kBlackBalanceDefault),     false},
    {ShadowsHueBalanceAndAngle,         33, GroupStart,  kStrShadowsHueBalanceAndAngle,      0,        0,           kNoValue,                         true},
    {ShadowsTonalWheelParameters,       20, GroupStart,  kStrTonalWheelParameters,           0,        kWheelGroup, kNoValue,                         false},
    {ShadowsHueAngle,                   35, Angle,       kStrShadowsHueAngle,                kWheel,   0,           kZeroAngle,                       false},
    {ShadowsBalanceMagnitude,           36, FloatSlider, kStrShadowsBalanceMagnitude,        kWheel,   0,           kMagnitude,                       false},
    {ShadowsBalanceMagnitudeGain,       37, FloatSlider, kStrShadowsBalanceMagnitudeGain,    kWheel,   0,           kGain,                            false},
    {ShadowsBalanceAngle,               38, Angle,       kStrShadowsBalanceAngle,            kWheel,   0,           kZeroAngle,                       false},
    {ShadowsTonalWheelParametersEnd,    25, GroupEnd,    kStrTonalWheelParameters,           0,        0,           kNoValue,                         false},
    {ShadowsHueBalanceAndAngleEnd,      40, GroupEnd,    kNoText,                            0,        0,           kNoValue,                         false},
    {ShadowsSaturation,                 41, FloatSlider, kStrShadowsSaturation,              0,        0,           kSaturation,                      false},
    {ShadowsReset,                      42, Button,      kStrSpaceLabelText,                 kControl, 0,           button(kStrShadowsReset),         false},
    {ShadowsGroupEnd,                   43, GroupEnd,    kStrShadowsGroup,                   0,        0,           kNoValue,                         false},
};
// clang-format on

}  // namespace ovfx
