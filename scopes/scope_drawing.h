// The scopes of a frame drawn as 8-bit pictures, each with its graticule: a cell's brightness
// grows with the square root of its count, so that a few samples still show beside many.
#pragma once

#include "pictures/canvas.h"
#include "scopes/frame_scopes.h"

namespace scopes {

// Bars of a histogram reach this many pixels at the fullest bin.
inline constexpr int kHistogramHeight = 128;

// Columns by kScopeLevels, graticule lines at every 25%.
pictures::Canvas drawWaveform(const FrameScopes& scopes);
// The three waveforms side by side, red, green and blue, each as wide as the waveform.
pictures::Canvas drawParade(const FrameScopes& scopes);
// kVectorscopeCells square: the boxes of the bars' targets, labelled, and the skin-tone line.
pictures::Canvas drawVectorscope(const FrameScopes& scopes);
// kScopeLevels by kHistogramHeight: the R', G' and B' bars added as light, over the luma bars in
// grey.
pictures::Canvas drawHistogram(const FrameScopes& scopes);

}  // namespace scopes
