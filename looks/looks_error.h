// The one failure type of the looks library. It says what went wrong, never what to do about it:
// each front end turns the kind into its own exit code or message.
#pragma once

#include <stdexcept>
#include <string>

namespace looks {

enum class ErrorKind {
    BadChange,    // a control name, value or change that the effect does not take
    BadLook,      // a look file that cannot be read, or holds what the effect does not take
    BadInput,     // an input that cannot be read, or is not of a form that the library reads
    BadPicture,   // a picture of a size that no front end takes
    CannotWrite,  // an output that could not be written
    Conversion,   // the pixel conversion service refused a picture
};

class LooksError : public std::runtime_error {
public:
    LooksError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

[[noreturn]] inline void fail(ErrorKind kind, const std::string& message) { throw LooksError(kind, message); }

}  // namespace looks
