/*
 * Validates a region against its picture and copies it out, whole or thinned. sampledRegion()
 * trusts its arguments: call checkRegion() first, and pass a step of at least 1, since it divides
 * by it.
 */
#include "matching/picture_region.h"

#include <cstring>

#include "looks/looks_error.h"

namespace matching {

namespace {

std::string regionText(const Region& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

}  // namespace

void checkRegion(const Region& region, const looks::Frame& frame, const std::string& what) {
    if (region.width <= 0 || region.height <= 0) {
        looks::fail(looks::ErrorKind::BadPicture, what + ": region " + regionText(region) + " is empty");
    }
    // Summed in 64 bits because x and width can each be near the int limit: 2147483647 + 1 would
    // overflow an int and could slip past the comparison.
    const long long right = static_cast<long long>(region.x) + region.width;
    const long long bottom = static_cast<long long>(region.y) + region.height;
    if (region.x < 0 || region.y < 0 || right > frame.width || bottom > frame.height) {
        looks::fail(looks::ErrorKind::BadPicture, what + ": region " + regionText(region) + " lies outside the " +
                                                      std::to_string(frame.width) + "x" +
                                                      std::to_string(frame.height) + " picture");
    }
}

looks::Frame sampledRegion(const looks::Frame& frame, const Region& region, int step) {
    // Rounded up so that a last partial step still yields a pixel: width 5 with step 2 gives 3
    // pixels, at offsets 0, 2 and 4, all inside the region.
    const int width = (region.width + step - 1) / step;
    const int height = (region.height + step - 1) / step;
    looks::Frame out(width, height, frame.format);
    const std::size_t pixelBytes = static_cast<std::size_t>(looks::bytesPerPixel(frame.format));
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = frame.row(region.y + row * step) + static_cast<std::size_t>(region.x) * pixelBytes;
        std::uint8_t* target = out.row(row);
        // At step 1 the pixels are contiguous and an output row is exactly as wide as the region,
        // so one copy moves the row.
        if (step == 1) {
            std::memcpy(target, source, static_cast<std::size_t>(out.rowBytes()));
            continue;
        }
        for (int i = 0; i < width; ++i) {
            std::memcpy(target + static_cast<std::size_t>(i) * pixelBytes,
                        source + static_cast<std::size_t>(i) * static_cast<std::size_t>(step) * pixelBytes, pixelBytes);
        }
    }
    return out;
}

}  // namespace matching
