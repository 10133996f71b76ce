#include "looks/text_matching.h"

#include <algorithm>
#include <cctype>

namespace looks {

std::string lowerCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) { return lowerCase(a) == lowerCase(b); }

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::size_t editDistanceIgnoringCase(const std::string& a, const std::string& b) {
    const std::string x = lowerCase(a), y = lowerCase(b);
    std::vector<std::size_t> previous(y.size() + 1), current(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[y.size()];
}

std::string closestName(const std::string& text, const std::vector<std::string>& candidates) {
    // No accepted answer lies further than a third of the longest name from `text`. A candidate
    // whose length alone puts it further is never the answer: were it the closest, there would be
    // none. So its distance is not worked out, and a long text costs no more than its length.
    std::size_t longest = text.size();
    for (const std::string& candidate : candidates) longest = std::max(longest, candidate.size());
    std::string best;
    std::size_t bestDistance = static_cast<std::size_t>(-1);
    for (const std::string& candidate : candidates) {
        const std::size_t lengthGap = text.size() > candidate.size() ? text.size() - candidate.size()
                                                                     : candidate.size() - text.size();
        if (lengthGap * 3 > longest) continue;
        const std::size_t distance = editDistanceIgnoringCase(text, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    if (best.empty()) return "";
    const std::size_t longer = std::max(text.size(), best.size());
    return bestDistance * 3 <= longer ? best : "";
}

}  // namespace looks
