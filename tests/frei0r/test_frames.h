// 8-bit frames in frei0r's BGRA8888 byte order, the test picture, PNG files and comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ovfx_test {

struct BgraFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // B, G, R, A per pixel, rows packed top to bottom

    BgraFrame() = default;
    BgraFrame(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {}
    const std::uint32_t* pixels() const { return reinterpret_cast<const std::uint32_t*>(bytes.data()); }
    std::uint32_t* pixels() { return reinterpret_cast<std::uint32_t*>(bytes.data()); }
};

// Every luma from black to white in many hues, so that all three tonal ranges and both
// transitions are present, and an alpha that takes 0, 255 and values between: alpha
// must pass through unchanged.
BgraFrame makeTestFrame(int width, int height);

// RGB files are read with an alpha of 255. Empty `error` on success.
BgraFrame readPng(const std::string& path, std::string& error);
bool writePng(const std::string& path, const BgraFrame& frame);

// Empty when equal; otherwise the size or the first differing pixel.
std::string frameDifference(const BgraFrame& expected, const BgraFrame& actual);

}  // namespace ovfx_test
