/*
 * Prints a module's parameters as a table: a heading, one line per catalogue entry in the
 * catalogue's order, then a note on how to name them. The catalogue supplies the names and the
 * nesting, and the session's record of the same index supplies the value and the limits.
 */
#include "ovhost/params_command.h"

#include <string>

#include "looks/text_matching.h"
#include "ovhost/shared_names.h"
#include "ovhost/param_actions.h"

namespace ovhost {

namespace {

// An unlisted type prints "?", so that one unfamiliar parameter does not stop the listing.
const char* typeName(std::int32_t type) {
    switch (type) {
        case ovfx::Angle: return "angle";
        case ovfx::CheckBox: return "check box";
        case ovfx::Color: return "colour";
        case ovfx::FloatSlider: return "slider";
        case ovfx::GroupStart: return "group";
        case ovfx::GroupEnd: return "group end";
        case ovfx::Button: return "button";
        default: return "?";
    }
}

std::string rangeText(const ovfx::ParamRecord& record) {
    // Starts empty, which is what groups and buttons return, as they have no range.
    char text[64] = "";
    switch (record.type) {
        case ovfx::FloatSlider:
            // Each "%.*f" takes its number of decimals from the argument before the value:
            // precision 1 with limits 0 and 200 gives "0.0 to 200.0".
            std::snprintf(text, sizeof text, "%.*f to %.*f", record.u.slider.precision,
                          static_cast<double>(record.u.slider.validMin), record.u.slider.precision,
                          static_cast<double>(record.u.slider.validMax));
            break;
        case ovfx::Angle: return "degrees, -32767 to 32767";
        case ovfx::CheckBox: return "on, off";
        case ovfx::Color: return "R,G,B 0 to 255";
        default: break;
    }
    return text;
}

}  // namespace

void printParams(ModuleSession& session, std::FILE* out) {
    const ParamCatalogue& catalogue = session.catalogue();
    // The column widths are repeated in the format of the rows below; change both together or the
    // headings drift.
    std::fprintf(out, "%5s  %-9s  %-44s  %-13s  %s\n", "index", "type", "name (indented by group)", "default",
                 "valid range");
    for (const ParamEntry& entry : catalogue.entries()) {
        // Two spaces per level, so an entry at depth 2 starts four spaces in.
        std::string name = std::string(static_cast<std::size_t>(entry.depth) * 2, ' ');
        if (entry.type == ovfx::GroupEnd) {
            name += "end of \"" + entry.closes + "\"";
        } else if (entry.type == ovfx::Button) {
            // A button shows its label in brackets, where other controls show their name.
            name += "[" + entry.label + "]";
        } else {
            name += entry.name;
        }
        const ovfx::ParamRecord& record = session.param(entry.index);
        // The widths are minimums: a longer name is printed whole and pushes its later columns to
        // the right.
        std::fprintf(out, "%5d  %-9s  %-44s  %-13s  %s\n", entry.index, typeName(entry.type), name.c_str(),
                     paramValueText(record).c_str(), rangeText(record).c_str());
    }
    std::fprintf(out,
                 "\nNames are case-insensitive. A name that several groups share takes its group:\n"
                 "  --set \"Midtones/Preview Impact Area=on\"; buttons are pressed with --reset.\n");
}

}  // namespace ovhost
