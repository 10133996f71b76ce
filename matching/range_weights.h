// The weight of each tonal range at a luma, as the effect blends its three range corrections:
// shadows 1 up to the shadows threshold and falling linearly to 0 across the softness,
// highlights rising likewise to 1 at the highlights threshold, midtones the rest. The limits
// are the module's (protocol/tonal_limits.h), in single precision as the module derives them.
#pragma once

#include <array>

#include "protocol/tonal_ranges.h"

namespace matching {

// One weight per row of the tonal-range table, in its order; they add up to 1.
using RangeWeights = std::array<float, ovfx::kTonalRangeCount>;

// `y` is the luma as a fraction of full scale, as the working format holds it.
RangeWeights rangeWeights(float y);

}  // namespace matching
