/*
 * Counts one picture into the scope grids in a single pass over its pixels. measureScopes() starts
 * from the full-size zeroed grids of emptyScopes(), turns each sample into luma and chroma, and
 * adds one to a cell of each grid asked for. The matrix stays with the counts, so that the drawing
 * places its targets by the same one.
 */
#include "scopes/frame_scopes.h"

#include "scopes/luma_chroma.h"
#include "scopes/scope_samples.h"
#include "scopes/vectorscope_graticule.h"

namespace scopes {

FrameScopes emptyScopes(looks::ColourMatrix matrix, int columns) {
    FrameScopes scopes;
    scopes.matrix = matrix;
    scopes.waveform = ScopeGrid(columns, kScopeLevels);
    for (ScopeGrid& grid : scopes.parade) grid = ScopeGrid(columns, kScopeLevels);
    scopes.vectorscope = ScopeGrid(kVectorscopeCells, kVectorscopeCells);
    scopes.lumaHistogram = ScopeGrid(kScopeLevels, 1);
    for (ScopeGrid& grid : scopes.rgbHistograms) grid = ScopeGrid(kScopeLevels, 1);
    return scopes;
}

FrameScopes measureScopes(const looks::Frame& frame, looks::ColourMatrix matrix, int columns, unsigned counted) {
    FrameScopes scopes = emptyScopes(matrix, columns);
    const LumaChromaWeights weights = lumaChromaWeights(matrix);
    const int top = kScopeLevels - 1;
    // Worked out once per picture column. At width 1920 with 256 columns, x = 1919 gives 491264 /
    // 1920 = 255, the last column; the 64-bit product keeps wide frames from overflowing int.
    std::vector<int> columnOf(static_cast<std::size_t>(frame.width));
    for (int x = 0; x < frame.width; ++x) {
        columnOf[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * columns / frame.width);
    }
    const bool waveform = counted & kWaveformScope, parade = counted & kParadeScope;
    const bool vectorscope = counted & kVectorscopeScope, histogram = counted & kHistogramScope;
    forEachScopeSample(frame, [&](int x, int, const RgbSample& s) {
        const int column = columnOf[static_cast<std::size_t>(x)];
        const LumaChroma point = toLumaChroma(weights, s.r, s.g, s.b);
        const int luma = cellOf(point.y, kScopeLevels);
        // Row 0 is the top, so level 255 lands in row 0 and level 0 in row 255.
        if (waveform) scopes.waveform.add(column, top - luma);
        if (histogram) scopes.lumaHistogram.add(luma, 0);
        if (parade || histogram) {
            const float components[3] = {s.r, s.g, s.b};
            for (int c = 0; c < 3; ++c) {
                const int level = cellOf(components[c], kScopeLevels);
                if (parade) scopes.parade[c].add(column, top - level);
                if (histogram) scopes.rgbHistograms[c].add(level, 0);
            }
        }
        if (vectorscope) scopes.vectorscope.add(vectorscopeColumn(point.cb), vectorscopeRow(point.cr));
    });
    return scopes;
}

}  // namespace scopes
