/*
 * Holds the command table and the lookups over it. The parser finds a row by the word typed,
 * checks the number of operands against it and lets its takeOperands store them in the Invocation;
 * other callers look a row up by its enum value. Messages and usage lines are put together from
 * the same rows, so a command's name and operands are written in one place.
 */
#include "ovhost/command_table.h"

#include <stdexcept>

#include "ovhost/option_table.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/text_lists.h"

namespace ovhost {

namespace {

std::vector<CommandRow> makeCommandTable() {
    // The fields are given by position, in the order CommandRow declares them, and the last three
    // may be left out. An empty string must hold the place of a skipped field before a later one:
    // render passes "" as its footnote to reach listsOptions, and lut passes "" as its notes to
    // reach the footnote. Row order matters too: it is the order of commandNameList, and it
    // decides which command an error suggests for a misplaced option.
    return {
        {Invocation::Params, "params", {}, "", nullptr, {}, "",
         "the effect's parameters: index, type, name (indented by group), default, valid range"},
        {Invocation::Render, "render", {"IN", "OUT"}, "an input and an output",
         [](const std::vector<std::string>& operands, Invocation& invocation) {
             // Both entries exist, because checkCommand compares the operand count with this row's
             // two names before it calls the function. A row that lists operands needs such a
             // function, or they are accepted and then dropped.
             invocation.render.input = operands[0];
             invocation.render.output = operands[1];
         },
         {}, "[options]",
         "IN and OUT: .png (8 or 16 bits), .tif (8, 16 bits or float), .exr (half or float),\n"
         ".jpg, or .y4m (4:4:4, 4:2:2, 4:2:0 or 4:1:1 in 8, 10, 12 or 16 bits, video or full\n"
         "range); - is standard input or output (the output then has the input's container:\n"
         "Y4M, or a stream of PNG pictures, as has a FIFO or a device not named for a format);\n"
         "a link is followed, a FIFO or device written as it is; a clip is written in its own\n"
         "layout, depth and range, a still in its input's depth or the deepest its format\n"
         "holds; IN may also be a stream of PNG pictures (ffmpeg's image2pipe); a numbered\n"
         "series of files by its pattern (frame-%04d.exr), in and out",
         "Changes are applied in the order given; each pick's angle and magnitude are reported on\n"
         "standard error (not with --quiet).",
         "", true},
        {Invocation::Demo, "demo", {}, "", nullptr, {"--out"}, "",
         "renders the built-in test chart (default folder: " + Invocation().demoFolder + ")"},
        {Invocation::Look, "look", {}, "", nullptr, {}, "[look options]",
         "the look that the changes give, as a .look file, as the frei0r parameter string for\n"
         "ffmpeg, as the property list for melt and as GStreamer's element; with --ffmpeg WxH\n"
         "[--matrix M] [" + option("--range").synopsis() + "] only the whole -vf chain for frames of that size, with the pad\n"
         "and crop that ffmpeg's frei0r bridge needs, into and out of the filter's 8-bit RGBA by that\n"
         "matrix and range (default: video range, the matrix of --matrix's default for that height);\n"
         "with --gst only the GStreamer element"},
        {Invocation::Lut, "lut", {"OUT.cube|OUT.clf"}, "one output",
         [](const std::vector<std::string>& operands, Invocation& invocation) { invocation.lutPath = operands[0]; },
         {"--size"}, "[look options]",
         "the look as a 3D LUT of N x N x N points (" + std::to_string(kMinLutSize) + " to " +
             std::to_string(kMaxLutSize) + ", default " + std::to_string(kDefaultLutSize) + ") over RGB 0..1,\n"
             "each computed by the module; .cube or Common LUT Format (.clf) by OUT's name",
         "", "look options: --set, --pick (a colour: R,G,B), --reset, --look, --save-look, --quiet"},
        {Invocation::Match, "match", {"SHOT"}, "a shot",
         [](const std::vector<std::string>& operands, Invocation& invocation) { invocation.match.shot = operands[0]; },
         {"--to", "--region", "--ref-region", "--frame", "--no-saturation"}, "[look options]",
         "the look that brings SHOT's shadows, midtones and highlights to REF's: each range's\n"
         "balance and saturation, so that its weighted mean chroma and chroma spread match;\n"
         "SHOT and REF are stills or frames of clips (--frame N of a clip, from 1; a still is\n"
         "itself); the look options before it are the starting look; the look found is\n"
         "printed, the distance per range on standard error; --pick takes an area of SHOT"},
        {Invocation::Scopes, "scopes", {"IN", "OUT.png"}, "an input and an output",
         [](const std::vector<std::string>& operands, Invocation& invocation) {
             // scopes has no request of its own: its input and output go into the render fields.
             invocation.render.input = operands[0];
             invocation.render.output = operands[1];
         },
         {"--matrix", "--to"}, "[look options]",
         "IN's luma waveform, RGB parade, vectorscope and luma and RGB histograms, before the\n"
         "look above and after it below, in one PNG; the first frame of a clip; the vectorscope\n"
         "is of --matrix's Cb and Cr (default: by IN's height, as for a Y4M input), with the\n"
         "75% colour bars' targets and the skin-tone line, and REF's trace in a tint of its own"},
        {Invocation::GuidePictures, "guide-pictures", {"DIR"}, "a folder",
         [](const std::vector<std::string>& operands, Invocation& invocation) { invocation.guideFolder = operands[0]; },
         {}, "", "draws the pictures of the user's guide (docs/guide.md) into DIR"},
    };
}

}  // namespace

const std::vector<CommandRow>& commandTable() {
    // Built on the first call and kept until the program ends, so references and pointers to rows
    // stay valid; parseCommandLine holds such a pointer. Building it calls option(), so nothing on
    // that path may call commandTable() in turn: entering the initialisation again is undefined
    // behaviour.
    static const std::vector<CommandRow> table = makeCommandTable();
    return table;
}

std::string commandNameList() {
    std::vector<std::string> names;
    for (const CommandRow& row : commandTable()) names.push_back(row.name);
    // The last separator differs from the others, so three names a, b and c read "a, b or c".
    return joined(names, ", ", " or ");
}

const CommandRow& commandNamed(const std::string& name) {
    for (const CommandRow& row : commandTable()) {
        // The match is exact: case counts, and an abbreviation is not accepted.
        if (row.name == name) return row;
    }
    // fail throws, so no return has to follow it.
    fail(kExitUsage, "unknown command '" + name + "': expected " + commandNameList());
}

const CommandRow& commandRow(Invocation::Command command) {
    for (const CommandRow& row : commandTable()) {
        if (row.command == command) return row;
    }
    // Every command but Help has a row, so asking for Help ends here. That is an error in the
    // calling code and not in what the user typed, hence a logic_error instead of a usage error.
    throw std::logic_error("no row for a command");
}

// Only the name and operands are joined, without the options: the lut row gives "ovhost lut
// OUT.cube|OUT.clf". checkCommand ends its message about a wrong operand count with this text.
std::string commandSynopsis(const CommandRow& row) {
    std::string text = "ovhost " + row.name;
    for (const std::string& operand : row.operands) text += " " + operand;
    return text;
}

}  // namespace ovhost
