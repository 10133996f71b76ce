// The localised texts that the effect shows: registered with the host at GlobalSetup, and the
// default texts of every front end (the module's parameters, the frei0r filter).
#pragma once

#include <cstdint>

#include "protocol/string_table_descriptor.h"

namespace ovfx {

// Entry numbers, as lookupString takes them.
enum StringId : std::int32_t {
    kStrNotice = 0,  // registered with the others, never looked up
    kStrPreviewTonalRanges,
    kStrShowImpactArea,
    kStrTonalWheelParameters,
    kStrMidtonesGroup,
    kStrSetGreyBalance,
    kStrMidtonesHueBalanceAndAngle,
    kStrMidtonesBalanceAngle,
    kStrMidtonesBalanceMagnitude,
    kStrMidtonesBalanceMagnitudeGain,
    kStrMidtonesHueAngle,
    kStrMidtonesSaturation,
    kStrMidtonesReset,
    kStrHighlightsGroup,
    kStrSetWhiteBalance,
    kStrHighlightsHueBalanceAndAngle,
    kStrHighlightsBalanceAngle,
    kStrHighlightsBalanceMagnitude,
    kStrHighlightsBalanceMagnitudeGain,
    kStrHighlightsHueAngle,
    kStrHighlightsSaturation,
    kStrHighlightsReset,
    kStrShadowsGroup,
    kStrSetBlackBalance,
    kStrShadowsHueBalanceAndAngle,
    kStrShadowsBalanceAngle,
    kStrShadowsBalanceMagnitude,
    kStrShadowsBalanceMagnitudeGain,
    kStrShadowsHueAngle,
    kStrShadowsSaturation,
    kStrShadowsReset,
    kStrSpaceLabelText,
    kStrAffectedAreaText,
    kStringTextCount  // 33 texts; the table adds a terminating entry
};

inline constexpr std::int32_t kStringTableCount = kStringTextCount + 1;
static_assert(kStringTableCount == 34);

extern const StringTableEntry kStringTable[kStringTableCount];
extern const StringTableDescriptor kStringTableDescriptor;

// The text that an entry shows where no translation replaces it: what follows the key's "=".
const char* defaultText(StringId id);

}  // namespace ovfx
