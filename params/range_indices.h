// The parameters and texts of each tonal range as the module addresses them: the rows of the
// shared tonal-range table, tied here to the module's own parameter, string and renderer
// enums. The change handler, the render command and the frei0r filter find a range's
// controls through these. Knows nothing of host records.
#pragma once

#include "params/param_index.h"
#include "params/string_table.h"
#include "protocol/tonal_ranges.h"
#include "renderer/correction_settings.h"

namespace ovfx {

using RangeIndices = RangeParamIndices;

inline constexpr const RangeIndices& kMidtonesIndices = tonalRange(TonalRangeId::Midtones).params;
inline constexpr const RangeIndices& kHighlightsIndices = tonalRange(TonalRangeId::Highlights).params;
inline constexpr const RangeIndices& kShadowsIndices = tonalRange(TonalRangeId::Shadows).params;

namespace range_indices_check {

constexpr bool sameIndices(const RangeIndices& a, const RangeIndices& b) {
    return a.group == b.group && a.showImpactArea == b.showImpactArea && a.balanceColor == b.balanceColor &&
           a.hueAngle == b.hueAngle && a.balanceMagnitude == b.balanceMagnitude && a.balanceGain == b.balanceGain &&
           a.balanceAngle == b.balanceAngle && a.saturation == b.saturation && a.reset == b.reset &&
           a.groupEnd == b.groupEnd;
}

constexpr bool sameStrings(const RangeStringIds& a, const RangeStringIds& b) {
    return a.group == b.group && a.balanceColor == b.balanceColor && a.toneWheel == b.toneWheel &&
           a.balanceAngle == b.balanceAngle && a.balanceMagnitude == b.balanceMagnitude &&
           a.balanceGain == b.balanceGain && a.hueAngle == b.hueAngle && a.saturation == b.saturation &&
           a.reset == b.reset;
}

// clang-format off
static_assert(sameIndices(kMidtonesIndices, {
    MidtonesGroup, MidtonesShowImpactArea, SetGreyBalance, MidtonesHueAngle, MidtonesBalanceMagnitude,
    MidtonesBalanceMagnitudeGain, MidtonesBalanceAngle, MidtonesSaturation, MidtonesReset, MidtonesGroupEnd}));
static_assert(sameIndices(kHighlightsIndices, {
    HighlightsGroup, HighlightsShowImpactArea, SetWhiteBalance, HighlightsHueAngle, HighlightsBalanceMagnitude,
    HighlightsBalanceMagnitudeGain, HighlightsBalanceAngle, HighlightsSaturation, HighlightsReset,
    HighlightsGroupEnd}));
static_assert(sameIndices(kShadowsIndices, {
    ShadowsGroup, ShadowsShowImpactArea, SetBlackBalance, ShadowsHueAngle, ShadowsBalanceMagnitude,
    ShadowsBalanceMagnitudeGain, ShadowsBalanceAngle, ShadowsSaturation, ShadowsReset, ShadowsGroupEnd}));

static_assert(sameStrings(tonalRange(TonalRangeId::Midtones).strings, {
    kStrMidtonesGroup, kStrSetGreyBalance, kStrMidtonesHueBalanceAndAngle, kStrMidtonesBalanceAngle,
    kStrMidtonesBalanceMagnitude, kStrMidtonesBalanceMagnitudeGain, kStrMidtonesHueAngle, kStrMidtonesSaturation,
    kStrMidtonesReset}));
static_assert(sameStrings(tonalRange(TonalRangeId::Highlights).strings, {
    kStrHighlightsGroup, kStrSetWhiteBalance, kStrHighlightsHueBalanceAndAngle, kStrHighlightsBalanceAngle,
    kStrHighlightsBalanceMagnitude, kStrHighlightsBalanceMagnitudeGain, kStrHighlightsHueAngle,
    kStrHighlightsSaturation, kStrHighlightsReset}));
static_assert(sameStrings(tonalRange(TonalRangeId::Shadows).strings, {
    kStrShadowsGroup, kStrSetBlackBalance, kStrShadowsHueBalanceAndAngle, kStrShadowsBalanceAngle,
    kStrShadowsBalanceMagnitude, kStrShadowsBalanceMagnitudeGain, kStrShadowsHueAngle, kStrShadowsSaturation,
    kStrShadowsReset}));
// clang-format on

static_assert(tonalRange(TonalRangeId::Midtones).rendererRange == OvFilter::Midtones);
static_assert(tonalRange(TonalRangeId::Highlights).rendererRange == OvFilter::Highlights);
static_assert(tonalRange(TonalRangeId::Shadows).rendererRange == OvFilter::Shadows);
static_assert(tonalRange(TonalRangeId::Midtones).impactArea == OvFilter::ImpactMidtones);
static_assert(tonalRange(TonalRangeId::Highlights).impactArea == OvFilter::ImpactHighlights);
static_assert(tonalRange(TonalRangeId::Shadows).impactArea == OvFilter::ImpactShadows);

// The three groups follow the tonal-range preview one after the other and end the array, and
// the range texts end before the texts that every range shares.
static_assert(kMidtonesIndices.group == PreviewTonalRanges + 1);
static_assert(kShadowsIndices.groupEnd == ParamCount - 1);
static_assert(tonalRange(TonalRangeId::Shadows).strings.reset + 1 == kStrSpaceLabelText);

}  // namespace range_indices_check

}  // namespace ovfx
