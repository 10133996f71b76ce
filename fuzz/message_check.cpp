/*
 * Checks a message for length, encoding and control bytes, in that order, and returns the first
 * problem found.
 */
#include "fuzz/message_check.h"

#include "looks/utf8_text.h"

namespace ovfx::fuzz {

std::string messageProblem(const std::string& message) {
    if (message.size() > kMaxMessageBytes) {
        return "a message of " + std::to_string(message.size()) + " bytes: " + message.substr(0, 200);
    }
    if (!looks::isUtf8(message)) return "a message that is not UTF-8: " + message;
    for (const char c : message) {
        // Without the cast, a signed char would make the bytes of multi-byte characters negative
        // and so below 0x20.
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            return "a message with the control byte " + std::to_string(byte) + ": " + message;
        }
    }
    return {};
}

}  // namespace ovfx::fuzz
