/*
 * Holds the effect's default texts in one array that serves both the host, through the descriptor,
 * and defaultText. A StringId is used directly as the array index, so entries must stand in the
 * order of the enum, and adding or moving one means changing both. defaultText needs the id of a
 * real text, 0 to 32: kNoText would index before the array, and the terminating entry has no text
 * to search.
 */
#include "params/string_table.h"

#include <cstring>

namespace ovfx {

// Adjacent literals are joined at compile time, so both arguments must be string literals. The key
// "kStrMidtonesReset" with its text ends in "kStrMidtonesReset=Reset Midtones", and defaultText
// returns the part from "Reset" on.
#define OVFX_STRING(key, text) {"$$$/Korvane/OvFilters/ColorThreeWay/" key "=" text, {0, 0, 0}}

// Too many entries for the stated size do not compile, but a forgotten one does: the end is filled
// with zeros and the texts after the gap answer to the wrong ids.
const StringTableEntry kStringTable[kStringTableCount] = {
    OVFX_STRING("0000", "ColorThreeWay...^nCopyright 2026 Korvane. All rights reserved."),
    OVFX_STRING("kStrPreviewTonalRanges", "Preview Tonal Ranges"),
    OVFX_STRING("kStrShowImpactArea", "Preview Impact Area"),
    OVFX_STRING("kStrTonalWheelParameters", "Tonal wheel parameters"),
    OVFX_STRING("kStrMidtonesGroup", "Midtones (Greys)"),
    OVFX_STRING("kStrSetGreyBalance", "Set Grey Balance"),
    OVFX_STRING("kStrMidtonesHueBalanceAndAngle", "Midtones Tone Wheel"),
    OVFX_STRING("kStrMidtonesBalanceAngle", "Midtones Balance Angle"),
    OVFX_STRING("kStrMidtonesBalanceMagnitude", "Midtones Balance Magnitude"),
    OVFX_STRING("kStrMidtonesBalanceMagnitudeGain", "Midtones Balance Gain"),
    OVFX_STRING("kStrMidtonesHueAngle", "Midtones Hue Angle"),
    OVFX_STRING("kStrMidtonesSaturation", "Midtones Saturation"),
    OVFX_STRING("kStrMidtonesReset", "Reset Midtones"),
    OVFX_STRING("kStrHighlightsGroup", "Highlights (Whites)"),
    OVFX_STRING("kStrSetWhiteBalance", "Set White Balance"),
    OVFX_STRING("kStrHighlightsHueBalanceAndAngle", "Highlights Tone Wheel"),
    OVFX_STRING("kStrHighlightsBalanceAngle", "Highlights Balance Angle"),
    OVFX_STRING("kStrHighlightsBalanceMagnitude", "Highlights Balance Magnitude"),
    OVFX_STRING("kStrHighlightsBalanceMagnitudeGain", "Highlights Balance Gain"),
    OVFX_STRING("kStrHighlightsHueAngle", "Highlights Hue Angle"),
    OVFX_STRING("kStrHighlightsSaturation", "Highlights Saturation"),
    OVFX_STRING("kStrHighlightsReset", "Reset Highlights"),
    OVFX_STRING("kStrShadowsGroup", "Shadows (Blacks)"),
    OVFX_STRING("kStrSetBlackBalance", "Set Black Balance"),
    OVFX_STRING("kStrShadowsHueBalanceAndAngle", "Shadows Tone Wheel"),
    OVFX_STRING("kStrShadowsBalanceAngle", "Shadows Balance Angle"),
    OVFX_STRING("kStrShadowsBalanceMagnitude", "Shadows Balance Magnitude"),
    OVFX_STRING("kStrShadowsBalanceMagnitudeGain", "Shadows Balance Gain"),
    OVFX_STRING("kStrShadowsHueAngle", "Shadows Hue Angle"),
    OVFX_STRING("kStrShadowsSaturation", "Shadows Saturation"),
    OVFX_STRING("kStrShadowsReset", "Reset Shadows"),
    OVFX_STRING("kStrSpaceLabelText", " "),
    OVFX_STRING("kStrAffectedAreaText", " Impacted frame area in white"),
    {nullptr, {-1, -1, 0}},
};

#undef OVFX_STRING

// The count includes the terminating entry: 33 texts and 1 make 34.
const StringTableDescriptor kStringTableDescriptor = {"FX", kStringTableCount, kStringTable, 0};

// No key holds an "=", so the first one ends the key.
const char* defaultText(StringId id) { return std::strchr(kStringTable[id].text, '=') + 1; }

}  // namespace ovfx
