// The lane probe on SSE2.
#include "pixels/vector_lanes_sse2.h"
#include "tests/pixels/lane_probe_body.h"

namespace ovfx_lane_test {

int sse2LaneProbe(const float* a, const float* b, LaneResults* out) {
    return probeLanes<ovfx::pixels::Sse2Lanes>(a, b, out);
}

}  // namespace ovfx_lane_test
