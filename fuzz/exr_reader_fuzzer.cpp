// libFuzzer entry: every property of checkExrReader must hold for every input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/image_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = ovfx::fuzz::checkExrReader(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
