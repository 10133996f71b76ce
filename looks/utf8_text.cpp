/*
 * Decodes UTF-8 strictly. The lead byte sets how many continuation bytes must follow, each adds
 * six bits, and the finished value is then range-checked. isUtf8() steps through a text by the
 * lengths returned and stops at the first 0, since adding 0 would loop forever.
 */
#include "looks/utf8_text.h"

namespace looks {

std::size_t utf8SequenceAt(const std::string& text, std::size_t at, std::uint32_t& point) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07;
    } else {
        return 0;
    }
    if (at + extra >= text.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points beyond Unicode are not UTF-8.
    const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    // The smallest value is looked up by the count of extra bytes: C0 80 decodes to 0, below the
    // 0x80 a two-byte form needs, and is refused.
    if (point < least[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return extra + 1;
}

bool isUtf8(const std::string& text) {
    std::uint32_t point = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceAt(text, at, point);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace looks
