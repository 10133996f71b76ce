// A look file with any bytes, loaded into the effect's controls as ovhost loads one: a file
// that is refused gives the look error, with a message that shows its input escaped and cut
// (message_check.h); a file that is accepted saves a look that loads back into a new instance
// as the same angles and sliders, and saves again as the same text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovfx::fuzz {

std::string checkLookFile(const std::uint8_t* data, std::size_t size);

}  // namespace ovfx::fuzz
