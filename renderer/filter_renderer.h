#pragma once

#include <cstdint>

#include "pixels/pixel_formats.h"

namespace OvFilter {

namespace pixels = ovfx::pixels;

using ovfx::pixels::PixelFormat;


// Abstract base of the effect's renderers. The order of the virtual operations is fixed.
class FilterRenderer {
public:
    FilterRenderer() = default;
    FilterRenderer(const FilterRenderer&) = delete;
    FilterRenderer& operator=(const FilterRenderer&) = delete;

    virtual ~FilterRenderer() = default;                                          // slot 0
    virtual void resetSettings() {}                                               // slot 1
    virtual void reservedHook(std::int32_t, std::int32_t, std::int32_t) {}        // slot 2
    // Points `out` at the renderer's pixel-format codes and returns how many lie there.
    virtual std::int32_t getPixelFormats(const PixelFormat** out) const {         // slot 3
        *out = &pixelFormat;
        return 1;
    }
    virtual std::int32_t canRender() const { return 0; }                          // slot 4

protected:
    PixelFormat pixelFormat = pixels::kFormat_bgra;
};

}  // namespace OvFilter
