// Case-insensitive comparison of names and the closest-name search of the command line.
#pragma once

#include <string>
#include <vector>

namespace looks {

std::string lowerCase(const std::string& text);
bool equalsIgnoringCase(const std::string& a, const std::string& b);
// A file name's extension, ".png", whatever its case.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix);
// Spaces at both ends removed.
std::string trimmed(const std::string& text);

// Levenshtein distance between the lower-case forms of a and b.
std::size_t editDistanceIgnoringCase(const std::string& a, const std::string& b);

// The candidate closest to `text`, or "" when none is close enough to be a likely typo
// (more than a third of the longer name would have to change). A text far longer than every
// candidate is answered after one look at the lengths.
std::string closestName(const std::string& text, const std::vector<std::string>& candidates);

}  // namespace looks
