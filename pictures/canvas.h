// Drawing on an 8-bit "bgra" frame: the test chart, the histogram plot and the contact sheet.
#pragma once

#include <cstdint>
#include <string>

#include "looks/frame.h"

namespace pictures {

struct Rgb8 {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb8 background);

    int width() const { return frame_.width; }
    int height() const { return frame_.height; }
    const looks::Frame& frame() const { return frame_; }
    looks::Frame& frame() { return frame_; }

    // Pixels outside the canvas are ignored by every drawing operation.
    void setPixel(int x, int y, Rgb8 colour);
    void fillRect(int x, int y, int w, int h, Rgb8 colour);
    void strokeRect(int x, int y, int w, int h, Rgb8 colour);
    // Text in the built-in font, each font pixel drawn as scale x scale; returns the width drawn.
    int drawText(int x, int y, const std::string& text, int scale, Rgb8 colour);
    // An 8-bit "bgra" frame, scaled to w x h by nearest neighbour.
    void drawFrame(const looks::Frame& picture, int x, int y, int w, int h);

private:
    looks::Frame frame_;
};

int textWidth(const std::string& text, int scale);

}  // namespace pictures
