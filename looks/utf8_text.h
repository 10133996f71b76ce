// UTF-8 as the look files and the messages read it: one encoded code point at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace looks {

// The length in bytes of the well-formed UTF-8 sequence at `text[at]`, with its code point in
// `point`; 0 for a byte that starts none (a stray continuation byte, a truncated, overlong or
// surrogate form, a point beyond Unicode).
std::size_t utf8SequenceAt(const std::string& text, std::size_t at, std::uint32_t& point);

// True when the whole of `text` is well-formed UTF-8.
bool isUtf8(const std::string& text);

}  // namespace looks
