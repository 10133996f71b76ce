// Y', Cb and Cr of an R'G'B' sample by one of the catalogued matrices, in single precision with
// the order of operations fixed, so that every build of the scopes counts the same cells.
#pragma once

#include "looks/colour_matrix.h"

namespace scopes {

struct LumaChromaWeights {
    float kr, kg, kb;
    float cbScale;  // 0.5 / (1 - kb): Cb spans -0.5..0.5 over R'G'B' 0..1
    float crScale;  // 0.5 / (1 - kr)
};

LumaChromaWeights lumaChromaWeights(looks::ColourMatrix matrix);

struct LumaChroma {
    float y, cb, cr;
};

LumaChroma toLumaChroma(const LumaChromaWeights& weights, float r, float g, float b);

}  // namespace scopes
