// handleParamChanged with any changed index and any bytes in the 44 parameter records, on a
// host that may lack the suite registry, lack the suite, fail to hand it out, or lose the
// registry. The handler must not crash, must write nothing but the fields its reaction
// writes (the preview flags, a picked balance, a range's reset values and their change
// flags), must return what the host failure calls for, and must leave the host's records and
// suites as the protocol requires.
//
// Input layout: one byte choosing the index (below 192: one of -2..45; else the next word as
// it stands), that word, one byte of host behaviour, then the 44 records (repeated as needed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovfx::fuzz {

std::string checkParamChanged(const std::uint8_t* data, std::size_t size);

}  // namespace ovfx::fuzz
