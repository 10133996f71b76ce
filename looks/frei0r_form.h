// A look as the effect's frei0r filter takes it (build/native/ovfx_three_way.so): every value
// on frei0r's 0..1 scale, for ffmpeg by position, for melt by name, and for GStreamer's frei0r
// element by its property names.
//
// The parameters are the module's own, as its records define them: every control but the
// groups and the buttons, in parameter order, a name that several groups share prefixed by
// its group's name. The scale is the filter's (frei0r/unit_mapping.h): an angle's 0..1 is one
// turn, rounded to the module's 1/65536 degree; a slider's 0..1 spans its valid range
// linearly; a colour channel is c x 255 rounded; a check box is on from 0.5. ovhost links
// nothing of frei0r/, so each value is chosen by working the filter's arithmetic forwards
// until it gives the module's value exactly, and the ffmpeg tests hold the two sides together.
//
// The filter takes a value only when it differs from the last one given, so values at their
// defaults are never a change: after a colour pick they leave the pick's angle and magnitude.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "looks/balance_controls.h"
#include "looks/look_file.h"
#include "looks/param_catalogue.h"

namespace looks {

// A colour whose pick gives the balance angle `angle` (if given) and magnitude `magnitude` (if
// given), with the angle and magnitude that its pick gives; nothing if no colour does.
struct PickedColour {
    std::array<int, 3> rgb{};
    std::int32_t angle = 0;
    double magnitude = 0.0;
};
// `tryFirst` is the range's balance colour in force: the user's own pick, when it still holds.
using PickFinder = std::function<std::optional<PickedColour>(const BalanceControls& range, const std::array<int, 3>& tryFirst,
                                                             std::optional<std::int32_t> angle,
                                                             std::optional<double> magnitude)>;

struct Frei0rParameter {
    std::string name;
    std::string text;  // as ffmpeg and melt take it: "y", "0.7", "#cc804d"
    bool isDefault = true;
    std::int32_t type = 0;     // the module's parameter type
    std::array<int, 3> rgb{};  // a colour's 8-bit channels
};

struct Frei0rForm {
    std::vector<Frei0rParameter> parameters;
    // The controls that the filter cannot reach exactly, each with the reason; their values
    // are the nearest the filter takes.
    std::vector<std::string> inexact;
};

// Angles outside 0..360 degrees and balance magnitudes above the slider's range are reached
// through a colour pick from `findPick`, the way the module itself reaches them.
Frei0rForm frei0rFormOf(const ParamCatalogue& catalogue, const RecordOf& recordOf, const PickFinder& findPick);

// "frei0r=ovfx_three_way:n|n|#808080|0.125|...", up to the last value that is not a default.
std::string ffmpegFilterText(const Frei0rForm& form);
// The Y'CbCr of a clip as ffmpeg's scale filter names it: its matrix ("bt709") and range ("tv").
struct FfmpegYuvForm {
    std::string matrix;
    std::string range;
};

// The whole -vf chain for frames of width x height: into "bgra" from `yuv`, the filter, and
// around it a pad to a multiple of 16 pixels and the crop back, where the width needs them,
// then out of "bgra" into `yuv` again, so that ffmpeg's default matrix (BT.601) does not
// decide either conversion; the scaler rounds accurately and takes every chroma sample. An
// RGB input or output is not converted by them. ffmpeg's frei0r bridge (5.1) hands the filter
// rows padded to 64 bytes, which the filter cannot see; a frame whose rows are already whole
// 64-byte multiples passes packed.
std::string ffmpegChainText(const Frei0rForm& form, int width, int height, const FfmpegYuvForm& yuv);
// "frei0r.ovfx_three_way \"Midtones Saturation=0.7\" ...": the values that are not defaults.
std::string meltFilterText(const Frei0rForm& form);
// "frei0r-filter-three-way-color-corrector midtones-saturation=0.7 ...": the element as
// gst-launch-1.0 takes it, with the values that are not defaults; a colour is three properties,
// NAME-r, NAME-g and NAME-b, each on 0..1.
std::string gstElementText(const Frei0rForm& form);

}  // namespace looks
