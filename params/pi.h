// The one value of pi of the effect's angle conversions: the double nearest to pi.
#pragma once

namespace ovfx {

inline constexpr double kPi = 3.141592653589793;

}  // namespace ovfx
