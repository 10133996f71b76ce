/*
 * Puts size, title, notes and baked grid into one Lut3d; the notes are never empty, since a
 * default look gets a fixed line.
 */
#include "looks/look_lut.h"

#include "looks/look_controls.h"

namespace looks {

Lut3d lookLut(EffectControls& controls, const RenderThroughEffect& render, int size) {
    Lut3d lut;
    lut.size = size;
    lut.title = kLookLutTitle;
    lut.notes = lookLines(controls.catalogue(), recordsOf(controls));
    if (lut.notes.empty()) lut.notes.push_back("every control at its default");
    lut.rgb = bakeLutGrid(render, lut.size);
    return lut;
}

}  // namespace looks
