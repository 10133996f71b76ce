/*
 * Decides from the four check-box values alone whether a control is disabled; nothing is kept
 * between calls, so the answer for a control must be asked again after a box changes.
 */
#include "params/preview_exclusivity.h"

namespace ovfx {

namespace {

bool boxIsOn(ParamIndex index, const PreviewBoxes& boxes) {
    switch (index) {
        case PreviewTonalRanges: return boxes.tonalRanges;
        case MidtonesShowImpactArea: return boxes.midtonesImpact;
        case HighlightsShowImpactArea: return boxes.highlightsImpact;
        case ShadowsShowImpactArea: return boxes.shadowsImpact;
        default: return false;
    }
}

}  // namespace

bool anyPreviewOn(const PreviewBoxes& boxes) {
    return boxes.tonalRanges || boxes.midtonesImpact || boxes.highlightsImpact || boxes.shadowsImpact;
}

bool isPreviewBox(ParamIndex index) {
    return index == PreviewTonalRanges || index == MidtonesShowImpactArea || index == HighlightsShowImpactArea ||
           index == ShadowsShowImpactArea;
}

// With only midtonesImpact on, MidtonesShowImpactArea stays enabled and any other index gives
// true; with two boxes on, both stay enabled.
bool disabledByPreview(ParamIndex index, const PreviewBoxes& boxes) {
    return anyPreviewOn(boxes) && !(isPreviewBox(index) && boxIsOn(index, boxes));
}

}  // namespace ovfx
