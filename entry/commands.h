// The host commands that the entry point carries out itself.
#pragma once

#include <cstdint>

#include "protocol/host_records.h"

namespace ovfx {

std::int32_t globalSetup(InputRecord* input, OutputRecord* output);
std::int32_t globalShutdown(InputRecord* input, OutputRecord* output);
std::int32_t sequenceSetup(InputRecord* input, OutputRecord* output);
std::int32_t sequenceRestore(InputRecord* input, OutputRecord* output);

// The command dispatch behind the exported `main`.
std::int32_t dispatchCommand(std::int32_t command, InputRecord* input, OutputRecord* output, ParamRecord** params,
                             ImageRecord* outputImage, void* extra);

}  // namespace ovfx
