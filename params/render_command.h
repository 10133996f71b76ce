#pragma once

#include <cstdint>

#include "protocol/host_records.h"

namespace ovfx {

// Renders one frame from the current parameter values into `outputImage`.
std::int32_t renderCommand(InputRecord* input, OutputRecord* output, ParamRecord** params,
                           ImageRecord* outputImage);

}  // namespace ovfx
