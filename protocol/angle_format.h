// Angles as hosts store them: degrees in signed 16.16 fixed point. Every front end that turns a
// stored angle into degrees, or degrees into the stored value, does it here; the renderer keeps its
// own float conversion, whose bits are part of the effect.
#pragma once

#include <cmath>
#include <cstdint>

namespace ovfx {

inline constexpr std::int32_t kAngleOne = 65536;  // one degree
inline constexpr double kAngleStepsPerDegree = kAngleOne;

inline constexpr double degreesOfAngle(std::int32_t stored) { return stored / kAngleStepsPerDegree; }

// The stored value nearest to `degrees`, halves away from zero, in 64 bits so that a caller can
// check the rounded value against a range before it narrows it: a value near the ends of the
// 32-bit range must not wrap. NaN and infinities give an unspecified value; callers refuse them first.
inline std::int64_t roundedAngleSteps(double degrees) { return std::llround(degrees * kAngleStepsPerDegree); }

}  // namespace ovfx
