// The header of a YUV4MPEG2 stream: its size, colour space and range as read, the matrix that
// it is taken in, and its fields as they came, for a stream written back with the header it
// came with.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "looks/colour_matrix.h"
#include "pixels/pixel_formats.h"
#include "y4m/colour_space.h"
#include "y4m/sample_coding.h"

namespace y4m {

struct Y4mStreamHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    ChromaLayout chroma = ChromaLayout::C444;
    bool fullRange = false;  // XCOLORRANGE=FULL
    // Not in the stream: the command line's, or defaultMatrixFor() the height.
    looks::ColourMatrix matrix = looks::ColourMatrix::Bt601;
    // The header's fields after the signature, in their order and spelling, so that a stream is
    // written back with the header it came with.
    std::vector<std::string> fields;

    // A header for pictures that did not come from Y4M: 25 frames per second, progressive, square
    // pixels, the default matrix of the height.
    static Y4mStreamHeader forPicture(int width, int height, int bitDepth);
    Y4mColourSpace colourSpace() const { return {chroma, bitDepth}; }
    Y4mSampleCoding sampleCoding() const { return {bitDepth, fullRange, matrix}; }
    // The format of the frames that the planes are unpacked into and packed from.
    ovfx::pixels::PixelFormat pixelFormat() const { return sampleCoding().pixelFormat(); }
    int chromaWidth() const;
    int chromaHeight() const;
    std::size_t sampleBytes() const { return bitDepth > 8 ? 2 : 1; }
    std::size_t lumaPlaneBytes() const;
    std::size_t chromaPlaneBytes() const;
    // The bytes of one frame as stored: the Y, U and V planes one after the other.
    std::size_t planeBytes() const { return lumaPlaneBytes() + 2 * chromaPlaneBytes(); }
    // The same stream with a chroma sample per pixel: its 'C' field, and ffmpeg's XYSCSS field
    // if it has one, name 4:4:4 of its depth; every other field is kept.
    Y4mStreamHeader withFullResolutionChroma() const;
};

inline constexpr char kY4mSignature[] = "YUV4MPEG2";

}  // namespace y4m
