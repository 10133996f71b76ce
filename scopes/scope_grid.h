// Counts of samples on a grid of cells, as every scope keeps them: a waveform's columns by
// levels, the vectorscope's Cb by Cr, a histogram's bins on a single row.
#pragma once

#include <cstdint>
#include <vector>

namespace scopes {

// The levels of a waveform and the bins of a histogram: one per 8-bit code, so that an 8-bit
// picture puts each code in a cell of its own.
inline constexpr int kScopeLevels = 256;

struct ScopeGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> counts;  // row 0 at the top

    ScopeGrid() = default;
    ScopeGrid(int w, int h);

    std::uint32_t at(int x, int y) const { return counts[static_cast<std::size_t>(y) * width + x]; }
    void add(int x, int y) { ++counts[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t maxCount() const;
};

// The cell of `value` among `cells` spanning 0..1, the nearest (halves up); values beyond the
// span land in the end cells, where a scope shows what is clipped.
int cellOf(float value, int cells);

}  // namespace scopes
