// The vectorscope's plane and its graticule: Cb to the right and Cr up, the targets of the 75%
// colour bars with the boxes around them, and the skin-tone line.
#pragma once

#include <vector>

#include "looks/colour_matrix.h"

namespace scopes {

// Odd, so that a grey sample (Cb = Cr = 0) has a cell at the very centre.
inline constexpr int kVectorscopeCells = 255;

// Cb and Cr from -0.5 to 0.5 onto the cells, Cr = 0.5 on the top row.
int vectorscopeColumn(float cb);
int vectorscopeRow(float cr);

// The bars' R'G'B' level; a bar is 0 or this in each component.
inline constexpr float kBarLevel = 0.75f;
// Half the side of a target's box in Cb/Cr: room for the codes of 8-bit bars and a colourist's
// tolerance, well short of the distance between any two targets.
inline constexpr float kTargetBoxHalfSide = 0.025f;
// The skin-tone line's angle from the +Cb axis, counter-clockwise: where the faces of every
// complexion fall, between the red and the yellow targets.
inline constexpr double kSkinToneDegrees = 123.0;

struct BarTarget {
    const char* name;  // the label on the graticule ("R", "Mg", ...)
    float r, g, b;
    float cb, cr;      // through the matrix
};

// The six coloured bars in their order on the chart: yellow, cyan, green, magenta, red, blue.
std::vector<BarTarget> colourBarTargets(looks::ColourMatrix matrix);

bool inTargetBox(const BarTarget& target, float cb, float cr);

}  // namespace scopes
