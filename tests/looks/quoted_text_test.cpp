// Input as messages quote it: printable text as it is, control characters and stray bytes
// escaped, long text cut after whole characters.
#include <gtest/gtest.h>

#include <string>

#include "looks/quoted_text.h"

namespace looks {
namespace {

// Builds inputs up to a megabyte long and checks how quotedText escapes and cuts them. The limit
// kQuotedCharacters counts characters of the input, not bytes of the input or output, and kCutMark
// is added only when something was left out.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

struct QuotedCase {
    const char* what;
    std::string text;
    std::string quoted;
};

TEST(QuotedText, EscapesControlsAndStrayBytesAndCutsLongText) {
    const std::string eighty = repeated("a", kQuotedCharacters);
    // The degree sign takes two bytes, so this text has twice kQuotedCharacters bytes and still
    // fits uncut.
    const std::string degrees = repeated("\xC2\xB0", kQuotedCharacters);
    // The literal after \x9B is split because a hex escape takes every hex digit that follows, and
    // "31" would become part of it. "a\0b" needs its length for the NUL to be kept. An escaped
    // "\r" prints as two characters but uses up one of the limit.
    const QuotedCase cases[] = {
        {"printable text", "Midtones Saturation = 140 %", "Midtones Saturation = 140 %"},
        {"UTF-8 and a tab", "45\xC2\xB0\tgrey", "45\xC2\xB0\tgrey"},
        {"line ends", "a\rb\nc", "a\\rb\\nc"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"a terminal's escape and bell", "\x1b[2J\x07", "\\x1b[2J\\x07"},
        {"DEL", "\x7f", "\\x7f"},
        {"bytes that are not UTF-8", "\xff\xfe", "\\xff\\xfe"},
        {"a truncated sequence", "ab\xC2", "ab\\xc2"},
        {"a C1 control", "\xC2\x9B" "31m", "\\xc2\\x9b" "31m"},
        {"as long as the limit", eighty, eighty},
        {"longer than the limit", eighty + "b", eighty + kCutMark},
        {"cut after whole characters", degrees + "\xC2\xB0", degrees + kCutMark},
        {"an escape counts as one character", repeated("\r", kQuotedCharacters + 1),
         repeated("\\r", kQuotedCharacters) + kCutMark},
        {"a megabyte", repeated("x", 1 << 20), repeated("x", kQuotedCharacters) + kCutMark},
    };
    for (const QuotedCase& c : cases) EXPECT_EQ(quotedText(c.text), c.quoted) << c.what;
}

}  // namespace
}  // namespace looks
