// A frame's scope counts as one flat array, in a fixed order of the grids: what crosses between
// the designer's workers, whose bands of rows add up to the whole frame's counts (a waveform's
// column follows the pixel's column, never its row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scopes/frame_scopes.h"

namespace scopes {

// The counts of every grid of a FrameScopes with waveforms `columns` wide.
std::size_t flatCountsSize(int columns);

// The counts that scope kind `kind` (an index of scopeKinds()) draws: a span of the flat counts.
struct FlatSpan {
    std::size_t offset;
    std::size_t size;
};
FlatSpan flatSpanOf(std::size_t kind, int columns);

// Waveform, parade R', G', B', vectorscope, luma histogram, histograms R', G', B': each kind's
// grids in the order of scopeKinds().
std::vector<std::uint32_t> flatCounts(const FrameScopes& scopes);
// `counts` holds flatCountsSize(columns) entries in that order.
FrameScopes scopesOfFlatCounts(const std::uint32_t* counts, looks::ColourMatrix matrix, int columns);

}  // namespace scopes
