/*
 * Reads, checks and writes look files, which hold one "Name = value" per line with '#' comments.
 * Parsing splits the text into lines and each line into name and value, resolves the name in the
 * catalogue and checks the value against the control's type and range. It returns values without
 * changing a control, and the first bad line ends it with an error that gives file and line.
 * Writing lists the angles and sliders that differ from their defaults, with just enough decimals
 * to read back as the same stored value.
 */
#include "looks/look_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>

#include "looks/angle_range.h"
#include "looks/balance_controls.h"
#include "looks/fraction_warning.h"
#include "looks/looks_error.h"
#include "looks/number_text.h"
#include "looks/quoted_text.h"
#include "looks/text_matching.h"
#include "looks/utf8_text.h"
#include "protocol/angle_format.h"

namespace looks {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool startsWithColour(const std::string& text) {
    if (text.size() < 7 || text[0] != '#') return false;
    for (std::size_t i = 1; i < 7; ++i) {
        if (!isHexDigit(text[i])) return false;
    }
    // The six digits must be followed by the end, a blank or a comment, so "#cc804d0" does not
    // pass as a colour with a digit left over.
    return text.size() == 7 || text[7] == ' ' || text[7] == '\t' || text[7] == '#';
}

// A line without its comment, split at its "=": false for a line with nothing but a comment.
struct LineParts {
    std::string name;
    std::string value;
    std::string uncommented;  // all that follows the "=", a "#" included
    bool hasEquals = false;
};

bool splitLine(const std::string& line, LineParts& parts) {
    const std::size_t equals = line.find('=');
    const std::size_t hash = line.find('#');
    // An '=' behind a '#' belongs to the comment, so "# a = b" is a comment line and not a
    // setting.
    if (equals == std::string::npos || (hash != std::string::npos && hash < equals)) {
        parts.name = trimmed(line.substr(0, hash));
        parts.hasEquals = false;
        return !parts.name.empty();
    }
    parts.hasEquals = true;
    parts.name = trimmed(line.substr(0, equals));
    std::string value = trimmed(line.substr(equals + 1));
    parts.uncommented = value;
    // Skips the colour's own '#' in the search for a comment: "#cc804d # warm" keeps "#cc804d",
    // whereas "60 # warm" is cut at its first '#'.
    const std::size_t from = startsWithColour(value) ? 7 : 0;
    const std::size_t comment = value.find('#', from);
    if (comment != std::string::npos) value = value.substr(0, comment);
    parts.value = trimmed(value);
    return true;
}

// "60 deg" as 60 and "deg"; "60" as 60 and "".
void splitUnit(const std::string& value, std::string& number, std::string& unit) {
    // Stops at the first character that cannot belong to a number, so "60deg" and "60 deg" split
    // alike. Whether the characters form a number is left to parseNumber.
    std::size_t end = 0;
    while (end < value.size() && std::string("0123456789.+-eE").find(value[end]) != std::string::npos) ++end;
    number = trimmed(value.substr(0, end));
    unit = trimmed(value.substr(end));
}

std::string numberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Checks one line's name and value and puts the file name and line number in front of every
// refusal. It keeps a reference to the catalogue and must not outlive it.
class LineChecker {
public:
    LineChecker(const std::string& fileName, int line, const ParamCatalogue& catalogue)
        : where_(fileName + ":" + std::to_string(line) + ": "), catalogue_(catalogue) {}

    [[noreturn]] void refuse(const std::string& message) const { fail(ErrorKind::BadLook, where_ + message); }

    int resolve(const std::string& name) const {
        try {
            return catalogue_.resolve(name);
        } catch (const LooksError& error) {
            // The catalogue's error knows nothing of the file, so its message is raised again with
            // the line's place in front.
            refuse(error.what());
        }
    }

    // Turns the text into the form the record stores, by the control's type. Every path either
    // returns a filled LookValue or ends in refuse, which does not return, so no case runs into
    // the next.
    LookValue value(int index, const std::string& text, const ovfx::ParamRecord& record) const {
        const std::string name = catalogue_.uniqueName(index);
        LookValue look;
        look.index = index;
        look.type = record.type;
        std::string number, unit;
        splitUnit(text, number, unit);
        double parsed = 0.0;
        const std::string shown = quotedText(text);
        switch (record.type) {
            case ovfx::Angle: {
                if (!parseNumber(number, parsed)) refuse(name + ": '" + shown + "' is not a number of degrees");
                if (!unit.empty() && unit != "deg") {
                    refuse(name + ": '" + shown + "' has the unit '" + quotedText(unit) + "'; angles are in degrees (deg)");
                }
                // Empty when the angle is beyond the limit that the message names.
                const std::optional<std::int32_t> stored = storedAngle(parsed);
                if (!stored) {
                    const std::string limit = std::to_string(kAngleLimitDegrees);
                    refuse(name + " takes angles from -" + limit + " to " + limit + " degrees, not " + shown);
                }
                look.angle = *stored;
                return look;
            }
            case ovfx::FloatSlider: {
                if (!parseNumber(number, parsed)) refuse(name + ": '" + shown + "' is not a number");
                if (!unit.empty() && unit != "%") {
                    refuse(name + ": '" + shown + "' has the unit '" + quotedText(unit) + "'; sliders are in percent (%)");
                }
                // A slider stores the double itself, so the parsed value is the stored one.
                const double low = record.u.slider.validMin;
                // A balance magnitude may exceed its slider, because a colour pick can set it
                // higher; other sliders end at their valid maximum.
                const double high = isPickedMagnitude(index) ? pickedMagnitudeLimit() : record.u.slider.validMax;
                // The negated test also refuses a NaN, for which both comparisons are false.
                if (!(parsed >= low && parsed <= high)) {
                    refuse(name + " must lie in " + numberText(low) + " to " + numberText(high) + " %, not " + shown);
                }
                look.percent = parsed;
                look.warning = fractionWarning(where_ + name, parsed, unit == "%").value_or("");
                return look;
            }
            case ovfx::Color: {
                std::vector<long long> rgb;
                if (startsWithColour(text) && text.size() == 7) {
                    // Parsing starts after the '#', and the shifts take out one byte each:
                    // "#cc804d" gives 204, 128 and 77.
                    const long code = std::strtol(text.c_str() + 1, nullptr, 16);
                    look.colour = {static_cast<int>((code >> 16) & 0xFF), static_cast<int>((code >> 8) & 0xFF),
                                   static_cast<int>(code & 0xFF)};
                } else if (parseIntegerList(text, 3, 0, 255, rgb)) {
                    look.colour = {static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])};
                } else {
                    refuse(name + " takes a colour #rrggbb (or R,G,B from 0 to 255), not '" + shown + "'");
                }
                return look;
            }
            case ovfx::CheckBox:
                refuse("'" + name + "' is a preview, not part of a look: switch it on with --preview");
            case ovfx::Button:
                refuse("'" + name + "' is a button, not a value: press it with --reset");
            default: refuse("'" + name + "' has no value");
        }
    }

private:
    bool isPickedMagnitude(int index) const {
        for (const BalanceControls& controls : kBalanceControls) {
            // Names are resolved to indexes before comparing, so the spelling used in the file
            // does not matter.
            if (catalogue_.resolve(controls.magnitude) == index) return true;
        }
        return false;
    }

    std::string where_;
    const ParamCatalogue& catalogue_;
};

}  // namespace

std::string readLookFile(const std::string& path) {
    // Opened in binary mode so that the line ends reach parseLook unchanged.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) fail(ErrorKind::BadLook, "cannot read the look file '" + path + "': " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    // Reading stops soon after the limit is passed, so a huge file costs at most about one buffer
    // more than the limit.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxLookFileBytes) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int error = errno;
    std::fclose(file);
    if (failed) fail(ErrorKind::BadLook, "cannot read the look file '" + path + "': " + std::strerror(error));
    if (text.size() > kMaxLookFileBytes) {
        fail(ErrorKind::BadLook, path + ": not a look file: larger than " + std::to_string(kMaxLookFileBytes) + " bytes");
    }
    return text;
}

// About 181.02, the length of a vector whose two components are both 128.
double pickedMagnitudeLimit() { return 128.0 * std::sqrt(2.0); }

bool isLookControl(const ovfx::ParamRecord& record) {
    return record.type == ovfx::Angle || record.type == ovfx::FloatSlider;
}

std::vector<LookValue> parseLook(const std::string& text, const std::string& fileName, const ParamCatalogue& catalogue,
                                 const RecordOf& recordOf) {
    if (text.find('\0') != std::string::npos || !isUtf8(text)) fail(ErrorKind::BadLook, fileName + ": not a look file: not UTF-8 text");
    std::vector<LookValue> values;
    std::map<int, int> lineOfIndex;
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first name.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int lineNumber = 0;
    while (start < text.size()) {
        // A line ends at LF, CR LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // At the end of the text `end` equals its size; compare accepts that position and finds no
        // match, and `start` moves past the end and stops the loop.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++lineNumber;
        LineParts parts;
        // Blank and comment lines are passed over only after they were counted, so line numbers in
        // errors match the file.
        if (!splitLine(line, parts)) continue;
        const LineChecker checker(fileName, lineNumber, catalogue);
        if (!parts.hasEquals) checker.refuse("expected \"Name = value\", not '" + quotedText(trimmed(line)) + "'");
        if (parts.name.empty()) checker.refuse("no parameter name before the '='");
        const int index = checker.resolve(parts.name);
        if (parts.value.empty() && recordOf(index).type == ovfx::Color && !parts.uncommented.empty()) {
            // "#12345" is no colour, so its "#" began a comment.
            checker.refuse(catalogue.uniqueName(index) + " takes a colour #rrggbb (or R,G,B from 0 to 255), not '" +
                           quotedText(parts.uncommented) + "'");
        }
        if (parts.value.empty()) checker.refuse(catalogue.uniqueName(index) + " has no value after the '='");
        // Keyed by the resolved index, so one control written under two accepted spellings is
        // still caught as a duplicate.
        const auto earlier = lineOfIndex.find(index);
        if (earlier != lineOfIndex.end()) {
            checker.refuse("'" + catalogue.uniqueName(index) + "' is already set on line " +
                           std::to_string(earlier->second));
        }
        LookValue value = checker.value(index, parts.value, recordOf(index));
        value.line = lineNumber;
        lineOfIndex[index] = lineNumber;
        values.push_back(value);
    }
    return values;
}

// Colours are not listed: the angle and magnitude that a pick set are written instead. A control
// at its default leaves `value` empty and gets no line.
std::vector<std::string> lookLines(const ParamCatalogue& catalogue, const RecordOf& recordOf) {
    std::vector<std::string> lines;
    for (const ParamEntry& entry : catalogue.entries()) {
        const ovfx::ParamRecord& record = recordOf(entry.index);
        if (!isLookControl(record)) continue;
        std::string value;
        if (record.type == ovfx::Angle && record.u.angle.value != record.u.angle.defaultValue) {
            value = angleText(record.u.angle.value);
        } else if (record.type == ovfx::FloatSlider &&
                   record.u.slider.value != static_cast<double>(record.u.slider.defaultValue)) {
            value = percentText(record.u.slider.value);
        }
        if (!value.empty()) lines.push_back(catalogue.uniqueName(entry.index) + " = " + value);
    }
    return lines;
}

std::string lookFileText(const ParamCatalogue& catalogue, const RecordOf& recordOf) {
    // The heading starts with '#', so parseLook skips it when the file is read back.
    std::string text = "# Three-Way Color Corrector look, written by ovhost: the values that differ from the defaults\n";
    for (const std::string& line : lookLines(catalogue, recordOf)) text += line + "\n";
    return text;
}

// Adds decimals until the text rounds back to the same stored step: 12.5 degrees fails as "12" and
// stops at "12.5 deg". A single step, about 0.0000153 degrees, needs only "0.00002 deg", since
// that rounds to step 1 again.
std::string angleText(std::int32_t degreesTimes65536) {
    const double degrees = ovfx::degreesOfAngle(degreesTimes65536);
    char text[64] = "";
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*f", precision, degrees);
        if (ovfx::roundedAngleSteps(std::strtod(text, nullptr)) == degreesTimes65536) break;
    }
    return std::string(text) + " deg";
}

// Here the text must give back the very same double, as sliders store one: 150 becomes "150 %".
std::string percentText(double percent) {
    char text[64] = "";
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*f", precision, percent);
        if (std::strtod(text, nullptr) == percent) return std::string(text) + " %";
    }
    // Reached by values too small for 17 decimals; they may come out with an exponent, which
    // splitUnit accepts as part of a number.
    std::snprintf(text, sizeof text, "%.17g", percent);
    return std::string(text) + " %";
}

}  // namespace looks
