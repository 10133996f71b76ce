/*
 * Makes text fit for a message: it walks the input one character at a time, copies what prints and
 * escapes control characters and bytes that form no valid UTF-8.
 */
#include "looks/quoted_text.h"

#include <cstdint>
#include <cstdio>

#include "looks/utf8_text.h"

namespace looks {

namespace {

void appendByteEscape(std::string& out, unsigned char byte) {
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    out += escape;
}

}  // namespace

std::string quotedText(const std::string& text) {
    std::string out;
    std::size_t characters = 0;
    std::size_t at = 0;
    // The limit counts input characters, so a whole escape counts as one and no valid sequence is
    // cut in half.
    for (; at < text.size() && characters < kQuotedCharacters; ++characters) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        std::uint32_t point = 0;
        const std::size_t length = utf8SequenceAt(text, at, point);
        if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (length == 1 && (point >= 0x20 || point == '\t') && point != 0x7F) {
            out += text[at];
        } else if (length > 1 && !(point >= 0x80 && point <= 0x9F)) {
            out.append(text, at, length);
        } else {
            // U+0085 is two bytes and becomes \xc2\x85. A length of 0 still uses up one byte, so
            // the loop moves on.
            for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k) {
                appendByteEscape(out, static_cast<unsigned char>(text[at + k]));
            }
        }
        at += length == 0 ? 1 : length;
    }
    // Text of exactly kQuotedCharacters characters has nothing left here and gets no mark.
    if (at < text.size()) out += kCutMark;
    return out;
}

}  // namespace looks
