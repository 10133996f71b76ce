/*
 * Turns the effect's control records into values on the filter's 0 to 1 scale and writes them out
 * for ffmpeg, melt and GStreamer. For each value it estimates the unit number by inverting the
 * scale, then tries neighbouring doubles through the forward arithmetic until one gives the value
 * back. Balance values that cannot be reached so are sought through a colour pick, and what
 * remains out of reach is replaced by the nearest value and reported. The resulting form lists its
 * parameters in catalogue order, which the ffmpeg text depends on because it passes values by
 * position.
 */
#include "looks/frei0r_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "protocol/angle_format.h"

namespace looks {

namespace {

constexpr const char* kFilterName = "ovfx_three_way";
// GStreamer names a frei0r filter's element and properties by its own rule (gstPropertyName)
// from the filter's name, "Three-Way Color Corrector", and its parameters' names.
constexpr const char* kGstElementName = "frei0r-filter-three-way-color-corrector";
constexpr double kDegreesPerTurn = 360.0;

// The shortest text that reads back to exactly `value`.
std::string exactText(double value) {
    char text[64];
    // Tries ever more digits and stops at the first text that parses back to the same double:
    // 0.125 fails as "0.1" and "0.12" and stops at three digits. Seventeen significant digits are
    // enough for any finite double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) return text;
    }
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The filter's arithmetic, forwards: what it makes of a unit value.
std::int32_t filterAngle(double unit) {
    // A unit value of 0.25 is 90 degrees, stored as 90 x 65536 = 5898240 steps.
    return static_cast<std::int32_t>(ovfx::roundedAngleSteps(unit * kDegreesPerTurn));
}
// On a slider valid from 0 to 200, a unit value of 0.75 gives 0 + 0.75 x 200 = 150.
double filterPercent(double unit, const ovfx::FloatSliderValue& slider) {
    const double low = slider.validMin;
    const double high = slider.validMax;
    return low + unit * (high - low);
}

// The unit value next to `estimate`, within a few steps of a double, for which `reaches`
// holds; nothing if none does.
template <typename Reaches>
std::optional<double> unitNear(double estimate, Reaches reaches) {
    // Written as a negated range test so that a NaN estimate is turned away too. A value outside
    // the slider or beyond one turn also ends here, which is how callers learn that it cannot be
    // passed directly.
    if (!(estimate >= 0.0 && estimate <= 1.0)) return std::nullopt;
    double below = estimate, above = estimate;
    for (int step = 0; step < 16; ++step) {
        // The first round tests the estimate itself; each later one tests the next double on
        // either side, so the closest match wins and the lower one wins a tie.
        if (below >= 0.0 && reaches(below)) return below;
        if (above <= 1.0 && reaches(above)) return above;
        // The targets -1 and 2 lie beyond the range, so a search that starts at 0 or 1 steps
        // outside it and that side is then skipped by the tests above.
        below = std::nextafter(below, -1.0);
        above = std::nextafter(above, 2.0);
    }
    return std::nullopt;
}

// Several unit values round to the same angle step, so one close to the estimate is enough. A
// negative angle, or one above 360 degrees, gives an estimate outside 0 to 1 and thus no result.
std::optional<double> unitOfAngle(std::int32_t angle) {
    return unitNear(ovfx::degreesOfAngle(angle) / kDegreesPerTurn, [&](double u) { return filterAngle(u) == angle; });
}

// Exactly the module's value if the filter can give it, else one that the render takes alike:
// the render reads a slider's value in single precision.
std::optional<double> unitOfPercent(double percent, const ovfx::FloatSliderValue& slider) {
    // The division may round, so the estimate can miss the exact unit value by a few steps; the
    // two searches below make up for that.
    const double estimate = (percent - slider.validMin) / (static_cast<double>(slider.validMax) - slider.validMin);
    if (auto exact = unitNear(estimate, [&](double u) { return filterPercent(u, slider) == percent; })) return exact;
    return unitNear(estimate, [&](double u) {
        return static_cast<float>(filterPercent(u, slider)) == static_cast<float>(percent);
    });
}

std::string colourText(int r, int g, int b) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

// A '/' in the unique name marks a name that several groups share. Such a control gets its range
// group in front, as in "Midtones Saturation"; the others keep their plain name.
std::string frei0rName(const ParamCatalogue& catalogue, const ParamEntry& entry) {
    const std::string unique = catalogue.uniqueName(entry.index);
    if (unique.find('/') == std::string::npos) return entry.name;
    return entry.rangeGroup + " " + entry.name;
}

// The nearest that the filter takes: an angle folded into one turn, a slider at its nearer end.
double nearestUnit(const ovfx::ParamRecord& record) {
    if (record.type == ovfx::Angle) {
        const double turns = ovfx::degreesOfAngle(record.u.angle.value) / kDegreesPerTurn;
        // Subtracting the floor folds negative angles upwards: 405 degrees is 1.125 turns and
        // gives 0.125, while -90 degrees is -0.25 turns and gives -0.25 + 1 = 0.75.
        return turns - std::floor(turns);
    }
    const double estimate = (record.u.slider.value - record.u.slider.validMin) /
                            (static_cast<double>(record.u.slider.validMax) - record.u.slider.validMin);
    return estimate < 0.0 ? 0.0 : estimate > 1.0 ? 1.0 : estimate;
}

std::optional<double> unitOf(const ovfx::ParamRecord& record) {
    return record.type == ovfx::Angle ? unitOfAngle(record.u.angle.value)
                                      : unitOfPercent(record.u.slider.value, record.u.slider);
}

// The slider's default is widened to double, the type of its value, and compared exactly; a value
// that differs in the last bit counts as changed.
bool atDefault(const ovfx::ParamRecord& record) {
    return record.type == ovfx::Angle ? record.u.angle.value == record.u.angle.defaultValue
                                      : record.u.slider.value == static_cast<double>(record.u.slider.defaultValue);
}

// How one range's balance angle and magnitude reach the filter: directly, or through a pick
// and then whatever of the two the pick does not give.
struct BalanceRoute {
    int colourIndex = 0;
    int angleIndex = 0;
    int magnitudeIndex = 0;
    std::optional<PickedColour> pick;
    bool attempted = false;  // a pick was looked for
};

}  // namespace

// Works in two passes. The first decides for each balance range whether a colour pick is needed,
// and the second writes every parameter. They are separate because a range's colour, angle and
// magnitude are distinct catalogue entries, and each has to know the decision made for all three.
Frei0rForm frei0rFormOf(const ParamCatalogue& catalogue, const RecordOf& recordOf, const PickFinder& findPick) {
    Frei0rForm form;
    std::vector<BalanceRoute> routes;
    for (const BalanceControls& controls : kBalanceControls) {
        BalanceRoute route;
        route.colourIndex = catalogue.resolve(controls.colour);
        route.angleIndex = catalogue.resolve(controls.angle);
        route.magnitudeIndex = catalogue.resolve(controls.magnitude);
        const ovfx::ParamRecord& angle = recordOf(route.angleIndex);
        const ovfx::ParamRecord& magnitude = recordOf(route.magnitudeIndex);
        const bool angleDirect = unitOf(angle).has_value();
        const bool magnitudeDirect = unitOf(magnitude).has_value();
        // A pick is sought only when at least one of the two values has no unit value; otherwise
        // both are passed as they are and the colour stays out of it.
        if (!angleDirect || !magnitudeDirect) {
            const ovfx::ColorValue& colour = recordOf(route.colourIndex).u.color.value;
            const std::array<int, 3> inForce{colour.red, colour.green, colour.blue};
            // A colour whose pick gives both leaves the fewest values to pass.
            route.pick = findPick(controls, inForce, angle.u.angle.value, magnitude.u.slider.value);
            // The second attempt asks only for what the filter cannot take directly. With an angle
            // of 400 degrees and a magnitude within the slider, the pick must match the angle
            // alone, and the magnitude follows as a parameter of its own.
            if (!route.pick) {
                route.pick = findPick(controls, inForce,
                                      angleDirect ? std::nullopt : std::optional<std::int32_t>(angle.u.angle.value),
                                      magnitudeDirect ? std::nullopt : std::optional<double>(magnitude.u.slider.value));
            }
        }
        // Stays true when both searches fail, so that the report below can say that no pick gives
        // the value.
        route.attempted = !angleDirect || !magnitudeDirect;
        routes.push_back(route);
    }
    // Returns a route only if it has a pick, so a non-null result means that `pick` may be
    // dereferenced. The pointer stays valid because `routes` no longer grows.
    auto routeOf = [&](int index) -> const BalanceRoute* {
        for (const BalanceRoute& route : routes) {
            if (route.pick && (index == route.colourIndex || index == route.angleIndex || index == route.magnitudeIndex)) {
                return &route;
            }
        }
        return nullptr;
    };

    for (const ParamEntry& entry : catalogue.entries()) {
        const ovfx::ParamRecord& record = recordOf(entry.index);
        Frei0rParameter parameter;
        parameter.name = frei0rName(catalogue, entry);
        parameter.type = record.type;
        const BalanceRoute* route = routeOf(entry.index);
        switch (record.type) {
            case ovfx::CheckBox:
                parameter.text = record.u.checkBox.value ? "y" : "n";
                // Both sides are reduced to on or off first, so two different nonzero values count
                // as equal.
                parameter.isDefault = (record.u.checkBox.value != 0) == (record.u.checkBox.defaultValue != 0);
                break;
            case ovfx::Color: {
                const ovfx::ColorValue& fallback = record.u.color.defaultValue;
                if (route) {
                    const std::array<int, 3>& rgb = route->pick->rgb;
                    parameter.rgb = rgb;
                    // Marked as changed whatever its channels are, because the writers leave out
                    // defaults and the pick has to reach the filter.
                    parameter.isDefault = false;
                } else {
                    // Without a pick the default colour is written, even if another is in force:
                    // the angle and magnitude already carry the balance. `isDefault` keeps its
                    // initial true.
                    parameter.rgb = {fallback.red, fallback.green, fallback.blue};
                }
                parameter.text = colourText(parameter.rgb[0], parameter.rgb[1], parameter.rgb[2]);
                break;
            }
            case ovfx::Angle:
            case ovfx::FloatSlider: {
                const std::optional<double> unit = unitOf(record);
                // Compared with the value the pick really gives, not with what was asked of it. A
                // pick sought for the angle alone may give another magnitude, which must then be
                // passed explicitly.
                const bool picked = route && (record.type == ovfx::Angle ? route->pick->angle == record.u.angle.value
                                                                         : route->pick->magnitude == record.u.slider.value);
                if (picked) {
                    // Left at its default, the value does not undo what the pick set.
                    const double low = record.type == ovfx::Angle ? 0.0 : record.u.slider.validMin;
                    // The default on the unit scale: a slider from 0 to 200 with a default of 100
                    // gives (100 - 0) / (200 - 0) = 0.5.
                    const double def =
                        record.type == ovfx::Angle
                            ? ovfx::degreesOfAngle(record.u.angle.defaultValue) / kDegreesPerTurn
                            : (record.u.slider.defaultValue - low) / (static_cast<double>(record.u.slider.validMax) - low);
                    parameter.text = exactText(def);
                    parameter.isDefault = true;
                    break;
                }
                parameter.text = exactText(unit ? *unit : nearestUnit(record));
                parameter.isDefault = atDefault(record);
                // No unit value gives this control exactly, so the text above holds the nearest
                // one and the reason is recorded for the caller.
                if (!unit) {
                    const bool balance = std::any_of(routes.begin(), routes.end(), [&](const BalanceRoute& r) {
                        return r.attempted && (entry.index == r.angleIndex || entry.index == r.magnitudeIndex);
                    });
                    form.inexact.push_back(
                        parameter.name + ": " +
                        (record.type == ovfx::Angle
                             ? angleText(record.u.angle.value) + " lies outside 0 to 360 deg; the filter takes it folded into one turn, which may round differently"
                             : percentText(record.u.slider.value) + " lies outside the slider; the filter takes its nearer end") +
                        (balance ? ", and no colour pick gives it" : ""));
                } else if (route && parameter.isDefault) {
                    // At its default the filter would keep the pick's value instead.
                    form.inexact.push_back(parameter.name + ": its default after a colour pick keeps the pick's value");
                }
                break;
            }
            // Types without a value to pass skip the push_back below, so they take up no position
            // in the list.
            default: continue;
        }
        form.parameters.push_back(parameter);
    }
    return form;
}

std::string ffmpegFilterText(const Frei0rForm& form) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < form.parameters.size(); ++i) {
        // Ends as one past the last changed parameter, or 0 if none changed.
        if (!form.parameters[i].isDefault) count = i + 1;
    }
    std::string text = std::string("frei0r=") + kFilterName;
    // Defaults before the last change are written too, since ffmpeg tells values apart by
    // position: if only the third parameter changed, the text is ":n|n|#cc804d". With no change
    // the filter's name stands alone.
    for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? ":" : "|") + form.parameters[i].text;
    return text;
}

std::string ffmpegChainText(const Frei0rForm& form, int width, int height, const FfmpegYuvForm& yuv) {
    constexpr int kRowPixels = 16;  // 64 bytes of "bgra"
    const std::string flags = ":flags=accurate_rnd+full_chroma_int+full_chroma_inp";
    const std::string into = "scale=in_color_matrix=" + yuv.matrix + ":in_range=" + yuv.range + flags + ",format=bgra,";
    const std::string outOf = ",scale=out_color_matrix=" + yuv.matrix + ":out_range=" + yuv.range + flags;
    // Rounds up to a multiple of 16: 1910 becomes 1925 / 16 = 120 rows of 16, or 1920, while 1920
    // gives 1935 / 16 = 120 and stays as it is.
    const int paddedWidth = (width + kRowPixels - 1) / kRowPixels * kRowPixels;
    const std::string size = std::to_string(width) + ":" + std::to_string(height);
    if (paddedWidth == width) return into + ffmpegFilterText(form) + outOf;
    // Padding and crop share the corner 0:0, so the picture does not shift. The crop comes before
    // the last scale, which keeps the added columns out of the conversion back.
    return into + "pad=" + std::to_string(paddedWidth) + ":" + std::to_string(height) + ":0:0," +
           ffmpegFilterText(form) + ",crop=" + size + ":0:0" + outOf;
}

std::string meltFilterText(const Frei0rForm& form) {
    std::string text = std::string("frei0r.") + kFilterName;
    for (const Frei0rParameter& parameter : form.parameters) {
        // Parameters go by name here, so defaults can be left out anywhere. The quotes keep a name
        // with spaces together as one argument.
        if (!parameter.isDefault) text += " \"" + parameter.name + "=" + parameter.text + "\"";
    }
    return text;
}

namespace {

// GStreamer's name for a frei0r parameter: every character but a letter or a digit becomes
// '-', letters lower case ("Highlights (Whites) Preview" is "highlights--whites--preview").
std::string gstPropertyName(const std::string& name) {
    std::string text;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // In ASCII, setting bit 0x20 lowers a letter: 'M' (0x4D) becomes 'm' (0x6D). It is applied
        // to letters only, since it would alter other characters.
        text += letter ? static_cast<char>(c | 0x20) : digit ? c : '-';
    }
    return text;
}

}  // namespace

std::string gstElementText(const Frei0rForm& form) {
    constexpr const char* kChannels[] = {"r", "g", "b"};
    std::string text = kGstElementName;
    for (const Frei0rParameter& parameter : form.parameters) {
        if (parameter.isDefault) continue;
        const std::string name = gstPropertyName(parameter.name);
        if (parameter.type == ovfx::Color) {
            for (int channel = 0; channel < 3; ++channel) {
                // The channel goes from 0..255 to 0..1: the red of "#cc804d" is 204 / 255, written
                // as 0.8.
                text += " " + name + "-" + kChannels[channel] + "=" + exactText(parameter.rgb[channel] / 255.0);
            }
        } else if (parameter.type == ovfx::CheckBox) {
            // Turns the "y" or "n" that frei0rFormOf wrote into GStreamer's boolean words.
            text += " " + name + "=" + (parameter.text == "y" ? "true" : "false");
        } else {
            text += " " + name + "=" + parameter.text;
        }
    }
    return text;
}

}  // namespace looks
