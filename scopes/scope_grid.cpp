#include "scopes/scope_grid.h"

#include <algorithm>

namespace scopes {

ScopeGrid::ScopeGrid(int w, int h) : width(w), height(h), counts(static_cast<std::size_t>(w) * h, 0u) {}

std::uint32_t ScopeGrid::maxCount() const {
    return counts.empty() ? 0u : *std::max_element(counts.begin(), counts.end());
}

int cellOf(float value, int cells) {
    const float scaled = value * static_cast<float>(cells - 1);
    // NaN samples of a float frame count as black rather than as an undefined cell.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= static_cast<float>(cells - 1)) return cells - 1;
    // Halves round up; scaled is positive here, so truncation is the floor.
    return static_cast<int>(scaled + 0.5f);
}

}  // namespace scopes
