// The scopes of one frame: its luma waveform, RGB parade, vectorscope and luma and RGB
// histograms, each a grid of counts (scope_grid.h) that scope_drawing.h draws.
#pragma once

#include "looks/colour_matrix.h"
#include "looks/frame.h"
#include "scopes/scope_grid.h"

namespace scopes {

// A waveform's columns when the caller does not choose: enough to follow a picture's shapes,
// few enough that each column gathers many samples.
inline constexpr int kWaveformColumns = 256;

struct FrameScopes {
    looks::ColourMatrix matrix = looks::ColourMatrix::Bt709;
    ScopeGrid waveform;          // columns by kScopeLevels, white on the top row
    ScopeGrid parade[3];         // R', G' and B', as the waveform
    ScopeGrid vectorscope;       // kVectorscopeCells square (vectorscope_graticule.h)
    ScopeGrid lumaHistogram;     // kScopeLevels by 1
    ScopeGrid rgbHistograms[3];  // R', G' and B'
};

// Which scopes a measure counts; the grids of the others stay empty.
enum ScopeSet : unsigned {
    kWaveformScope = 1u,
    kParadeScope = 2u,
    kVectorscopeScope = 4u,
    kHistogramScope = 8u,
    kEveryScope = 15u,
};

// Every grid at its size, every count 0.
FrameScopes emptyScopes(looks::ColourMatrix matrix, int columns);
// Picture column x falls in waveform column x * columns / width.
FrameScopes measureScopes(const looks::Frame& frame, looks::ColourMatrix matrix, int columns = kWaveformColumns,
                          unsigned scopes = kEveryScope);

}  // namespace scopes
