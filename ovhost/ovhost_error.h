// The one failure type of ovhost: a message for standard error and the exit code it ends with.
#pragma once

#include <stdexcept>
#include <string>

#include "looks/looks_error.h"

namespace ovhost {

// Exit codes, documented in `ovhost --help`.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 2,    // bad command line: unknown option or parameter, bad or out-of-range value
    kExitInput = 3,    // an input that cannot be read or is not a supported PNG, JPEG or Y4M
    kExitOutput = 4,   // an output that cannot be written
    kExitModule = 5,   // the module cannot be loaded or reports a failure
    kExitMemory = 6,   // a frame does not fit in memory
};

class OvhostError : public std::runtime_error {
public:
    OvhostError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

[[noreturn]] inline void fail(ExitCode code, const std::string& message) { throw OvhostError(code, message); }

// The exit code that a failure of the shared libraries ends ovhost with.
inline ExitCode exitCodeOf(looks::ErrorKind kind) {
    switch (kind) {
        case looks::ErrorKind::BadChange: return kExitUsage;
        case looks::ErrorKind::BadLook: return kExitInput;
        case looks::ErrorKind::BadInput: return kExitInput;
        case looks::ErrorKind::BadPicture: return kExitInput;
        case looks::ErrorKind::CannotWrite: return kExitOutput;
        case looks::ErrorKind::Conversion: return kExitModule;
    }
    return kExitModule;
}

}  // namespace ovhost
