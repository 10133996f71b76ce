#pragma once

#include <cstdint>

#include "renderer/pixel_format.h"

namespace OvFilter {

// How the render command describes a frame to `render`.
struct ImageDescriptor {
    std::int32_t rowBytes;     // from one row's start to the next; may be negative
    std::int32_t width;
    std::int32_t height;
    void* data;                // first byte of the first row
    PixelFormat pixelFormat;
};

}  // namespace OvFilter
