#pragma once

#include <cstdint>

#include "protocol/host_records.h"

namespace ovfx {

// Reacts to the user's change of the parameter named in `extra` (a ChangedParamInfo).
std::int32_t handleParamChanged(InputRecord* input, OutputRecord* output, ParamRecord** params,
                                ImageRecord* outputImage, void* extra);

}  // namespace ovfx
