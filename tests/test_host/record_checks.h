// The checks of the records around a call of main. The host's allocations start with a
// sentinel pattern in every byte that is no field of the host, and after each call the
// records are compared with their state before it: the module may write only
// InputRecord.globalData, the six OutputRecord fields, and nothing of the output
// ImageRecord that the host owns.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hostkit/host.h"

namespace ovfx::test {

// The byte that a host-owned byte at `offset` of a record holds until someone writes it.
unsigned char sentinelByte(std::size_t offset);

// The host's records as they stood before a call of main.
struct RecordSnapshot {
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
    std::vector<unsigned char> image;
    bool imageOwned = false;  // the call passed the host's own output ImageRecord

    static RecordSnapshot of(const host::Host& host, const host::CommandCall& call);
};

// One line per record changed outside the module's fields since `before`; none when clean.
std::vector<std::string> recordChanges(const host::Host& host, const RecordSnapshot& before, std::int32_t command);

}  // namespace ovfx::test
