// A frame's pixels as the scopes read them: R'G'B' in single precision, from any registered
// format through the conversion service, so that 16-bit and float samples keep every bit.
#pragma once

#include <vector>

#include "looks/frame.h"

namespace scopes {

struct RgbSample {
    float r, g, b;
};

// Row by row, top first.
std::vector<RgbSample> scopeSamples(const looks::Frame& frame);

}  // namespace scopes
