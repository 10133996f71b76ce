// How the Y4M library refuses a stream: a looks::LooksError of kind BadInput whose message
// names the source, as every front end reports an input that it cannot read.
#pragma once

#include <string>

#include "looks/looks_error.h"

namespace y4m {

[[noreturn]] inline void refuse(const std::string& message) { looks::fail(looks::ErrorKind::BadInput, message); }

}  // namespace y4m
