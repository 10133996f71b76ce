#include "looks/angle_range.h"

#include <cmath>

#include "protocol/angle_format.h"

namespace looks {

std::optional<std::int32_t> storedAngle(double degrees) {
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(kAngleLimitDegrees) * ovfx::kAngleOne;
    // Far outside the range the product would not fit the rounding's 64 bits.
    if (!(std::fabs(degrees) <= 2.0 * kAngleLimitDegrees)) return std::nullopt;
    const std::int64_t steps = ovfx::roundedAngleSteps(degrees);
    if (steps < -kLimit || steps > kLimit) return std::nullopt;
    return static_cast<std::int32_t>(steps);
}

}  // namespace looks
