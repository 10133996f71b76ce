// How the Y4M library refuses a stream: a looks::LooksError of kind BadInput whose message
// names the source, as every front end reports an input that it cannot read.
#pragma once

#include <string>

#include "looks/looks_error.h"

namespace y4m {

[[noreturn]] inline void refuse(const std::string& message) { looks::fail(looks::ErrorKind::BadInput, message); }

// Frame `frame` (from 1) of `source`, of which only `present` of its planes' `whole` bytes are there.
[[noreturn]] inline void refuseTruncatedFrame(const std::string& source, long long frame, long long present,
                                              long long whole) {
    refuse(source + ": truncated Y4M stream: frame " + std::to_string(frame) + " has " + std::to_string(present) +
           " of " + std::to_string(whole) + " bytes");
}

}  // namespace y4m
