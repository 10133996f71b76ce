// Lists of words written out for messages and the usage text: "a|b|c", "a, b or c".
#pragma once

#include <iterator>
#include <string>

namespace ovhost {

// The names joined by `separator`, the last two by `lastSeparator`.
template <typename Names>
std::string joined(const Names& names, const std::string& separator, const std::string& lastSeparator) {
    std::string text;
    std::size_t left = std::size(names);
    for (const auto& name : names) {
        text += name;
        --left;
        if (left > 1) text += separator;
        if (left == 1) text += lastSeparator;
    }
    return text;
}

template <typename Names>
std::string joined(const Names& names, const std::string& separator) {
    return joined(names, separator, separator);
}

}  // namespace ovhost
