/*
 * Derives a matrix's weights once, so that converting each sample takes only a few
 * multiplications.
 */
#include "scopes/luma_chroma.h"

namespace scopes {

LumaChromaWeights lumaChromaWeights(looks::ColourMatrix matrix) {
    const looks::ColourMatrixInfo& info = looks::colourMatrixInfo(matrix);
    LumaChromaWeights weights;
    weights.kr = static_cast<float>(info.kr);
    weights.kb = static_cast<float>(info.kb);
    // The three weights sum to 1, so a grey sample keeps its value as y and has chroma of about 0.
    weights.kg = static_cast<float>(1.0 - info.kr - info.kb);
    weights.cbScale = static_cast<float>(0.5 / (1.0 - info.kb));
    weights.crScale = static_cast<float>(0.5 / (1.0 - info.kr));
    return weights;
}

LumaChroma toLumaChroma(const LumaChromaWeights& weights, float r, float g, float b) {
    LumaChroma result;
    result.y = weights.kr * r + weights.kg * g + weights.kb * b;
    result.cb = (b - result.y) * weights.cbScale;
    result.cr = (r - result.y) * weights.crScale;
    return result;
}

}  // namespace scopes
