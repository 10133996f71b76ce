/*
 * Reads a colour from text into three 8-bit channels. A leading '#' selects the hexadecimal
 * reader, tried with two and then four digits a channel; other text must be a list of three
 * integers.
 */
#include "looks/colour_text.h"

#include <cstddef>
#include <vector>

#include "looks/number_text.h"
#include "looks/text_matching.h"

namespace looks {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `digits` hexadecimal digits a channel after the '#', three channels.
bool parseHexColour(const std::string& text, std::size_t digits, std::array<int, 3>& rgb) {
    // The exact length keeps the two hexadecimal forms apart: 7 characters for two digits a
    // channel, 13 for four. "#fff" fits neither.
    if (text.size() != 1 + 3 * digits || text[0] != '#') return false;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        long value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const int digit = hexDigit(text[1 + channel * digits + i]);
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        // Four digits are scaled down: 8080 is 32896, and 32896 / 257 gives 128.
        rgb[channel] = digits == 2 ? static_cast<int>(value) : eightBitCode(static_cast<double>(value));
    }
    return true;
}

}  // namespace

int eightBitCode(double sixteenBitCode) {
    // Adding 0.5 before the truncating cast rounds to nearest: 32768 / 257 is about 127.502, which
    // becomes 128.
    const int code = static_cast<int>(sixteenBitCode / 257.0 + 0.5);
    return code < 0 ? 0 : (code > 255 ? 255 : code);
}

bool parseColourText(const std::string& text, std::array<int, 3>& rgb) {
    const std::string t = trimmed(text);
    if (!t.empty() && t[0] == '#') return parseHexColour(t, 2, rgb) || parseHexColour(t, 4, rgb);
    std::vector<long long> values;
    if (!parseIntegerList(t, 3, 0, 255, values)) return false;
    for (std::size_t i = 0; i < 3; ++i) rgb[i] = static_cast<int>(values[i]);
    return true;
}

std::string greySpelled(const std::string& text) {
    std::string out = text;
    const std::string lower = lowerCase(text);
    // Positions found in the lower-case copy index `out`, so both must have the same length;
    // replacing one letter by one keeps it so.
    for (std::size_t at = lower.find("gray"); at != std::string::npos; at = lower.find("gray", at + 4)) {
        out[at + 2] = out[at + 2] == 'A' ? 'E' : 'e';
    }
    return out;
}

}  // namespace looks
