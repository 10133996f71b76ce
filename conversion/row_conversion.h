// Per-row conversions between the working layout and the host formats.
#pragma once

#include <cstdint>

#include "pixels/instruction_set.h"

namespace ovfx::conversion {

// Converts `width` pixels (width >= 0) of one row; source and destination do not overlap.
using RowConversion = void (*)(const unsigned char* source, unsigned char* destination, std::int32_t width);

// Null for a pair that the service does not convert. The conversion runs on the instruction
// set in use (ovfx::pixels::activeInstructionSet); every set gives the scalar bits.
RowConversion findRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat);
RowConversion findRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat,
                                ovfx::pixels::InstructionSet set);

// The scalar reference of a pair; the vector conversions finish their rows with it.
RowConversion findScalarRowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat);

// Defined in the translation unit of each instruction set; null where the scalar
// conversion serves that pair.
RowConversion sse2RowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat);
RowConversion avx2RowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat);

}  // namespace ovfx::conversion
