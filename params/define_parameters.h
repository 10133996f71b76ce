#pragma once

#include <cstdint>

#include "protocol/host_records.h"

namespace ovfx {

// Describes the effect's 43 parameters to the host, one addParam call each.
std::int32_t defineParameters(InputRecord* input, OutputRecord* output, ParamRecord** params,
                              ImageRecord* outputImage);

}  // namespace ovfx
