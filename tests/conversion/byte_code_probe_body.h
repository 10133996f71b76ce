// The byte code probe of byte_code_probe.h written once over a set of lanes; included by
// the probe unit of each instruction set after its lanes header. Everything here has
// internal linkage.
#pragma once

#include "conversion/byte_code_lanes.h"
#include "tests/conversion/byte_code_probe.h"

namespace ovfx_lane_test {
namespace {

// Each block's values go to the four channels in lane order, so that every channel of
// every pixel position passes through the packing.
template <class V>
void byteCodes(const float* x, std::int32_t count, std::uint8_t* codes) {
    using F = typename V::F;
    using I = typename V::I;
    float lanes[V::kLanes];
    for (std::int32_t i = 0; i < count; i += V::kLanes) {
        for (int pixel = 0; pixel < V::kLanes; ++pixel) {
            lanes[V::laneOfPixel(pixel)] = x[i + pixel];
        }
        const I code = ovfx::conversion::roundToByteCodeBeforeSaturation<V>(F::load(lanes));
        V::bytesOfPixelsInLaneOrder(code, code, code, code).store(codes + 4 * i);
    }
}

}  // namespace
}  // namespace ovfx_lane_test
