// The SSE2 row kernels: the baseline of every CPU that runs the module, so this unit
// needs no instruction-set flags of its own.
#include "pixels/vector_lanes_sse2.h"
#include "renderer/vector_pixel_kernels.h"

namespace OvFilter {

RowKernel sse2RowKernel(PixelMode mode, const KernelVariant& variant) {
    return vectorRowKernel<ovfx::pixels::Sse2Lanes>(mode, variant);
}

}  // namespace OvFilter
