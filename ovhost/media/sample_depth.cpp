/*
 * Finds rows of kSampleDepths by bits or by format; since an unknown key yields the first row, a
 * caller that must tell compares the row with its key, as writeTiff() does.
 */
#include "ovhost/media/sample_depth.h"

namespace ovhost {

const SampleDepthRow& sampleDepth(int bits) {
    for (const SampleDepthRow& row : kSampleDepths) {
        if (row.bits == bits) return row;
    }
    return kSampleDepths[0];
}

const SampleDepthRow& sampleDepthOf(ovfx::pixels::PixelFormat format) {
    for (const SampleDepthRow& row : kSampleDepths) {
        if (row.format == format) return row;
    }
    return kSampleDepths[0];
}

std::string describedDepth(int bits) {
    for (const SampleDepthRow& row : kSampleDepths) {
        if (row.bits == bits) return row.described;
    }
    return std::to_string(bits) + "-bit";
}

}  // namespace ovhost
