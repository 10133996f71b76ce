/*
 * Makes, loads, saves and compares 8-bit BGRA pictures for tests. The generated picture depends
 * only on its size, so two calls with the same size give equal bytes. Reading and writing go
 * through libpng's simplified API in the same packed layout that the frame holds, and the
 * comparison puts the first mismatch into words.
 */
#include "tests/frei0r/test_frames.h"

#include <png.h>

#include <cstring>

namespace ovfx_test {

BgraFrame makeTestFrame(int width, int height) {
    BgraFrame frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &frame.bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            // Rows 0, 6, 12 and so on are grey: at width 5 they hold 0, 63, 127, 191 and 255. A
            // width of 1 divides by 1 instead of 0.
            if (y % 6 == 0) {
                // grey ramps: every luma, neutral chroma
                const auto grey = static_cast<std::uint8_t>((x * 255) / (width > 1 ? width - 1 : 1));
                p[0] = p[1] = p[2] = grey;
            } else {
                p[0] = static_cast<std::uint8_t>(x * 7 + y * 53);
                p[1] = static_cast<std::uint8_t>(x * 13 + y * 29);
                p[2] = static_cast<std::uint8_t>(x * 37 + y * 11);
            }
            const int a = (x * 5 + y * 3) % 17;
            // At (0, 0) a is 0 and so is alpha; at (7, 0) 35 % 17 is 1 and alpha is 255; at (2, 0)
            // alpha is 8.
            p[3] = a == 0 ? 0 : a == 1 ? 255 : static_cast<std::uint8_t>(x * 4 + y);
        }
    }
    return frame;
}

BgraFrame readPng(const std::string& path, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read " + path + ": " + image.message;
        return BgraFrame();
    }
    // Set after the header is read, because that step fills in the file's own format; this asks
    // libpng to convert to BGRA.
    image.format = PNG_FORMAT_BGRA;
    BgraFrame frame(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, frame.bytes.data(), 0, nullptr)) {
        error = "cannot decode " + path + ": " + image.message;
        png_image_free(&image);
        return BgraFrame();
    }
    error.clear();
    return frame;
}

bool writePng(const std::string& path, const BgraFrame& frame) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, frame.bytes.data(), 0, nullptr) != 0;
}

std::string frameDifference(const BgraFrame& expected, const BgraFrame& actual) {
    // Sizes come first because the loop below indexes both frames by the length of the expected
    // one.
    if (expected.width != actual.width || expected.height != actual.height) {
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    static const char* const kChannels[] = {"blue", "green", "red", "alpha"};
    std::size_t differing = 0;
    std::string first;
    for (std::size_t i = 0; i < expected.bytes.size(); ++i) {
        if (expected.bytes[i] == actual.bytes[i]) continue;
        if (differing++ == 0) {
            // In a frame 3 wide, byte 22 lies in pixel 5, which is (2, 1), and is its red channel.
            const std::size_t pixel = i / 4;
            first = "pixel (" + std::to_string(pixel % expected.width) + ", " + std::to_string(pixel / expected.width) +
                    ") " + kChannels[i % 4] + " is " + std::to_string(actual.bytes[i]) + " instead of " +
                    std::to_string(expected.bytes[i]);
        }
    }
    if (differing == 0) return "";
    return std::to_string(differing) + " bytes differ; first: " + first;
}

}  // namespace ovfx_test
