// A host suite held for the length of one command: acquired with failure reporting,
// and given back on every way out, also when an exception passes through.
#pragma once

#include <cstdint>

#include "params/host_suites.h"

namespace ovfx {

template <typename Suite>
class HostSuiteLease {
public:
    HostSuiteLease(InputRecord* input, OutputRecord* output, const char* name, std::int32_t version)
        : input_(input), output_(output), name_(name), version_(version) {
        acquireResult_ = acquireHostSuite(input, output, name, version, &suite_);
    }
    HostSuiteLease(const HostSuiteLease&) = delete;
    HostSuiteLease& operator=(const HostSuiteLease&) = delete;
    ~HostSuiteLease() { release(); }

    // Null when the suite was not acquired; the failure has then been reported.
    const Suite* suite() const { return suite_; }
    std::int32_t acquireResult() const { return acquireResult_; }

    // Gives the suite back once; later calls, and calls without a suite, return 0.
    std::int32_t release() {
        if (suite_ == nullptr) return 0;
        suite_ = nullptr;
        return releaseHostSuite(input_, output_, name_, version_);
    }

private:
    InputRecord* input_;
    OutputRecord* output_;
    const char* name_;
    std::int32_t version_;
    const Suite* suite_ = nullptr;
    std::int32_t acquireResult_ = 0;
};

}  // namespace ovfx
