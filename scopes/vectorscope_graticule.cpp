/*
 * Places chroma on the vectorscope's square grid of cells and derives the colour-bar targets by
 * sending each bar's R'G'B' through the chosen matrix, so the targets move with the matrix.
 */
#include "scopes/vectorscope_graticule.h"

#include <cmath>

#include "scopes/luma_chroma.h"
#include "scopes/scope_grid.h"

namespace scopes {

int vectorscopeColumn(float cb) { return cellOf(cb + 0.5f, kVectorscopeCells); }

// Rows count downwards, so the cell is mirrored: cell 254 becomes row 0 and cell 0 becomes row
// 254.
int vectorscopeRow(float cr) { return kVectorscopeCells - 1 - cellOf(cr + 0.5f, kVectorscopeCells); }

std::vector<BarTarget> colourBarTargets(looks::ColourMatrix matrix) {
    struct Bar {
        const char* name;
        bool r, g, b;
    };
    static const Bar kBars[] = {
        {"Yl", true, true, false}, {"Cy", false, true, true}, {"G", false, true, false},
        {"Mg", true, false, true}, {"R", true, false, false}, {"B", false, false, true},
    };
    const LumaChromaWeights weights = lumaChromaWeights(matrix);
    std::vector<BarTarget> targets;
    for (const Bar& bar : kBars) {
        BarTarget target{bar.name, bar.r ? kBarLevel : 0.0f, bar.g ? kBarLevel : 0.0f, bar.b ? kBarLevel : 0.0f, 0, 0};
        const LumaChroma point = toLumaChroma(weights, target.r, target.g, target.b);
        target.cb = point.cb;
        target.cr = point.cr;
        targets.push_back(target);
    }
    return targets;
}

bool inTargetBox(const BarTarget& target, float cb, float cr) {
    // The edges count as inside, and a NaN in either component fails its comparison, so it lies
    // outside every box.
    return std::fabs(cb - target.cb) <= kTargetBoxHalfSide && std::fabs(cr - target.cr) <= kTargetBoxHalfSide;
}

}  // namespace scopes
