// The byte code probe on SSE2.
#include "pixels/vector_lanes_sse2.h"
#include "tests/conversion/byte_code_probe_body.h"

namespace ovfx_lane_test {

void sse2ByteCodes(const float* x, std::int32_t count, std::uint8_t* codes) {
    byteCodes<ovfx::pixels::Sse2Lanes>(x, count, codes);
}

}  // namespace ovfx_lane_test
