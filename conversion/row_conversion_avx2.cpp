// The AVX2 row conversions. Compiled with -mavx2 alone (no FMA) and reached only through
// avx2RowConversion, which the service calls only when the CPU supports AVX2.
#include "pixels/vector_lanes_avx2.h"
#include "conversion/vector_row_conversions.h"

namespace ovfx::conversion {

RowConversion avx2RowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat) {
    return vectorRowConversion<pixels::Avx2Lanes>(sourceFormat, destinationFormat);
}

}  // namespace ovfx::conversion
