// Subsampled chroma to full resolution and back, for a frame that the module renders at one
// chroma sample per pixel. Each chroma sample stands for the block of (1 << horizontalShift)
// x (1 << verticalShift) luma samples that it covers (fewer at the right and bottom edges of
// a frame whose size is not a multiple of the block): upsampling replicates it over its block,
// and subsampling takes the mean of the block, rounded to nearest with ties upward. A block
// of equal samples has itself as its mean, so subsampling what upsampling made gives back
// every chroma sample exactly, and the effect's neutral settings every byte of the stream.
// Neither filter looks at the chroma siting that the stream names: the siting only says where
// in its block a sample lies, and both filters keep each sample to its own block.
#pragma once

#include <cstdint>

namespace y4m {

// `lumaWidth` samples of `out` from the row's (lumaWidth + (1 << shift) - 1) >> shift samples.
void upsampleChromaRow(const std::uint16_t* chroma, int lumaWidth, int horizontalShift, std::uint16_t* out);

// One row of chroma from the `rowCount` full-resolution rows of its blocks (1 or 2, at most
// 1 << verticalShift), each `lumaWidth` samples.
void subsampleChromaRows(const std::uint16_t* const* rows, int rowCount, int lumaWidth, int horizontalShift,
                         std::uint16_t* chroma);

}  // namespace y4m
