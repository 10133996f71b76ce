// A 64-bit FNV-1a digest of a frame's size, pixel format and pixel bytes, for comparing runs.
#pragma once

#include <cstdint>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"

namespace ovhost {

std::uint64_t frameDigest(const Frame& frame);
// Sixteen lower-case hexadecimal digits.
std::string digestText(std::uint64_t digest);

}  // namespace ovhost
