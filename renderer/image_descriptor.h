#pragma once

#include <cstdint>

#include "pixels/pixel_formats.h"

namespace OvFilter {

namespace pixels = ovfx::pixels;

using ovfx::pixels::PixelFormat;


// How the render command describes a frame to `render`.
struct ImageDescriptor {
    std::int32_t rowBytes;     // from one row's start to the next; may be negative
    std::int32_t width;
    std::int32_t height;
    void* data;                // first byte of the first row
    PixelFormat pixelFormat;
};

}  // namespace OvFilter
