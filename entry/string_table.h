// The localised texts that the effect shows, registered with the host at GlobalSetup.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ovfx {

struct StringTableEntry {
    const char* text;  // "$$$/Korvane/OvFilters/ColorThreeWay/<key>=<default text>"; null ends the table
    std::int32_t reserved[3];
};

struct StringTableDescriptor {
    const char* category;
    std::int32_t count;  // the terminating entry included
    const StringTableEntry* entries;
    std::int32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(StringTableEntry) == 16);
static_assert(sizeof(StringTableDescriptor) == 16);
static_assert(offsetof(StringTableDescriptor, count) == 4);
static_assert(offsetof(StringTableDescriptor, entries) == 8);
#endif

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
