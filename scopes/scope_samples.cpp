#include "scopes/scope_samples.h"

#include <cstring>

#include "pixels/pixel_formats.h"

namespace scopes {

std::vector<RgbSample> scopeSamples(const looks::Frame& frame) {
    const looks::Frame floats = looks::convertFrame(frame, ovfx::pixels::kFormat_BGra);
    std::vector<RgbSample> samples(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    std::size_t index = 0;
    for (int y = 0; y < floats.height; ++y) {
        const std::uint8_t* row = floats.row(y);
        for (int x = 0; x < floats.width; ++x, ++index) {
            float bgra[4];
            std::memcpy(bgra, row + 16 * x, sizeof bgra);
            samples[index] = {bgra[2], bgra[1], bgra[0]};
        }
    }
    return samples;
}

}  // namespace scopes
