// The angles that the controls take: up to 32767 degrees either way, held as hosts store them
// (protocol/angle_format.h). The range applies to the stored value, so an angle that is
// accepted is the angle stored, and the one that a saved look reads back.
#pragma once

#include <cstdint>
#include <optional>

namespace looks {

inline constexpr std::int32_t kAngleLimitDegrees = 32767;

// The stored value nearest to `degrees`, or nothing when that value lies outside
// -kAngleLimitDegrees..kAngleLimitDegrees degrees (NaN and infinities included).
std::optional<std::int32_t> storedAngle(double degrees);

}  // namespace looks
