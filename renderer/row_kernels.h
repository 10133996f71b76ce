// The choice of a row kernel for a frame: the scalar reference or a vector kernel of the
// instruction set in use, all of them giving the same bits.
#pragma once

#include "pixels/instruction_set.h"
#include "renderer/pixel_processor.h"

namespace OvFilter {

namespace pixels = ovfx::pixels;

using ovfx::pixels::InstructionSet;

// The variant that the frame's constants hold for the kernels of `mode`. Not inline: the
// vector units include this header, and must emit no shared copy of a function.
const KernelVariant& kernelVariantOf(PixelMode mode, const PreparedFrame& frame);

// The kernel for a frame's mode on `set`; an unsupported set is the caller's error.
RowKernel rowKernelFor(PixelMode mode, const PreparedFrame& frame, InstructionSet set);

// Defined in the translation unit of each instruction set.
RowKernel sse2RowKernel(PixelMode mode, const KernelVariant& variant);
RowKernel avx2RowKernel(PixelMode mode, const KernelVariant& variant);

}  // namespace OvFilter
