/*
 * Lays out a comparison picture: a title, then one row of labelled scopes for the input and one
 * for the look. panelsOf() draws each row's panels in the order of scopeKinds(); their sizes then
 * set the sheet's size before anything is placed. The overload taking frames measures them first
 * and hands over to the one taking counts.
 */
#include "scopes/scope_sheet.h"

#include <algorithm>
#include <vector>

#include "pictures/bitmap_font.h"
#include "scopes/scope_kinds.h"

namespace scopes {

namespace {

using pictures::Canvas;
using pictures::Rgb8;

const Rgb8 kSheetBackground{24, 24, 24};
const Rgb8 kInk{230, 230, 230};
const Rgb8 kDimInk{160, 160, 160};
constexpr int kMargin = 12;
constexpr int kGap = 12;
// Room for two lines of text at scale 1, the row's name and the panel's label, or for the title at
// scale 2.
constexpr int kLabelHeight = pictures::kGlyphCellHeight * 2 + 4;

struct Panel {
    std::string label;
    Canvas picture;
};

std::vector<Panel> panelsOf(const FrameScopes& scopes, const FrameScopes* reference) {
    std::vector<Panel> panels;
    for (const ScopeKind& kind : scopeKinds()) {
        // Kinds without a reference drawing show their usual picture even when a reference is
        // given.
        panels.push_back({scopeLabel(kind, scopes.matrix), reference && kind.drawWithReference
                                                               ? kind.drawWithReference(scopes, *reference)
                                                               : kind.draw(scopes)});
    }
    return panels;
}

}  // namespace

looks::Frame drawScopeSheet(const std::string& title, const FrameScopes& before, const FrameScopes& after,
                            const FrameScopes* reference) {
    const std::vector<Panel> rows[2] = {panelsOf(before, reference), panelsOf(after, reference)};
    const char* const rowNames[2] = {"Before: the input", "After: the look"};
    int width = kMargin;
    int panelHeight = 0;
    // Only the first row is measured, so `before` and `after` must have waveforms of the same
    // width for their panels to line up and fit.
    for (const Panel& panel : rows[0]) {
        width += panel.picture.width() + kGap;
        panelHeight = std::max(panelHeight, panel.picture.height());
    }
    // The loop leaves a gap after the last panel; this swaps it for the right margin. The sheet's
    // height drops its last gap in the same way.
    width += kMargin - kGap;
    const int rowHeight = kLabelHeight + panelHeight + kGap;
    const int top = kMargin + kLabelHeight + kGap;
    Canvas sheet(width, top + 2 * rowHeight + kMargin - kGap, kSheetBackground);
    sheet.drawText(kMargin, kMargin, title, 2, kInk);
    for (int r = 0; r < 2; ++r) {
        const int y = top + r * rowHeight;
        sheet.drawText(kMargin, y, rowNames[r], 1, kInk);
        int x = kMargin;
        for (const Panel& panel : rows[r]) {
            sheet.drawText(x, y + pictures::kGlyphCellHeight + 2, panel.label, 1, kDimInk);
            sheet.drawFrame(panel.picture.frame(), x, y + kLabelHeight, panel.picture.width(), panel.picture.height());
            x += panel.picture.width() + kGap;
        }
    }
    return sheet.frame();
}

looks::Frame drawScopeSheet(const std::string& title, const looks::Frame& before, const looks::Frame& after,
                            looks::ColourMatrix matrix, const looks::Frame* reference) {
    // Without a reference this stays a placeholder with empty grids, and the null pointer passed
    // below keeps it from being drawn.
    const FrameScopes referenceScopes = reference ? measureScopes(*reference, matrix) : FrameScopes{};
    return drawScopeSheet(title, measureScopes(before, matrix), measureScopes(after, matrix),
                          reference ? &referenceScopes : nullptr);
}

}  // namespace scopes
