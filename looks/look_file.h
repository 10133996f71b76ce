// A look as a file (.look): UTF-8 text, one "Name = value" per line (each line ending in LF,
// CR LF or CR, as editors on any system write them), with the names that
// `ovhost params` shows and the values in their units ("60 deg", "140 %"); "#" starts a
// comment, except the "#" of a colour value ("#cc804d") right after the "=".
//
// A look holds the controls that shape the grade: the angles and the sliders. A colour line
// is a pick, taken as the module takes it; the check boxes are previews and the buttons are
// actions, so neither belongs in a look. Written, a look lists only the values that differ
// from the defaults, in parameter order, each spelled so that it reads back to the same bits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "looks/param_catalogue.h"
#include "protocol/host_records.h"

namespace looks {

// One line of a look file, checked against the parameter it names.
struct LookValue {
    int index = 0;
    int line = 0;
    std::int32_t type = 0;        // ovfx::Angle, ovfx::FloatSlider or ovfx::Color
    std::int32_t angle = 0;       // degrees x 65536
    double percent = 0.0;         // a slider's value as the host keeps it
    std::array<int, 3> colour{};  // R, G, B of a pick
    std::string warning;          // "FILE:LINE: NAME: 1.5 is 1.5 %; did you mean 150 %?", or empty
};

// The host's record of parameter `index`, for its type, range and default.
using RecordOf = std::function<const ovfx::ParamRecord&(int index)>;

// A balance magnitude may stand above its slider's range as a colour pick leaves it, up to
// the distance of the farthest 8-bit chroma from neutral, 128 x sqrt(2).
double pickedMagnitudeLimit();

// The whole text of a look file; throws an input error when it cannot be read or is larger
// than any look (kMaxLookFileBytes).
inline constexpr std::size_t kMaxLookFileBytes = 1 << 20;
std::string readLookFile(const std::string& path);

// Every line of `text` checked before any is used: throws an input error
// "FILE:LINE: ..." for the first bad one (an unknown name with the closest one, a value that
// is not a number or a colour, a wrong unit, a value outside its range, a name given twice,
// a preview or a button), or for text that is not UTF-8. An angle is taken when its stored
// value lies in the range of looks/angle_range.h. The input that a message quotes is escaped
// and cut as looks/quoted_text.h says.
std::vector<LookValue> parseLook(const std::string& text, const std::string& fileName, const ParamCatalogue& catalogue,
                                 const RecordOf& recordOf);

// True for the parameters that a look holds and that return to their defaults when a look
// is loaded: the angles and the sliders.
bool isLookControl(const ovfx::ParamRecord& record);

// The values in force that differ from the defaults, one "Name = value" line each.
std::vector<std::string> lookLines(const ParamCatalogue& catalogue, const RecordOf& recordOf);
// lookLines() as a whole .look file, with a heading comment.
std::string lookFileText(const ParamCatalogue& catalogue, const RecordOf& recordOf);

// The shortest spellings that read back to the same value: "425.5 deg" (degrees x 65536 as
// the module keeps angles), "56.603886413574219 %".
std::string angleText(std::int32_t degreesTimes65536);
std::string percentText(double percent);

}  // namespace looks
