// The frames of a render's input, one by one, whatever holds them: a Y4M clip, a stream of PNG
// pictures (a PNG file is a stream of one), a JPEG still, or a numbered series of PNG or JPEG
// files named by a pattern. The container of every stream is told by its first bytes, never
// by its name.
#pragma once

#include <memory>
#include <string>

#include "ovhost/engine/buffer_pool.h"
#include "ovhost/engine/frame_render.h"
#include "ovhost/media/image_sequence.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/png_stream.h"
#include "ovhost/media/y4m_stream.h"

namespace ovhost {

enum class Container { Png, Jpeg, Y4m };

class FrameSource {
public:
    // `path` is a file, "-" or a series' pattern. `depth` 8 or 16 gives the pictures of a PNG
    // or JPEG input in that depth, 0 in their own. Throws an input error for an input that
    // cannot be opened or is of no supported kind.
    FrameSource(const std::string& path, int depth);
    ~FrameSource();

    // The stream that is read: the input, or the first file of a series, which stays open.
    InputStream& stream() { return *stream_; }
    // Of the stream, or of the first file of a series.
    Container container() const { return container_; }
    bool isSeries() const { return series_ != nullptr; }
    // The input's path, or the path of the first file of a series.
    const std::string& firstPath() const { return firstPath_; }
    const Y4mReader* y4m() const { return y4m_.get(); }
    // The depth of the frames, 8 or 16: known once the first frame is read.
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
