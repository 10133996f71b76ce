/*
 * Flattens a frame's grids into one array and rebuilds them from it. Writing, reading and sizing
 * all walk the grids through forEachGrid(), so its order is the layout; the rows of scopeKinds()
 * and their grid counts must follow the same order, or flatSpanOf() points at the wrong counts.
 */
#include "scopes/scope_counts.h"

#include <algorithm>

#include "scopes/scope_kinds.h"

namespace scopes {

namespace {

// Every grid of `scopes` in the flat order; Scopes is FrameScopes, const or not.
template <typename Scopes, typename Visit>
void forEachGrid(Scopes& scopes, Visit visit) {
    visit(scopes.waveform);
    for (auto& grid : scopes.parade) visit(grid);
    visit(scopes.vectorscope);
    visit(scopes.lumaHistogram);
    for (auto& grid : scopes.rgbHistograms) visit(grid);
}

}  // namespace

std::size_t flatCountsSize(int columns) {
    std::size_t size = 0;
    const FrameScopes empty = emptyScopes(looks::ColourMatrix::Bt709, columns);
    forEachGrid(empty, [&](const ScopeGrid& grid) { size += grid.counts.size(); });
    return size;
}

// Adds up grid sizes kind by kind until `kind` is reached. With 256 columns the waveform takes 256
// * 256 = 65536 counts, so the parade (kind 1) has offset 65536 and size 3 * 65536 = 196608.
FlatSpan flatSpanOf(std::size_t kind, int columns) {
    std::vector<std::size_t> gridSizes;
    const FrameScopes empty = emptyScopes(looks::ColourMatrix::Bt709, columns);
    forEachGrid(empty, [&](const ScopeGrid& grid) { gridSizes.push_back(grid.counts.size()); });
    FlatSpan span{0, 0};
    std::size_t grid = 0;
    for (std::size_t k = 0; k <= kind && k < scopeKinds().size(); ++k) {
        span.offset += span.size;
        span.size = 0;
        for (int i = 0; i < scopeKinds()[k].grids; ++i) span.size += gridSizes[grid++];
    }
    return span;
}

std::vector<std::uint32_t> flatCounts(const FrameScopes& scopes) {
    std::vector<std::uint32_t> counts;
    forEachGrid(scopes, [&](const ScopeGrid& grid) { counts.insert(counts.end(), grid.counts.begin(), grid.counts.end()); });
    return counts;
}

FrameScopes scopesOfFlatCounts(const std::uint32_t* counts, looks::ColourMatrix matrix, int columns) {
    FrameScopes scopes = emptyScopes(matrix, columns);
    // `counts` is captured by reference and moves on past each grid, so the next visit starts
    // where this one ended.
    forEachGrid(scopes, [&](ScopeGrid& grid) {
        std::copy(counts, counts + grid.counts.size(), grid.counts.begin());
        counts += grid.counts.size();
    });
    return scopes;
}

}  // namespace scopes
