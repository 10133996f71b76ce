/*
 * Wraps the host's suite registry so that a missing registry or suite becomes an error code plus a
 * message in the output record.
 */
#include "params/host_suites.h"

namespace ovfx {

namespace {
constexpr const char* kAcquireFailed = "Not able to acquire OVFX Suite.";
constexpr const char* kReleaseFailed = "Not able to release OVFX Suite.";
}  // namespace

void reportFailure(InputRecord* input, OutputRecord* output, const char* text) {
    // OR keeps flags that are already set.
    output->outFlags |= kOutFlagShowMessage;
    input->utilities->printText(output->message, text);
}

// The pointer is cleared first, so a caller sees null after a failure.
std::int32_t acquireHostSuite(InputRecord* input, OutputRecord* output, const char* name, std::int32_t version,
                              const void** suite) {
    *suite = nullptr;
    if (input->suiteRegistry != nullptr) {
        // A suite that came back counts, whatever code came with it.
        input->suiteRegistry->acquireSuite(name, version, suite);
        if (*suite != nullptr) return 0;
    }
    reportFailure(input, output, kAcquireFailed);
    return kErrorSuite;
}

std::int32_t releaseHostSuite(InputRecord* input, OutputRecord* output, const char* name, std::int32_t version) {
    if (input->suiteRegistry != nullptr) {
        // The registry's own result is not passed on; 0 means only that a registry was there to
        // call.
        input->suiteRegistry->releaseSuite(name, version);
        return 0;
    }
    reportFailure(input, output, kReleaseFailed);
    return kErrorSuite;
}

}  // namespace ovfx
