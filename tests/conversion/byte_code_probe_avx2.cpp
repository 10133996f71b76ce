// The byte code probe on AVX2: compiled with -mavx2 alone, like the AVX2 conversions, and
// called only where the CPU runs AVX2.
#include "pixels/vector_lanes_avx2.h"
#include "tests/conversion/byte_code_probe_body.h"

namespace ovfx_lane_test {

void avx2ByteCodes(const float* x, std::int32_t count, std::uint8_t* codes) {
    byteCodes<ovfx::pixels::Avx2Lanes>(x, count, codes);
}

}  // namespace ovfx_lane_test
