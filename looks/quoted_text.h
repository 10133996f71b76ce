// A piece of the user's input as a message quotes it: shown, not obeyed, by a terminal, and
// short enough to read. Every message that repeats input text passes the text through here once.
#pragma once

#include <cstddef>
#include <string>

namespace looks {

// Pieces longer than this many characters are cut there, and end in kCutMark.
inline constexpr std::size_t kQuotedCharacters = 80;
inline constexpr char kCutMark[] = "...";

// `text` with its control characters escaped ("\r", "\n", "\x00", "\x1b"; a tab stays a tab),
// its bytes that are not UTF-8 and its C1 controls as "\xff", "\xc2\x9b", and cut after
// kQuotedCharacters characters. Text of printable characters within the limit comes back as it is.
std::string quotedText(const std::string& text);

}  // namespace looks
