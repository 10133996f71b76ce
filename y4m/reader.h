// YUV4MPEG2 video read frame by frame from a byte source: 4:4:4, 4:2:2, 4:2:0 and 4:1:1 in 8,
// 10, 12 and 16 bits (colour_space.h), video or full range (XCOLORRANGE=FULL). A frame is
// rendered with one chroma sample per pixel (chroma_resampler.h), in the format that
// sample_coding.h chooses for its depth, range and matrix: BT.601 8-bit video range as "vuya",
// deeper video range as "Vuya", full range and every other matrix as "VUya". Every refusal is
// a looks::LooksError of kind BadInput that names the source.
#pragma once

#include <string>
#include <vector>

#include "y4m/byte_source.h"
#include "y4m/stream_header.h"

namespace y4m {

class Y4mReader {
public:
    // Reads and checks the stream header; throws an input error naming the stream.
    explicit Y4mReader(ByteSource& input);

    const Y4mStreamHeader& header() const { return header_; }
    // The clip's matrix, instead of the default of its height.
    void setMatrix(looks::ColourMatrix matrix) { header_.matrix = matrix; }
    // Fills `planes` (resized to header().planeBytes()) with the planes of the next frame; false
    // at the clean end of the stream. Throws an input error for a damaged or truncated frame.
    bool readPlanes(std::vector<unsigned char>& planes);
    // readPlanes() for a positional input, without reading the planes: `planesOffset` is where
    // they are in the file, for readY4mPlanesAt() (planes.h). Fails as readPlanes() does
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

    ByteSource& input_;
    Y4mStreamHeader header_;
    std::string frameParameters_;
    long long framesRead_ = 0;
    long long expectedFrames_ = -1;
};

}  // namespace y4m
