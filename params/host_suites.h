// Acquiring and releasing host suites, with the failure reported to the host.
#pragma once

#include <cstdint>

#include "protocol/host_records.h"

namespace ovfx {

inline constexpr std::int32_t kErrorOutOfMemory = 4;
inline constexpr std::int32_t kErrorSuite = 516;

// 0 and the suite in `*suite`, or 516 with the failure flagged in `output` and `*suite` null.
std::int32_t acquireHostSuite(InputRecord* input, OutputRecord* output, const char* name, std::int32_t version,
                              const void** suite);
std::int32_t releaseHostSuite(InputRecord* input, OutputRecord* output, const char* name, std::int32_t version);

// Sets the show-message flag and writes `text` with the host's printText.
void reportFailure(InputRecord* input, OutputRecord* output, const char* text);

template <typename Suite>
std::int32_t acquireHostSuite(InputRecord* input, OutputRecord* output, const char* name, std::int32_t version,
                              const Suite** suite) {
    const void* raw = nullptr;
    const std::int32_t result = acquireHostSuite(input, output, name, version, &raw);
    *suite = static_cast<const Suite*>(raw);
    return result;
}

}  // namespace ovfx
