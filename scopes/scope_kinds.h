// The four scopes as the front ends show them, one row each: the name that labels a scope on
// ovhost's sheet and the designer's panel (and is its canvas's accessible name), and its drawing.
#pragma once

#include <string>
#include <vector>

#include "pictures/canvas.h"
#include "scopes/frame_scopes.h"

namespace scopes {

struct ScopeKind {
    const char* id;       // the designer's element ids and its automation hook ("parade")
    const char* name;     // "RGB parade"
    const char* samples;  // what it plots, for a label ("luma"); empty: the vectorscope's matrix
    int grids;            // the grids it draws, the next ones in the flat counts (scope_counts.h)
    ScopeSet counted;     // what measureScopes() counts for it
    pictures::Canvas (*draw)(const FrameScopes& scopes);
    // Its drawing with a second picture's counts (by the same matrix) shown too; null for a
    // scope that shows one picture only.
    pictures::Canvas (*drawWithReference)(const FrameScopes& scopes, const FrameScopes& reference);
};

// Waveform, RGB parade, vectorscope, histogram: the order of the sheet and the panel.
const std::vector<ScopeKind>& scopeKinds();

// "Waveform (luma)", "Vectorscope (BT.709)".
std::string scopeLabel(const ScopeKind& kind, looks::ColourMatrix matrix);

}  // namespace scopes
