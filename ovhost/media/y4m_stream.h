// YUV4MPEG2 video, from a file or a pipe, frame by frame: 4:4:4, 4:2:2, 4:2:0 and 4:1:1 in 8,
// 10, 12 and 16 bits (y4m_colour_space.h), video or full range (XCOLORRANGE=FULL). A frame is
// rendered with one chroma sample per pixel (chroma_resampler.h), in the format that
// y4m_sample_coding.h chooses for its depth, range and matrix: BT.601 8-bit video range as
// "vuya", deeper video range as "Vuya", full range and every other matrix as "VUya".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "looks/colour_matrix.h"
#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/y4m_colour_space.h"
#include "ovhost/media/y4m_sample_coding.h"

namespace ovhost {

struct Y4mStreamHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    ChromaLayout chroma = ChromaLayout::C444;
    bool fullRange = false;  // XCOLORRANGE=FULL
    // Not in the stream: the command line's, or defaultMatrixFor() the height.
    ColourMatrix matrix = ColourMatrix::Bt601;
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

class Y4mReader {
public:
    // Reads and checks the stream header; throws an input error naming the stream.
    explicit Y4mReader(InputStream& input);

    const Y4mStreamHeader& header() const { return header_; }
    // The clip's matrix, instead of the default of its height.
    void setMatrix(ColourMatrix matrix) { header_.matrix = matrix; }
    // Fills `planes` (resized to header().planeBytes()) with the planes of the next frame; false
    // at the clean end of the stream. Throws an input error for a damaged or truncated frame.
    bool readPlanes(std::vector<unsigned char>& planes);
    // readPlanes() for a positional input, without reading the planes: `planesOffset` is where
    // they are in the file, for readY4mPlanesAt() (y4m_planes.h). Fails as readPlanes() does
    // for a frame that the file holds only part of.
    bool skipPlanes(long long& planesOffset);
    // The parameters after "FRAME" of the frame read last (usually empty).
    const std::string& frameParameters() const { return frameParameters_; }
    // The number of frames a regular file holds if every frame header is a bare "FRAME"; -1 for a pipe.
    long long expectedFrameCount() const { return expectedFrames_; }

private:
    // Reads the header of the next frame; false at the clean end of the stream.
    bool readFrameHeader();
    // `payload` of the planes of the frame whose header was read last were there.
    void checkPayload(std::size_t payload);

    InputStream& input_;
    Y4mStreamHeader header_;
    std::string frameParameters_;
    long long framesRead_ = 0;
    long long expectedFrames_ = -1;
};

class Y4mWriter {
public:
    Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header);
    // `planes` as packY4mPlanes() (y4m_planes.h) leaves them for the writer's header. Throws an
    // output error.
    void writePlanes(const std::vector<unsigned char>& planes, const std::string& frameParameters);
    void finish();

private:
    void put(const void* data, std::size_t size);

    std::FILE* file_;
    std::string displayName_;
    Y4mStreamHeader header_;
    bool headerWritten_ = false;
};

}  // namespace ovhost
