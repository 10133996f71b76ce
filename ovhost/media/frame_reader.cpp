#include "ovhost/media/frame_reader.h"

#include <cstring>
#include <utility>

#include "ovhost/media/jpeg_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/y4m_planes.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

const char kAccepted[] = "not a PNG, JPEG or Y4M file";

Container detectContainer(InputStream& input) {
    unsigned char head[10];
    const std::size_t got = input.peek(head, sizeof head);
    if (got == 0) fail(kExitInput, input.displayName() + ": empty file, " + kAccepted);
    if (got >= sizeof kPngSignature && std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0) {
        return Container::Png;
    }
    if (got >= sizeof kJpegSignature && std::memcmp(head, kJpegSignature, sizeof kJpegSignature) == 0) {
        return Container::Jpeg;
    }
    if (got >= 9 && std::memcmp(head, kY4mSignature, 9) == 0) return Container::Y4m;
    fail(kExitInput, input.displayName() + ": " + kAccepted);
}

int depthOf(const Frame& frame) { return frame.format == ovfx::pixels::kFormat_Bgra ? 16 : 8; }

}  // namespace

FrameReader::FrameReader(const std::string& path, int depth) : depth_(depth) {
    if (path != "-" && FrameNumberPattern::isPattern(path)) {
        series_ = std::make_unique<FrameNumberPattern>(path, "the input");
        sequence_ = findImageSequence(*series_);
        firstPath_ = series_->pathOf(sequence_.first);
        stream_ = std::make_unique<InputStream>(firstPath_);
        container_ = detectContainer(*stream_);
        if (container_ == Container::Y4m) {
            fail(kExitInput, stream_->displayName() + ": a Y4M clip in a series of pictures: a series holds PNG "
                                                      "or JPEG files");
        }
        return;
    }
    firstPath_ = path;
    stream_ = std::make_unique<InputStream>(path);
    container_ = detectContainer(*stream_);
    if (container_ == Container::Y4m) y4m_ = std::make_unique<Y4mReader>(*stream_);
    if (container_ == Container::Png) png_ = std::make_unique<PngStreamReader>(*stream_, depth_);
}

FrameReader::~FrameReader() = default;

int FrameReader::bitDepth() const { return y4m_ ? y4m_->header().bitDepth : bitDepth_; }

long long FrameReader::expectedFrames() {
    if (y4m_) return y4m_->expectedFrameCount();
    if (series_) return sequence_.count;
    if (container_ == Container::Jpeg) return 1;
    if (framesRead_ == 0) return -1;
    return png_->picturesRead() == 1 && png_->atEnd() ? 1 : -1;
}

bool FrameReader::next(SourceFrame& frame, BufferPool& buffers) {
    if (y4m_) return nextY4m(frame, buffers);
    const bool more = series_ ? nextOfSeries(frame) : nextPicture(frame);
    if (!more) return false;
    if (++framesRead_ == 1) {
        width_ = frame.picture.width;
        height_ = frame.picture.height;
        bitDepth_ = depthOf(frame.picture);
    }
    return true;
}

bool FrameReader::nextY4m(SourceFrame& frame, BufferPool& buffers) {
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
    if (!y4m_ || (frame.y4mPlanes.empty() && frame.planesOffset < 0)) return;
    const Y4mStreamHeader& header = y4m_->header();
    frame.picture = buffers.takeFrame(header.width, header.height, header.pixelFormat());
    if (frame.planesOffset >= 0) {
        readY4mPlanesAt(header, *stream_, frame.planesOffset, frameNumber, frame.picture);
        frame.planesOffset = -1;
    } else {
        unpackY4mPlanes(header, frame.y4mPlanes, frame.picture);
        buffers.give(frame.y4mPlanes);
    }
}

bool FrameReader::nextPicture(SourceFrame& frame) {
    if (container_ == Container::Jpeg) {
        if (framesRead_ > 0) return false;
        frame.picture = readJpeg(*stream_, depth_);
        return true;
    }
    PngPicture picture;
    if (!png_->next(picture)) return false;
    frame.picture = std::move(picture.frame);
    frame.hasAlpha = picture.hasAlpha;
    frame.pngMetadata = std::move(picture.metadata);
    return true;
}

bool FrameReader::nextOfSeries(SourceFrame& frame) {
    if (framesRead_ >= sequence_.count) return false;
    std::unique_ptr<InputStream> opened;
    if (framesRead_ > 0) opened = std::make_unique<InputStream>(series_->pathOf(sequence_.first + framesRead_));
    InputStream& input = opened ? *opened : *stream_;
    const Container container = detectContainer(input);
    if (container == Container::Jpeg) {
        frame.picture = readJpeg(input, depth_);
    } else if (container == Container::Png) {
        PngPicture picture = readPng(input, depth_);
        unsigned char byte;
        if (input.peek(&byte, 1) != 0) {
            fail(kExitInput, input.displayName() + ": bytes after the PNG picture: a file of a series holds one "
                                                   "picture");
        }
        frame.picture = std::move(picture.frame);
        frame.hasAlpha = picture.hasAlpha;
        frame.pngMetadata = std::move(picture.metadata);
    } else {
        fail(kExitInput, input.displayName() + ": a Y4M clip in a series of pictures: a series holds PNG or JPEG "
                                               "files");
    }
    if (framesRead_ > 0) checkLikeFirst(frame.picture, input.displayName());
    return true;
}

void FrameReader::checkLikeFirst(const Frame& frame, const std::string& name) {
    if (frame.width == width_ && frame.height == height_ && depthOf(frame) == bitDepth_) return;
    auto describe = [](int width, int height, int depth) {
        return std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(depth) + "-bit";
    };
    fail(kExitInput, name + ": " + describe(frame.width, frame.height, depthOf(frame)) +
                         ", but the first picture is " + describe(width_, height_, bitDepth_) +
                         ": every picture of a series has the first one's size and depth");
}

}  // namespace ovhost
