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

// The vectorscope's trace at its fullest cell. With a reference the two traces take inks that
// light each other's dark components, so that a cell where both fall shows near white and
// neither trace hides the other.
inline constexpr pictures::Rgb8 kVectorscopeTrace{230, 255, 230};
inline constexpr pictures::Rgb8 kVectorscopePictureTrace{90, 255, 120};
inline constexpr pictures::Rgb8 kVectorscopeReferenceTrace{255, 90, 240};

// kVectorscopeCells square: the boxes of the bars' targets, labelled, and the skin-tone line.
pictures::Canvas drawVectorscope(const FrameScopes& scopes);
// The same graticule with two traces, each as bright as its own fullest cell allows: `scopes`'
// and, in an ink of its own, `reference`'s (a second picture counted by the same matrix), and a
// legend naming them.
pictures::Canvas drawVectorscopeWithReference(const FrameScopes& scopes, const FrameScopes& reference);
// kScopeLevels by kHistogramHeight: the R', G' and B' bars added as light, over the luma bars in
// grey.
pictures::Canvas drawHistogram(const FrameScopes& scopes);

}  // namespace scopes
