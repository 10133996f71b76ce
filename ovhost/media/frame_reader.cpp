/*
 * Turns an input path into a run of frames. The constructor opens the stream, tells the container
 * from its first bytes and sets up at most one of the series, the Y4M reader and the PNG reader;
 * next() then goes by which of them exists, and a single still is what remains when none does.
 * Pictures are decoded within next(), while a Y4M frame leaves it as bytes or a file offset and
 * gets its picture in unpack(). The size and depth of the first picture are kept once it has been
 * read, and the later pictures of a series are held against them.
 */
#include "ovhost/media/frame_reader.h"

#include <cstring>
#include <utility>

#include "ovhost/media/exr_file.h"
#include "ovhost/media/jpeg_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/sample_depth.h"
#include "ovhost/media/still_file.h"
#include "ovhost/media/tiff_file.h"
#include "y4m/planes.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

std::string accepted() { return "not a " + containerNames() + " file"; }

// A series holds stills.
[[noreturn]] void refuseClipInSeries(const InputStream& input) {
    fail(kExitInput, input.displayName() + ": a Y4M clip in a series of pictures: a series holds " +
                         containerNames(true) + " files");
}

Container detectContainer(InputStream& input) {
    // Only a peek, since the same stream goes to the decoder afterwards. A short input fills just
    // part of the array, so each test below checks `got` before it compares.
    unsigned char head[10];
    const std::size_t got = input.peek(head, sizeof head);
    if (got == 0) fail(kExitInput, input.displayName() + ": empty file, " + accepted());
    if (got >= sizeof kPngSignature && std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0) {
        return Container::Png;
    }
    if (got >= sizeof kJpegSignature && std::memcmp(head, kJpegSignature, sizeof kJpegSignature) == 0) {
        return Container::Jpeg;
    }
    if (got >= 9 && std::memcmp(head, kY4mSignature, 9) == 0) return Container::Y4m;
    if (got >= sizeof kExrSignature && std::memcmp(head, kExrSignature, sizeof kExrSignature) == 0) {
        return Container::Exr;
    }
    if (got >= 4 && (std::memcmp(head, kTiffSignatureIntel, 4) == 0 || std::memcmp(head, kTiffSignatureMotorola, 4) == 0)) {
        return Container::Tiff;
    }
    fail(kExitInput, input.displayName() + ": " + accepted());
}

int depthOf(const Frame& frame) { return sampleDepthOf(frame.format).bits; }

void takeStill(StillPicture&& picture, SourceFrame& frame) {
    frame.picture = std::move(picture.frame);
    frame.hasAlpha = picture.hasAlpha;
    frame.metadata = std::move(picture.metadata);
}

}  // namespace

FrameReader::FrameReader(const std::string& path, int depth) : depth_(depth) {
    if (path != "-" && FrameNumberPattern::isPattern(path)) {
        series_ = std::make_unique<FrameNumberPattern>(path, "the input");
        sequence_ = findImageSequence(*series_);
        firstPath_ = series_->pathOf(sequence_.first);
        // Stays open as the source of the first picture: nextOfSeries() opens files of its own
        // only from the second one on.
        stream_ = std::make_unique<InputStream>(firstPath_);
        container_ = detectContainer(*stream_);
        if (container_ == Container::Y4m) refuseClipInSeries(*stream_);
        return;
    }
    firstPath_ = path;
    stream_ = std::make_unique<InputStream>(path);
    container_ = detectContainer(*stream_);
    if (container_ == Container::Y4m) y4m_ = std::make_unique<Y4mReader>(*stream_);
    // A depth other than 8 or 16, such as 32, is passed as 0, which leaves the pictures in their
    // own depth.
    if (container_ == Container::Png) png_ = std::make_unique<PngStreamReader>(*stream_, depth_ == 16 || depth_ == 8 ? depth_ : 0);
}

FrameReader::~FrameReader() = default;

// A Y4M header gives the depth before any frame is read; for pictures bitDepth_ is set by the
// first next().
int FrameReader::bitDepth() const { return y4m_ ? y4m_->header().bitDepth : bitDepth_; }

long long FrameReader::expectedFrames() {
    if (y4m_) return y4m_->expectedFrameCount();
    if (series_) return sequence_.count;
    if (!png_) return 1;
    if (framesRead_ == 0) return -1;
    // One picture read and nothing behind it is a plain PNG file. With more to come the total
    // stays unknown, however many have been read.
    return png_->picturesRead() == 1 && png_->atEnd() ? 1 : -1;
}

bool FrameReader::next(SourceFrame& frame, BufferPool& buffers) {
    if (y4m_) return nextY4m(frame, buffers);
    const bool more = series_ ? nextOfSeries(frame) : nextPicture(frame);
    if (!more) return false;
    // Counted only after the picture was read, so within nextPicture() and nextOfSeries()
    // framesRead_ is the zero-based index of the frame being read. Y4M frames return earlier and
    // are not counted.
    if (++framesRead_ == 1) {
        width_ = frame.picture.width;
        height_ = frame.picture.height;
        bitDepth_ = depthOf(frame.picture);
    }
    return true;
}

bool FrameReader::nextY4m(SourceFrame& frame, BufferPool& buffers) {
    // In a positional stream only the offset is noted and no buffer is taken; a pipe has to be
    // read here, in order, because its bytes cannot be fetched later.
    if (stream_->positional()) {
        if (!y4m_->skipPlanes(frame.planesOffset)) return false;
    } else {
        frame.y4mPlanes = buffers.take(y4m_->header().planeBytes());
        if (!y4m_->readPlanes(frame.y4mPlanes)) return false;
    }
    frame.frameParameters = y4m_->frameParameters();
    return true;
}

void FrameReader::unpack(SourceFrame& frame, BufferPool& buffers, long long frameNumber) const {
    // Neither planes nor an offset means that the frame came as a picture or is already unpacked.
    if (!y4m_ || (frame.y4mPlanes.empty() && frame.planesOffset < 0)) return;
    const Y4mStreamHeader& header = y4m_->header();
    frame.picture = buffers.takeFrame(header.width, header.height, header.pixelFormat());
    if (frame.planesOffset >= 0) {
        readY4mPlanesAt(header, *stream_, frame.planesOffset, frameNumber, frame.picture);
        // Marks the frame as unpacked, so a second call stops at the check above.
        frame.planesOffset = -1;
    } else {
        unpackY4mPlanes(header, frame.y4mPlanes, frame.picture);
        buffers.give(frame.y4mPlanes);
    }
}

bool FrameReader::nextPicture(SourceFrame& frame) {
    if (!png_) {
        // A still holds one picture, so the second call reports the end without touching the
        // stream.
        if (framesRead_ > 0) return false;
        takeStill(readStill(container_, *stream_, depth_), frame);
        return true;
    }
    PngPicture picture;
    if (!png_->next(picture)) return false;
    takeStill(stillOfPng(std::move(picture), stream_->displayName()), frame);
    return true;
}

bool FrameReader::nextOfSeries(SourceFrame& frame) {
    if (framesRead_ >= sequence_.count) return false;
    std::unique_ptr<InputStream> opened;
    // With a first number of 1 and two frames read, this opens number 3. The file is closed again
    // when the function returns.
    if (framesRead_ > 0) opened = std::make_unique<InputStream>(series_->pathOf(sequence_.first + framesRead_));
    InputStream& input = opened ? *opened : *stream_;
    // Told anew for each file, so a series may mix kinds of stills.
    const Container container = detectContainer(input);
    if (container == Container::Y4m) refuseClipInSeries(input);
    takeStill(readStill(container, input, depth_), frame);
    unsigned char byte;
    // A PNG input can carry several pictures, but one frame is taken from each file, so anything
    // left over is refused instead of being dropped silently.
    if (container == Container::Png && input.peek(&byte, 1) != 0) {
        fail(kExitInput, input.displayName() + ": bytes after the PNG picture: a file of a series holds one "
                                               "picture");
    }
    // The first picture has nothing to be compared with: next() stores its size and depth only
    // after this returns.
    if (framesRead_ > 0) checkLikeFirst(frame.picture, input.displayName());
    return true;
}

void FrameReader::checkLikeFirst(const Frame& frame, const std::string& name) {
    // Only size and bits per sample count; a change of alpha or of container within the series
    // passes.
    if (frame.width == width_ && frame.height == height_ && depthOf(frame) == bitDepth_) return;
    auto describe = [](int width, int height, int depth) {
        return std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(depth) + "-bit";
    };
    fail(kExitInput, name + ": " + describe(frame.width, frame.height, depthOf(frame)) +
                         ", but the first picture is " + describe(width_, height_, bitDepth_) +
                         ": every picture of a series has the first one's size and depth");
}

}  // namespace ovhost
