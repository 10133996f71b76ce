// YUV4MPEG2 video with 4:4:4 sampling, 8-bit ("C444", read as "vuya" frames) or 16-bit
// little-endian ("C444p16", read as "Vuya" frames), from a file or a pipe, frame by frame.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/ovhost/frame.h"
#include "host/ovhost/input_stream.h"

namespace ovhost {

struct Y4mStreamHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    // The header's fields after the signature, in their order and spelling, so that a stream is
    // written back with the header it came with.
    std::vector<std::string> fields;

    // A header for pictures that did not come from Y4M: 25 frames per second, progressive, square pixels.
    static Y4mStreamHeader forPicture(int width, int height, int bitDepth);
    OvFilter::PixelFormat pixelFormat() const;
};

inline constexpr char kY4mSignature[] = "YUV4MPEG2";

class Y4mReader {
public:
    // Reads and checks the stream header; throws an input error naming the stream.
    explicit Y4mReader(InputStream& input);

    const Y4mStreamHeader& header() const { return header_; }
    // Fills `frame` ("vuya" or "Vuya", alpha opaque) with the next frame; false at the clean end
    // of the stream. Throws an input error for a damaged or truncated frame.
    bool readFrame(Frame& frame);
    // The parameters after "FRAME" of the frame read last (usually empty).
    const std::string& frameParameters() const { return frameParameters_; }
    // The number of frames a regular file holds if every frame header is a bare "FRAME"; -1 for a pipe.
    long long expectedFrameCount() const { return expectedFrames_; }

private:
    InputStream& input_;
    Y4mStreamHeader header_;
    std::string frameParameters_;
    std::vector<unsigned char> planes_;
    long long framesRead_ = 0;
    long long expectedFrames_ = -1;
};

class Y4mWriter {
public:
    Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header);
    // `frame` must be in the header's format ("vuya" for 8 bits, "Vuya" for 16). Throws an output error.
    void writeFrame(const Frame& frame, const std::string& frameParameters);
    void finish();

private:
    void put(const void* data, std::size_t size);

    std::FILE* file_;
    std::string displayName_;
    Y4mStreamHeader header_;
    bool headerWritten_ = false;
    std::vector<unsigned char> planes_;
};

}  // namespace ovhost
