/*
 * Builds JSON text by joining strings. Member names are quoted here, but member and array values
 * are inserted as they stand, so callers pass them through jsonString, jsonNumber or a nested call
 * first.
 */
#include "looks/json_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace looks {

std::string jsonObject(const JsonMembers& members) {
    std::string text = "{";
    // A size above 1 means that something follows the opening brace, so the comma is left out
    // before the first member only.
    for (const auto& [name, value] : members) text += (text.size() > 1 ? "," : "") + jsonString(name) + ":" + value;
    return text + "}";
}

std::string jsonArray(const std::vector<std::string>& values) {
    std::string text = "[";
    for (const std::string& value : values) text += (text.size() > 1 ? "," : "") + value;
    return text + "]";
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    // As unsigned char, UTF-8 bytes from 0x80 up are not negative and so miss the control
    // character test; they are copied unchanged.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace looks
