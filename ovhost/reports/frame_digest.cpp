/*
 * Builds the digest as a chain: width, height and format go in first as four bytes each, then the
 * pixel bytes, and every step continues from the digest the one before returned. Changing that
 * order changes every digest, so runs could no longer be compared with older ones.
 */
#include "ovhost/reports/frame_digest.h"

#include <cstdio>

namespace ovhost {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

std::uint64_t mix(std::uint64_t digest, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        digest ^= data[i];
        digest *= kFnvPrime;
    }
    return digest;
}

// Shifts take the low byte first, so the result does not depend on the machine's byte order.
std::uint64_t mixWord(std::uint64_t digest, std::uint32_t word) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    return mix(digest, bytes, sizeof bytes);
}

}  // namespace

std::uint64_t frameDigest(const Frame& frame) {
    std::uint64_t digest = kFnvOffsetBasis;
    digest = mixWord(digest, static_cast<std::uint32_t>(frame.width));
    digest = mixWord(digest, static_cast<std::uint32_t>(frame.height));
    digest = mixWord(digest, frame.format);
    return mix(digest, frame.bytes.data(), frame.bytes.size());
}

std::string digestText(std::uint64_t digest) {
    // Sixteen digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace ovhost
