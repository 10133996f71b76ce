// The nine host formats that the service knows and their converter format codes.
#pragma once

#include <cstdint>

namespace ovfx::conversion {

// kConverterFormatUnknown for a host code that is not one of the nine registered formats.
std::uint32_t converterFormatOfHostFormat(std::uint32_t hostPixelFormat);

}  // namespace ovfx::conversion
