/*
 * Picks a frame's row kernel in two steps: the mode selects one of the frame's two variants, then
 * that variant and the instruction set select the kernel.
 */
#include "renderer/row_kernels.h"

namespace OvFilter {

namespace {

bool isCorrectionMode(PixelMode mode) { return mode == PixelMode::Correction || mode == PixelMode::DitheredCorrection; }

}  // namespace

const KernelVariant& kernelVariantOf(PixelMode mode, const PreparedFrame& frame) {
    return isCorrectionMode(mode) ? frame.correctionVariant : frame.previewVariant;
}

RowKernel rowKernelFor(PixelMode mode, const PreparedFrame& frame, InstructionSet set) {
    const KernelVariant& variant = kernelVariantOf(mode, frame);
    // The previews read no chroma, so the rotation condition binds corrections alone.
    if (isCorrectionMode(mode) && !variant.onlyRangesRotate) {
        return scalarRowKernel(mode);
    }
    switch (set) {
        case InstructionSet::Avx2:
            return avx2RowKernel(mode, variant);
        case InstructionSet::Sse2:
            return sse2RowKernel(mode, variant);
        case InstructionSet::Scalar:
            break;
    }
    // Scalar lands here, as would a value outside the enumeration.
    return scalarRowKernel(mode);
}

}  // namespace OvFilter
