// One picture of a frame's four scopes before and after a look: the waveform, the parade, the
// vectorscope and the histogram side by side, the input's row above the output's, labelled.
#pragma once

#include <string>

#include "looks/frame.h"
#include "scopes/frame_scopes.h"

namespace scopes {

// An 8-bit "bgra" frame. Every measure is of the same matrix, which the vectorscope's label
// names; with a `reference`, each scope that can show a second picture shows it in both rows.
looks::Frame drawScopeSheet(const std::string& title, const FrameScopes& before, const FrameScopes& after,
                            const FrameScopes* reference = nullptr);
// The same, measured from the frames by `matrix`.
looks::Frame drawScopeSheet(const std::string& title, const looks::Frame& before, const looks::Frame& after,
                            looks::ColourMatrix matrix, const looks::Frame* reference = nullptr);

}  // namespace scopes
