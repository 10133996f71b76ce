/*
 * Drains a stream from its current position into one vector, 64 KiB at a time, within a fixed
 * bound.
 */
#include "ovhost/media/whole_stream.h"

#include <string>

#include "ovhost/ovhost_error.h"

namespace ovhost {

std::vector<unsigned char> readWholeStream(InputStream& input, const char* formatName) {
    std::vector<unsigned char> data;
    // The reported size only saves reallocations; it is negative when unknown, and the loop below
    // enforces the bound on what really arrives.
    if (input.fileSize() >= 0 && static_cast<unsigned long long>(input.fileSize()) <= kMaxStillFileBytes) {
        data.reserve(static_cast<std::size_t>(input.fileSize()));
    }
    unsigned char chunk[65536];
    for (;;) {
        const std::size_t got = input.read(chunk, sizeof chunk);
        if (got == 0) break;
        // Tested before the insert, so exactly 512 MiB still passes.
        if (data.size() + got > kMaxStillFileBytes) {
            fail(kExitInput, input.displayName() + ": " + formatName + " file is larger than " +
                                 std::to_string(kMaxStillFileBytes >> 20) + " MiB");
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    return data;
}

}  // namespace ovhost
