/*
 * Hands out the pictures of a PNG stream one at a time; the first sets the size and format that
 * later ones must match. next() peeks before it reads, so the end of the stream, stray bytes and
 * another picture are told apart while the bytes stay in place for readPng(). read_ separates the
 * first picture from the rest.
 */
#include "ovhost/media/png_stream.h"

#include <cstring>

#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// "640x480 8-bit": "bgra" holds one byte per sample, "Bgra" two.
std::string describePicture(int width, int height, ovfx::pixels::PixelFormat format) {
    // Four samples per pixel make the bits per sample bytes * 8 / 4: 4 bytes give 8-bit, 8 bytes
    // give 16-bit.
    return std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(bytesPerPixel(format) * 2) +
           "-bit";
}

}  // namespace

bool PngStreamReader::atEnd() {
    unsigned char byte;
    return input_.peek(&byte, 1) == 0;
}

bool PngStreamReader::next(PngPicture& picture) {
    if (read_ > 0) {
        unsigned char head[sizeof kPngSignature];
        const std::size_t got = input_.peek(head, sizeof head);
        if (got == 0) return false;
        if (got < sizeof head || std::memcmp(head, kPngSignature, sizeof head) != 0) {
            fail(kExitInput, input_.displayName() + ": after picture " + std::to_string(read_) +
                                 ", bytes that do not begin a PNG picture");
        }
    }
    const long long number = read_ + 1;
    const std::string name = number == 1 ? input_.displayName()
                                         : input_.displayName() + ", picture " + std::to_string(number);
    picture = readPng(input_, depth_, name);
    const Frame& frame = picture.frame;
    if (number == 1) {
        width_ = frame.width;
        height_ = frame.height;
        format_ = frame.format;
    } else if (frame.width != width_ || frame.height != height_ || frame.format != format_) {
        fail(kExitInput, name + ": " + describePicture(frame.width, frame.height, frame.format) +
                             ", but the first picture is " + describePicture(width_, height_, format_) +
                             ": every picture of a stream has the first one's size and depth");
    }
    // Counted only after the comparison, so picturesRead() leaves out a refused picture.
    read_ = number;
    return true;
}

}  // namespace ovhost
