// A stream of PNG pictures one after the other, as ffmpeg's image2pipe writes them (a single
// PNG file is a stream of one), read picture by picture. Every picture of a stream has the
// first one's size and depth; bytes after a picture that do not begin another are an error,
// so no picture is ever dropped.
#pragma once

#include <string>

#include "ovhost/media/input_stream.h"
#include "ovhost/media/png_file.h"

namespace ovhost {

class PngStreamReader {
public:
    // `depth` as for readPng(). Reads nothing yet.
    PngStreamReader(InputStream& input, int depth) : input_(input), depth_(depth) {}

    // The next picture; false at the end of the stream after at least one picture. Throws an
    // input error naming the stream and, after the first, the picture's number.
    bool next(PngPicture& picture);
    // No byte follows the pictures read so far (waits for the next byte of a pipe).
    bool atEnd();
    long long picturesRead() const { return read_; }

private:
    InputStream& input_;
    int depth_;
    long long read_ = 0;
    int width_ = 0;
    int height_ = 0;
    ovfx::pixels::PixelFormat format_ = 0;
};

}  // namespace ovhost
