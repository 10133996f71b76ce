// A target without x86 vector units (WebAssembly) has only the scalar kernels. The vector
// sets are never reported as supported there, so these are reached by no frame; they still
// give the scalar reference, which every set matches bit for bit.
#include "renderer/row_kernels.h"

namespace OvFilter {

RowKernel sse2RowKernel(PixelMode mode, const KernelVariant&) { return scalarRowKernel(mode); }

RowKernel avx2RowKernel(PixelMode mode, const KernelVariant&) { return scalarRowKernel(mode); }

}  // namespace OvFilter
