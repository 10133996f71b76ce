// The choice of a row kernel for a frame: the scalar reference or a vector kernel of the
// instruction set in use, all of them giving the same bits.
#pragma once

#include "pixels/instruction_set.h"
#include "renderer/pixel_processor.h"

namespace OvFilter {

namespace pixels = ovfx::pixels;

using ovfx::pixels::InstructionSet;


// What a frame's settings allow the vector kernels to skip, decided once per frame.
struct KernelVariant {
    // Every division by a per-frame constant of the mode (fullScale, and for the correction
    // the four scaled input widths) is by a power of two with a normal reciprocal, so it can
    // be a multiplication with the same result.
    bool exactReciprocals;
    // The four ranges' prepared levels are the same, so one levels transfer serves all.
    bool sharedLevels;
    // Shared levels that are the identity (blacks +0, widths 1, no power), as the render
    // command sets them, and ramps whose positions stay finite. The mixed luma is then the
    // luma with negatives and -0 raised to +0, except that +infinity becomes the default
    // NaN: every blend of a value with itself on a ramp whose position lies in 0..1 gives
    // the value back.
    bool identityLevels;
    // The master has no hue rotation and every other range has one, as prepareFrame sets
    // them. The vector correction kernels know this when they are compiled, so that no block
    // tests it; a frame otherwise made takes the scalar correction.
    bool onlyRangesRotate;
};

KernelVariant kernelVariantOf(PixelMode mode, const PreparedFrame& frame);

// The kernel for a frame's mode on `set`; an unsupported set is the caller's error.
RowKernel rowKernelFor(PixelMode mode, const PreparedFrame& frame, InstructionSet set);

// Defined in the translation unit of each instruction set.
RowKernel sse2RowKernel(PixelMode mode, const KernelVariant& variant);
RowKernel avx2RowKernel(PixelMode mode, const KernelVariant& variant);

}  // namespace OvFilter
