// The AVX2 row kernels. Compiled with -mavx2 alone (no FMA: every product is rounded before
// its sum) and reached only through avx2RowKernel, which the pixel processor calls only when the
// CPU supports AVX2.
#include "pixels/vector_lanes_avx2.h"
#include "renderer/vector_pixel_kernels.h"

namespace OvFilter {

RowKernel avx2RowKernel(PixelMode mode, const KernelVariant& variant) {
    return vectorRowKernel<ovfx::pixels::Avx2Lanes>(mode, variant);
}

}  // namespace OvFilter
