#include "params/param_changed.h"

#include "protocol/host_interface.h"
#include "params/balance_pick.h"
#include "params/param_index.h"
#include "params/preview_exclusivity.h"
#include "params/range_indices.h"

namespace ovfx {

namespace {

bool isOn(const ParamRecord* checkBox) { return checkBox->u.checkBox.value != 0; }

void markWritten(ParamRecord* record) { record->changeFlags |= kChangeFlagValueChanged; }

// The flags are already changed; a host without the suite is simply not told.
std::int32_t tellHost(const InputRecord* input, ParamRecord** params) {
    SuiteRegistry* const registry = input->suiteRegistry;
    if (registry == nullptr) return 0;
    const void* raw = nullptr;
    const std::int32_t acquired = registry->acquireSuite(kParamUtilsSuiteName, kParamUtilsSuiteVersion, &raw);
    if (acquired != 0) return acquired;
    if (raw == nullptr) return 0;

    const auto* suite = static_cast<const ParamUtilsSuite*>(raw);
    for (const ParamIndex index : kPreviewControlledSet) suite->updateParamUI(input->effectRef, index, params[index]);
    registry->releaseSuite(kParamUtilsSuiteName, kParamUtilsSuiteVersion);
    return 0;
}

// A preview box that is on keeps its flags as they are; all others are disabled while any
// preview runs, and every control is enabled again once all four are off.
std::int32_t keepPreviewsExclusive(const InputRecord* input, ParamRecord** params) {
    const PreviewBoxes boxes{isOn(params[PreviewTonalRanges]), isOn(params[kMidtonesIndices.showImpactArea]),
                             isOn(params[kHighlightsIndices.showImpactArea]),
                             isOn(params[kShadowsIndices.showImpactArea])};
    const bool anyPreview = anyPreviewOn(boxes);
    for (const ParamIndex index : kPreviewControlledSet) {
        ParamRecord* const record = params[index];
        if (!anyPreview) {
            record->uiFlags &= ~kParamUiFlagDisabled;
        } else if (disabledByPreview(index, boxes)) {
            record->uiFlags |= kParamUiFlagDisabled;
        }
    }
    return tellHost(input, params);
}

void pickBalance(ParamRecord** params, const RangeIndices& range) {
    const ColorValue color = params[range.balanceColor]->u.color.value;
    const BalancePick pick = balanceFromColor(color.red, color.green, color.blue);

    ParamRecord* const angle = params[range.balanceAngle];
    angle->u.angle.value = pick.angleValue;
    markWritten(angle);

    // Written as it stands, even above the slider's valid range.
    ParamRecord* const magnitude = params[range.balanceMagnitude];
    magnitude->u.slider.value = pick.magnitude;
    markWritten(magnitude);
}

void resetColor(ParamRecord* record) {
    record->u.color.value = record->u.color.defaultValue;
    markWritten(record);
}

void resetAngle(ParamRecord* record) {
    record->u.angle.value = record->u.angle.defaultValue;
    markWritten(record);
}

void resetSlider(ParamRecord* record) {
    record->u.slider.value = record->u.slider.defaultValue;
    markWritten(record);
}

// The defaults are the records' own, as they stand now; every value is written and
// marked, also one that already equals its default.
void resetRange(ParamRecord** params, const RangeIndices& range) {
    resetColor(params[range.balanceColor]);
    resetAngle(params[range.hueAngle]);
    resetSlider(params[range.balanceMagnitude]);
    resetSlider(params[range.balanceGain]);
    resetAngle(params[range.balanceAngle]);
    resetSlider(params[range.saturation]);
}

}  // namespace

std::int32_t handleParamChanged(InputRecord* input, OutputRecord*, ParamRecord** params, ImageRecord*, void* extra) {
    if (extra == nullptr) return 0;
    const std::int32_t changed = static_cast<const ChangedParamInfo*>(extra)->index;

    switch (changed) {
        case PreviewTonalRanges:
        case kMidtonesIndices.showImpactArea:
        case kHighlightsIndices.showImpactArea:
        case kShadowsIndices.showImpactArea: return keepPreviewsExclusive(input, params);
        case kMidtonesIndices.balanceColor: pickBalance(params, kMidtonesIndices); return 0;
        case kHighlightsIndices.balanceColor: pickBalance(params, kHighlightsIndices); return 0;
        case kShadowsIndices.balanceColor: pickBalance(params, kShadowsIndices); return 0;
        case kMidtonesIndices.reset: resetRange(params, kMidtonesIndices); return 0;
        case kHighlightsIndices.reset: resetRange(params, kHighlightsIndices); return 0;
        case kShadowsIndices.reset: resetRange(params, kShadowsIndices); return 0;
        default: return 0;
    }
}

}  // namespace ovfx
