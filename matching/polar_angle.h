// The direction of a point of the chroma plane in degrees, from basic IEEE operations and
// square roots only: the same bits with every C library, since the angle found decides the look.
#pragma once

namespace matching {

// The angle of (x, y) from the positive x axis, counter-clockwise, in -180..180; 0 for the origin.
double polarAngleDegrees(double y, double x);

}  // namespace matching
