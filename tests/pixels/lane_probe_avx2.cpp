// The lane probe on AVX2: compiled with -mavx2 alone, like the AVX2 kernels, and called only
// where the CPU runs AVX2.
#include "pixels/vector_lanes_avx2.h"
#include "tests/pixels/lane_probe_body.h"

namespace ovfx_lane_test {

int avx2LaneProbe(const float* a, const float* b, LaneResults* out) {
    return probeLanes<ovfx::pixels::Avx2Lanes>(a, b, out);
}

}  // namespace ovfx_lane_test
