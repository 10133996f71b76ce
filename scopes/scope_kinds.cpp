/*
 * Ties each scope to its label, grids, counting flag and drawing functions, so that callers can
 * loop over the kinds instead of naming them.
 */
#include "scopes/scope_kinds.h"

#include "scopes/scope_drawing.h"

namespace scopes {

const std::vector<ScopeKind>& scopeKinds() {
    // Order and grid counts (1, 3, 1, 4) must match forEachGrid() in scope_counts.cpp, since
    // flatSpanOf() adds them up.
    static const std::vector<ScopeKind> kinds = {
        {"waveform", "Waveform", "luma", 1, kWaveformScope, drawWaveform, nullptr},
        {"parade", "RGB parade", "R', G', B'", 3, kParadeScope, drawParade, nullptr},
        {"vectorscope", "Vectorscope", "", 1, kVectorscopeScope, drawVectorscope,
         drawVectorscopeWithReference},
        {"histogram", "Histogram", "luma, R', G', B'", 4, kHistogramScope, drawHistogram, nullptr},
    };
    return kinds;
}

std::string scopeLabel(const ScopeKind& kind, looks::ColourMatrix matrix) {
    const std::string samples = *kind.samples ? kind.samples : looks::colourMatrixInfo(matrix).displayName;
    return std::string(kind.name) + " (" + samples + ")";
}

}  // namespace scopes
