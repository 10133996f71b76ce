/*
 * Turns whole texts into numbers: blanks around a number are trimmed, and anything else left over
 * refuses it. parseNumber() and parseInteger() write their result only on success;
 * parseIntegerList() splits at commas and leaves each piece to parseInteger().
 */
#include "looks/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "looks/text_matching.h"

namespace looks {

bool parseNumber(const std::string& text, double& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    // strtod would also take "nan", "inf" and hexadecimal such as "0x10"; this filter refuses them
    // first.
    for (char c : t) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(t.c_str(), &end);
    // Refuses leftovers, as in "1-2", and overflow, as in "1e999".
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool parseInteger(const std::string& text, long long low, long long high, long long& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // At most 18 characters, sign included, stay below 10^18, so strtoll cannot overflow.
    if (i == t.size() || t.size() > 18) return false;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') return false;
    }
    const long long parsed = std::strtoll(t.c_str(), nullptr, 10);
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseIntegerList(const std::string& text, std::size_t count, long long low, long long high,
                      std::vector<long long>& values) {
    values.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        long long v = 0;
        if (!parseInteger(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), low,
                          high, v)) {
            // An empty piece, as in "1,,2" or after a last comma, fails too; values then keeps the
            // items before it.
            return false;
        }
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values.size() == count;
}

}  // namespace looks
