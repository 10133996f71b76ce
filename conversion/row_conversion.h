// Per-row conversions between the working layout and the host formats.
#pragma once

#include <cstdint>

namespace ovfx::conversion {

// Converts `width` pixels (width >= 0) of one row; source and destination do not overlap.
using RowConversion = void (*)(const unsigned char* source, unsigned char* destination, std::int32_t width);

// Null for a pair that the service does not convert.
RowConversion findRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat);

}  // namespace ovfx::conversion
