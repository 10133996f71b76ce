// A target without x86 vector units (WebAssembly) has only the scalar conversions: no vector
// conversion is found, so the scalar one serves every pair of formats.
#include "conversion/row_conversion.h"

namespace ovfx::conversion {

RowConversion sse2RowConversion(std::uint32_t, std::uint32_t) { return nullptr; }

RowConversion avx2RowConversion(std::uint32_t, std::uint32_t) { return nullptr; }

}  // namespace ovfx::conversion
