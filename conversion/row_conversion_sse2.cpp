// The SSE2 row conversions: the baseline of every CPU that runs the module, so this
// unit needs no instruction-set flags of its own.
#include "pixels/vector_lanes_sse2.h"
#include "conversion/vector_row_conversions.h"

namespace ovfx::conversion {

RowConversion sse2RowConversion(std::uint32_t sourceFormat, std::uint32_t destinationFormat) {
    return vectorRowConversion<pixels::Sse2Lanes>(sourceFormat, destinationFormat);
}

}  // namespace ovfx::conversion
