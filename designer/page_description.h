// The effect's vocabulary as one JSON text that the page builds its controls, labels, ranges and
// histogram marks from at start-up, so that its scripts hold no name, unit, valid range, limit,
// flag or matrix of their own. Read from the module's parameter definitions and the shared C++
// tables. Its members:
//   paramCount    the entries of the page's value buffers, the input layer included
//   angleOne      an angle's stored value for one degree
//   disabledFlag  the uiFlags bit of a control that a running preview disables
//   controls      every control: index, name (as `ovhost params` shows it), type (angle, slider,
//                 checkBox, colour, button), unit (degrees, percent or ""), min and max (a
//                 slider's valid range, else null), default (as stored; a colour's [r, g, b]),
//                 flags and uiFlags as defined
//   tonalPreview  the index of the tonal-range preview
//   ranges        dark to light: id, name, pick, reset (the button's label) and params, the
//                 index of each of the range's controls
//   tonalLimits   the luma levels of 255 at which the ranges meet, ascending
//   bt601         the working format's matrix: the luma weights lumaRed and lumaBlue, and
//                 redFromV, greenFromV, greenFromU, blueFromU
//   scopeMatrices the Y'CbCr matrices that the scopes measure by: matrices (name, displayName;
//                 the bridge takes their index), and the players' rule for a picture of no
//                 stated matrix: highDefinition's index from highDefinitionLines lines,
//                 standardDefinition's below
//   scopes        the scopes in the panel's order: id and name (the label of its canvas); the
//                 bridge takes their index
//   y4mSignature  the first bytes of a Y4M clip, by which the page tells one from a clip that
//                 the browser plays
#pragma once

#include <string>

#include "looks/effect_controls.h"

namespace designer {

std::string pageDescription(looks::EffectControls& controls);

}  // namespace designer
