// The frames of a render's input, one by one, whatever holds them: a Y4M clip, a stream of PNG
// pictures (a PNG file is a stream of one), a JPEG, OpenEXR or TIFF still, or a numbered series
// of stills named by a pattern. The container of every stream is told by its first bytes, never
// by its name. A Y4M frame is read as its planes, or as where they lie in a file, and unpacked
// into its picture by the thread that renders it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/buffer_pool.h"
#include "ovhost/media/container_table.h"
#include "ovhost/media/image_sequence.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/png_stream.h"
#include "ovhost/media/still_metadata.h"
#include "y4m/reader.h"

namespace ovhost {

// A frame as read: a picture, or the planes of a Y4M frame as stored, or where they are in a
// positional input, until FrameReader::unpack() makes them its picture.
struct SourceFrame {
    Frame picture;                      // without planes
    std::vector<std::uint8_t> y4mPlanes;
    long long planesOffset = -1;        // instead of y4mPlanes, in the reader's positional stream
    std::string frameParameters;        // of the Y4M frame header
    bool hasAlpha = false;              // of a picture: it is written back with its alpha
    StillMetadata metadata;             // of a picture, written with it as the output can hold it
};

class FrameReader {
public:
    // `path` is a file, "-" or a series' pattern. `depth` 8 or 16 gives the pictures of a PNG
    // or JPEG input in that depth, anything else in their own. Throws an input error for an input that
    // cannot be opened or is of no supported kind.
    FrameReader(const std::string& path, int depth);
    ~FrameReader();

    // The stream that is read: the input, or the first file of a series, which stays open.
    InputStream& stream() { return *stream_; }
    // Of the stream, or of the first file of a series.
    Container container() const { return container_; }
    bool isSeries() const { return series_ != nullptr; }
    // The input's path, or the path of the first file of a series.
    const std::string& firstPath() const { return firstPath_; }
    const Y4mReader* y4m() const { return y4m_.get(); }
    // The matrix of a Y4M clip, instead of the default of its height; before the first frame.
    void useMatrix(ColourMatrix matrix) {
        if (y4m_) y4m_->setMatrix(matrix);
    }
    // The depth of the frames, 8, 16 or 32 (float): known once the first frame is read.
    int bitDepth() const;
    // The number of frames the input holds: 1 for a single picture (known once the first frame
    // is read), the frames of a Y4M file or a series, -1 when not known yet.
    long long expectedFrames();
    // The number in the file name of a series' first frame; -1 for any other input.
    long long firstFileNumber() const { return series_ ? sequence_.first : -1; }

    // The next frame; false at the end of the input. A Y4M frame comes as its planes, in a
    // buffer from `buffers`, or from a regular file as where they are: the worker that renders
    // the frame reads them, straight into the cache.
    bool next(SourceFrame& frame, BufferPool& buffers);
    // The picture of a frame that next() gave as planes, in a buffer from `buffers`, which also
    // get the planes back; frame `frameNumber` of the clip, for the message of a file that ends
    // inside it. Nothing for a frame that came as its picture or is unpacked already. May run on
    // several threads at once, beside next().
    void unpack(SourceFrame& frame, BufferPool& buffers, long long frameNumber) const;

private:
    bool nextY4m(SourceFrame& frame, BufferPool& buffers);
    bool nextPicture(SourceFrame& frame);
    bool nextOfSeries(SourceFrame& frame);
    // Every frame of a series has the first one's size and depth.
    void checkLikeFirst(const Frame& frame, const std::string& name);

    int depth_;
    std::string firstPath_;
    std::unique_ptr<FrameNumberPattern> series_;
    ImageSequence sequence_;
    std::unique_ptr<InputStream> stream_;
    Container container_ = Container::Png;
    std::unique_ptr<Y4mReader> y4m_;
    std::unique_ptr<PngStreamReader> png_;
    long long framesRead_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bitDepth_ = 8;
};

}  // namespace ovhost
