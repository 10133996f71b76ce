/*
 * Converts between frame numbers and file names, and finds the files of a series on disk. The
 * constructor splits a pattern once into folder, prefix, number width and suffix; pathOf() joins
 * them around a number, and numberOf() takes a name apart again and checks its answer against
 * pathOf(). findImageSequence() uses both: it probes paths upward until one is missing, then lists
 * the folder for numbers beyond that gap.
 */
#include "ovhost/media/image_sequence.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

constexpr int kMaxNumberWidth = 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// At a '%' of `text`: the length of the conversion %<digits>d that starts there, or 0.
std::size_t conversionLength(const std::string& text, std::size_t at) {
    // "%d" gives 2, "%04d" gives 4 and "%4x" gives 0. "%4d" counts as a conversion too; the
    // constructor is what refuses its missing zero.
    std::size_t end = at + 1;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end < text.size() && text[end] == 'd' ? end + 1 - at : 0;
}

std::string undoubled(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Turns "100%%" into "100%".
        if (text[i] == '%') ++i;  // the second of "%%", checked by the caller
    }
    return out;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool FrameNumberPattern::isPattern(const std::string& path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') continue;
        // The pair is stepped over whole, so "%%d" is a literal '%' and a 'd', not a frame number.
        if (i + 1 < path.size() && path[i + 1] == '%') {
            ++i;
            continue;
        }
        // One conversion is enough here and the constructor does the strict checks. A name like
        // "50%.png" has none and is opened as an ordinary file.
        if (conversionLength(path, i) != 0) return true;
    }
    return false;
}

FrameNumberPattern::FrameNumberPattern(const std::string& pattern, const std::string& what) : text_(pattern) {
    const std::string refused = what + " '" + pattern + "': ";
    const std::string shape = "a series is named with exactly one %d or %0Nd for the frame number, "
                              "and %% for a '%' of the name";
    std::size_t conversion = std::string::npos, length = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        const std::size_t found = conversionLength(pattern, i);
        if (found == 0) fail(kExitUsage, refused + "'" + pattern.substr(i, 2) + "' is not allowed: " + shape);
        if (conversion != std::string::npos) fail(kExitUsage, refused + "more than one frame number: " + shape);
        conversion = i;
        length = found;
        // Moves to the 'd', which the loop's own step then passes.
        i += found - 1;
    }
    if (conversion == std::string::npos) fail(kExitUsage, refused + "no frame number: " + shape);
    const std::string digits = pattern.substr(conversion + 1, length - 2);
    if (!digits.empty()) {
        // "%4d" and "%0d" stop here. At most two digits are left for stoi, so it cannot overflow;
        // "%00d" falls to the range check below.
        if (digits[0] != '0' || digits.size() < 2 || digits.size() > 3) {
            fail(kExitUsage, refused + "'" + pattern.substr(conversion, length) + "' is not allowed: " + shape);
        }
        width_ = std::stoi(digits.substr(1));
        if (width_ < 1 || width_ > kMaxNumberWidth) {
            fail(kExitUsage, refused + "the width of the frame number is 1 to " + std::to_string(kMaxNumberWidth));
        }
    }
    const std::size_t slash = pattern.rfind('/');
    // The last slash after the conversion means that the number is in a folder name, as in
    // "shot%02d/a.png".
    if (slash != std::string::npos && slash > conversion) {
        fail(kExitUsage, refused + "the frame number must be in the file name, not in a folder");
    }
    const std::string before = pattern.substr(0, conversion);
    // "in/a_%04d.png" becomes "in/", "a_" and ".png". The "%%" pairs are reduced only after the
    // split, because the positions found above refer to the pattern as written.
    folder_ = undoubled(slash == std::string::npos ? std::string() : before.substr(0, slash + 1));
    namePrefix_ = undoubled(slash == std::string::npos ? before : before.substr(slash + 1));
    suffix_ = undoubled(pattern.substr(conversion + length));
}

std::string FrameNumberPattern::pathOf(long long number) const {
    std::string digits = std::to_string(number);
    // Pads but never cuts: with width 4, 7 becomes "0007" and 12345 stays as it is.
    if (static_cast<int>(digits.size()) < width_) digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), '0');
    return folder_ + namePrefix_ + digits + suffix_;
}

long long FrameNumberPattern::numberOf(const std::string& name) const {
    // Leaves at least one character for the number and keeps prefix and suffix from overlapping in
    // the comparisons below.
    if (name.size() <= namePrefix_.size() + suffix_.size()) return -1;
    if (name.compare(0, namePrefix_.size(), namePrefix_) != 0) return -1;
    if (name.compare(name.size() - suffix_.size(), suffix_.size(), suffix_) != 0) return -1;
    const std::string digits = name.substr(namePrefix_.size(), name.size() - namePrefix_.size() - suffix_.size());
    // Eighteen digits always fit a long long, nineteen may not.
    if (digits.size() > 18) return -1;
    long long number = 0;
    for (char c : digits) {
        if (!isDigit(c)) return -1;
        number = number * 10 + (c - '0');
    }
    // Accepts only the spelling that pathOf() would produce: for "a_%04d.png" the name "a_7.png"
    // yields 7, but its path would be "a_0007.png", so the result is -1.
    return pathOf(number) == folder_ + name ? number : -1;
}

// An empty folder part means the current directory, which opendir() needs by name.
std::string FrameNumberPattern::folder() const { return folder_.empty() ? "." : folder_; }

ImageSequence findImageSequence(const FrameNumberPattern& pattern) {
    ImageSequence sequence;
    if (!fileExists(pattern.pathOf(0))) {
        sequence.first = 1;
        if (!fileExists(pattern.pathOf(1))) {
            fail(kExitInput, "no file matches '" + pattern.text() + "': neither '" + pattern.pathOf(0) + "' nor '" +
                                 pattern.pathOf(1) + "' exists");
        }
    }
    while (fileExists(pattern.pathOf(sequence.first + sequence.count))) ++sequence.count;

    // The first number without a file. With files 1, 2, 3, 5 and 9 this is 4, and the search below
    // finds 5, so the series is refused and not quietly cut to three frames.
    const long long missing = sequence.first + sequence.count;
    DIR* folder = ::opendir(pattern.folder().c_str());
    if (folder == nullptr) {
        fail(kExitInput, "cannot read the folder of '" + pattern.text() + "': " + std::strerror(errno));
    }
    long long beyond = -1;
    while (const dirent* entry = ::readdir(folder)) {
        const long long number = pattern.numberOf(entry->d_name);
        // Entries come in no fixed order, so the smallest number past the gap is kept for the
        // message. Names that do not fit the pattern give -1 and drop out here.
        if (number > missing && (beyond < 0 || number < beyond)) beyond = number;
    }
    ::closedir(folder);
    if (beyond >= 0) {
        fail(kExitInput, "'" + pattern.pathOf(missing) + "' is missing from the series '" + pattern.text() + "', but '" +
                             pattern.pathOf(beyond) + "' exists: the frame numbers must follow one another");
    }
    return sequence;
}

}  // namespace ovhost
