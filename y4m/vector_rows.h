// The rows of 10- to 16-bit video-range Y4M frames with a chroma sample per one or two pixels
// of a row (4:4:4, 4:2:2, 4:2:0), eight pixels at a time in SSE2 vectors: the same integer
// steps as the scalar loops of planes.cpp, so the same bits. Each function does the
// leading multiple of eight pixels of the row and returns how many pixels it did; the caller
// does the rest.
#pragma once

#include <cstdint>

namespace y4m {

// "Vuya" pixels from the little-endian codes of a luma row and its chroma row, each code
// taken as at most `top` and shifted left by `shift`, alpha opaque.
int unpackDeepVideoRowVectors(int horizontalShift, const unsigned char* y, const unsigned char* u,
                              const unsigned char* v, int width, unsigned shift, unsigned top, unsigned char* out);

// The codes of `rows` (1 or 2) rows of "Vuya" pixels: each sample rounded to nearest, ties
// upward, down by `shift` bits, the luma codes into the luma rows and the chroma of each block
// (the block of 1 << horizontalShift pixels of every row) as its mean, rounded to nearest with
// ties upward, into the chroma rows; all little-endian.
int packDeepVideoRowVectors(int horizontalShift, int rows, const unsigned char* const* pixelRows, int width,
                            unsigned shift, unsigned char* const* lumaRows, unsigned char* u, unsigned char* v);

}  // namespace y4m
