// The signature of the module's exported `main`, as the host calls it.
#pragma once

#include <cstdint>

#include "protocol/host_records.h"

namespace ovfx::host {

using EntryPoint = std::int32_t(OVFX_CDECL*)(std::int32_t command, InputRecord* input, OutputRecord* output,
                                             ParamRecord** params, ImageRecord* outputImage, void* extra);

}  // namespace ovfx::host
