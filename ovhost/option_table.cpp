/*
 * Turns the text of each command-line option into checked values in an Invocation. One table pairs
 * an option's name, argument, commands and help with a function that parses the value, and a value
 * that the function refuses ends in fail(), which throws with kExitUsage. The options that change
 * controls or load a look append a ParamAction to render.actions, so their order on the command
 * line is kept for applyParamAction; the others overwrite fields, so a repeated option leaves its
 * last value. The word lists come from the shared tables and serve the checks, the messages and
 * the help alike.
 */
#include "ovhost/option_table.h"

#include <array>

#include "looks/colour_matrix.h"
#include "looks/colour_text.h"
#include "looks/frame.h"
#include "looks/look_file.h"
#include "looks/number_text.h"
#include "looks/text_matching.h"
#include "ovhost/engine/job_count.h"
#include "ovhost/media/jpeg_file.h"
#include "ovhost/media/sample_depth.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/shared_names.h"
#include "ovhost/text_lists.h"
#include "pixels/pixel_formats.h"
#include "protocol/tonal_ranges.h"

namespace ovhost {

namespace {

// The matrices' names joined by `separator` ("bt601|bt709|bt2020").
std::string matrixNames(const std::string& separator, const std::string& lastSeparator) {
    // The final separator is a parameter because the help needs "|" throughout, while the message
    // of --matrix reads as a sentence with ", " and then " or ".
    std::vector<std::string> names;
    for (const ColourMatrixInfo& info : colourMatrices()) names.push_back(info.name);
    return joined(names, separator, lastSeparator);
}

using RangeWords = std::array<const char*, ovfx::kTonalRangeCount>;

// The ranges' pick and command-line words, in the table's order.
const RangeWords kBalanceNames = [] {
    // These are the words of --pick. The array holds the table's own pointers and is as long as
    // the table, so a new range appears in the check and the help without a change here.
    RangeWords words{};
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = ovfx::kTonalRanges[i].pick;
    return words;
}();
// A row's word is a separate column from its pick. --reset and --preview store the word and --pick
// stores the pick, so each target has to be looked up later by the column that it came from.
const RangeWords kRangeNames = [] {
    RangeWords words{};
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = ovfx::kTonalRanges[i].word;
    return words;
}();
// The tonal-range preview, then the impact-area previews in the renderer's order of areas.
const std::array<const char*, ovfx::kTonalRangeCount + 1> kPreviewNames = [] {
    // The initialiser puts "tonal" at index 0 and null in the other places, which the loop then
    // fills by area number. That needs the rows' impactArea values to be distinct and to run from
    // 1 to kTonalRangeCount: a gap would leave a null for oneOf to compare, and a larger value
    // would write past the array.
    std::array<const char*, ovfx::kTonalRangeCount + 1> words{"tonal"};
    for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) words[static_cast<std::size_t>(row.impactArea)] = row.word;
    return words;
}();
// --depth's words, from the table of depths.
const std::array<const char*, kSampleDepths.size()> kOutputDepths = [] {
    // Only for the help and the message of --depth; takeDepth matches against kSampleDepths
    // itself, because it needs the row's bits as well as its word.
    std::array<const char*, kSampleDepths.size()> words{};
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = kSampleDepths[i].word;
    return words;
}();
// Named because takeChroma's comparisons, the list of layouts and the help entries of --chroma
// have to agree on the spelling.
const char kChroma444[] = "444";
// The words of --range, ffmpeg's names of video and full range.
const char kVideoRange[] = "tv";
const char kFullRange[] = "pc";
const char kChroma420[] = "420";
const std::array<const char*, 2> kChromaLayouts = {kChroma444, kChroma420};
// What follows the balance name in the two forms of --pick. The usage rows and takePick's messages
// both append these, so the two show the same syntax.
const char kColourForm[] = "=R,G,B";
const char kAreaForm[] = "@X,Y,W,H";

// Returns the list's own spelling and not the user's: "TONAL" gives "tonal". Later code relies on
// that, since applyParamAction compares the target with == and looks it up in the table. No return
// follows the loop because fail() does not return.
template <std::size_t N>
std::string oneOf(const std::string& text, const std::array<const char*, N>& names, const std::string& option) {
    for (const char* name : names) {
        if (equalsIgnoringCase(text, name)) return name;
    }
    fail(kExitUsage, option + ": '" + text + "' is not one of " + joined(names, "|"));
}

// Used by the help of --format and by its message, so both list exactly what is registered.
std::string registeredFormatNames() {
    std::vector<std::string> names;
    for (ovfx::pixels::PixelFormat format : ovfx::pixels::kRegisteredPixelFormats) names.push_back(formatName(format));
    return joined(names, " ");
}

// Splits at the first '=', so a value may hold another one: "A = b=c" gives the target "A" and the
// value "b=c". Neither part is checked here, because the names and the valid ranges belong to the
// module; applyParamAction resolves them against its catalogue.
void takeSet(const std::string& text, Invocation& invocation) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) fail(kExitUsage, "--set \"" + text + "\": expected \"NAME=VALUE\"");
    ParamAction action;
    action.kind = ParamAction::Set;
    action.target = trimmed(text.substr(0, equals));
    action.value = trimmed(text.substr(equals + 1));
    // The text as typed goes with the action, so that a message raised much later can still quote
    // the option that caused it.
    action.option = "--set \"" + text + "\"";
    invocation.render.actions.push_back(action);
}

// Accepts NAME=colour or NAME@X,Y,W,H and stores either as numbers in the action. The name passes
// through greySpelled before oneOf, which is how "gray" matches the list's "grey".
void takePick(const std::string& text, Invocation& invocation) {
    const std::string option = "--pick " + text;
    ParamAction action;
    action.option = option;
    const std::size_t at = text.find('@');
    const std::size_t equals = text.find('=');
    std::vector<long long> numbers;
    // Whichever sign comes first decides the form. NAME@0,0,64,32 is an area and NAME=255,128,0 a
    // colour, while NAME=1@2 goes to the colour parser, because its '@' is part of the value.
    if (at != std::string::npos && (equals == std::string::npos || at < equals)) {
        action.kind = ParamAction::PickArea;
        action.target = oneOf(greySpelled(trimmed(text.substr(0, at))), kBalanceNames, "--pick");
        // The parse has to stand first: only after it succeeds does `numbers` hold the four
        // entries that the next tests read. A width or height of 0 is refused, as an empty area
        // has no mean colour. Whether the area fits the picture is left to applyParamAction, which
        // has the first frame.
        if (!parseIntegerList(text.substr(at + 1), 4, 0, kMaxFrameDimension, numbers) || numbers[2] == 0 ||
            numbers[3] == 0) {
            fail(kExitUsage, option + ": expected " + action.target + kAreaForm +
                                 " with whole numbers, W and H at least 1");
        }
    } else if (equals != std::string::npos) {
        action.kind = ParamAction::PickColour;
        action.target = oneOf(greySpelled(trimmed(text.substr(0, equals))), kBalanceNames, "--pick");
        std::array<int, 3> rgb{};
        if (!parseColourText(text.substr(equals + 1), rgb)) {
            fail(kExitUsage, option + ": expected " + action.target + "=" + kColourSpellings);
        }
        // Widened into the same vector as the area's numbers, so that the loop below stores both
        // forms.
        numbers.assign(rgb.begin(), rgb.end());
    } else {
        const std::string balances = joined(kBalanceNames, "|");
        fail(kExitUsage, option + ": expected " + balances + kColourForm + " or " + balances + kAreaForm);
    }
    // Copies three numbers for a colour (R, G, B) and four for an area (X, Y, W, H);
    // applyParamAction reads them back in that order, according to the kind.
    for (std::size_t i = 0; i < numbers.size(); ++i) action.numbers[i] = static_cast<int>(numbers[i]);
    invocation.render.actions.push_back(action);
}

// A change named by one of `names`: --reset's range or --preview's view.
template <std::size_t N>
void takeNamedChange(ParamAction::Kind kind, const char* option, const std::array<const char*, N>& names,
                     const std::string& text, Invocation& invocation) {
    // The option's text is rebuilt from the matched word, so messages about "--preview TONAL" say
    // "--preview tonal".
    ParamAction action;
    action.kind = kind;
    action.target = oneOf(text, names, option);
    action.option = std::string(option) + " " + action.target;
    invocation.render.actions.push_back(action);
}

// Stores only the range's word. The button is found later, when applyParamAction takes the
// resetLabel of the row with that word.
void takeReset(const std::string& text, Invocation& invocation) {
    takeNamedChange(ParamAction::Reset, "--reset", kRangeNames, text, invocation);
}

void takePreview(const std::string& text, Invocation& invocation) {
    takeNamedChange(ParamAction::Preview, "--preview", kPreviewNames, text, invocation);
}

// The file is read here, once, so that every effect instance applies the same text.
void takeLook(const std::string& path, Invocation& invocation) {
    // The path goes into target and the file's text into value. The action keeps its place among
    // the --set and --pick actions, which matters because a look also returns the angles and
    // sliders that it does not name to their defaults.
    ParamAction action;
    action.kind = ParamAction::Look;
    action.target = path;
    action.value = readLookFile(path);
    action.option = "--look " + path;
    invocation.render.actions.push_back(action);
}

void takeFormat(const std::string& code, Invocation& invocation) {
    if (!parseFormatName(code, invocation.render.format)) {
        fail(kExitUsage, "--format: '" + code + "' is not a registered pixel format (" + registeredFormatNames() + ")");
    }
    // Tells a chosen format from the field's initial value. It is set after the parse, so a
    // refused code never raises it.
    invocation.render.hasFormat = true;
}

// Zero is refused and does not stand for the default; the number of cores is used when the option
// is left out.
void takeJobs(const std::string& text, Invocation& invocation) {
    long long jobs = 0;
    if (!parseInteger(text, 1, kMaxJobs, jobs)) {
        fail(kExitUsage, "--jobs " + text + ": expected a whole number of threads from 1 to " + std::to_string(kMaxJobs));
    }
    invocation.render.jobs = static_cast<int>(jobs);
}

// Matches the word but stores the row's bits, so the rest of the program handles a number. The
// return inside the loop makes the fail() below the path for an unmatched word alone.
void takeDepth(const std::string& text, Invocation& invocation) {
    for (const SampleDepthRow& depth : kSampleDepths) {
        if (equalsIgnoringCase(text, depth.word)) {
            invocation.render.depth = depth.bits;
            return;
        }
    }
    fail(kExitUsage, "--depth " + text + ": expected " + joined(kOutputDepths, ", ", " or ") + " (bits per sample)");
}

void takeChroma(const std::string& layout, Invocation& invocation) {
    if (layout != kChroma444 && layout != kChroma420) {
        fail(kExitUsage, "--chroma " + layout + ": expected " + joined(kChromaLayouts, " or ") +
                             " (or no --chroma: the input's layout)");
    }
    // Both flags are written each time, so that of two --chroma options the last one wins whole:
    // 444 followed by 420 leaves chroma444 false and chroma420 true.
    invocation.render.chroma444 = layout == kChroma444;
    invocation.render.chroma420 = layout == kChroma420;
}

void takeQuality(const std::string& text, Invocation& invocation) {
    // Parsed into a long long and narrowed only after the range check, as the other whole-number
    // options do.
    long long quality = 0;
    if (!parseInteger(text, kMinJpegQuality, kMaxJpegQuality, quality)) {
        fail(kExitUsage, "--quality " + text + ": expected a whole number from " + std::to_string(kMinJpegQuality) +
                             " to " + std::to_string(kMaxJpegQuality));
    }
    invocation.render.quality = static_cast<int>(quality);
}

void takeMatrix(const std::string& name, Invocation& invocation) {
    // Holds no value until findColourMatrix succeeds, so it is copied to the invocation only after
    // that test.
    ColourMatrix matrix;
    if (!findColourMatrix(name, matrix)) {
        fail(kExitUsage, "--matrix " + name + ": expected " + matrixNames(", ", " or ") +
                             " (the Y'CbCr matrix of the clip)");
    }
    invocation.render.matrix = matrix;
}

// Compares exactly, unlike the options that go through oneOf: "tv" is accepted and "TV" is
// refused.
void takeRange(const std::string& range, Invocation& invocation) {
    if (range != kVideoRange && range != kFullRange) {
        fail(kExitUsage, "--range " + range + ": expected " + kVideoRange + " or " + kFullRange +
                             " (video or full range)");
    }
    invocation.render.fullRange = range == kFullRange;
}

void takeFfmpeg(const std::string& text, Invocation& invocation) {
    // "1920x1080" splits at the 'x' into 1920 and 1080. The search is for a small x, so
    // "1920X1080" is refused.
    const std::size_t x = text.find('x');
    long long width = 0;
    long long height = 0;
    // The test for npos comes first because npos + 1 wraps to 0, and the second substr would then
    // return the whole text as the height.
    if (x == std::string::npos || !parseInteger(text.substr(0, x), 1, kMaxFrameDimension, width) ||
        !parseInteger(text.substr(x + 1), 1, kMaxFrameDimension, height)) {
        fail(kExitUsage, "--ffmpeg " + text + ": expected the frame size as WIDTHxHEIGHT, each from 1 to " +
                             std::to_string(kMaxFrameDimension));
    }
    invocation.render.ffmpegWidth = static_cast<int>(width);
    invocation.render.ffmpegHeight = static_cast<int>(height);
}

void takeSize(const std::string& text, Invocation& invocation) {
    long long size = 0;
    if (!parseInteger(text, kMinLutSize, kMaxLutSize, size)) {
        fail(kExitUsage, "--size " + text + ": expected a whole number of grid points from " +
                             std::to_string(kMinLutSize) + " to " + std::to_string(kMaxLutSize));
    }
    // Stored in the invocation itself and not in its render settings, where most of the other
    // values go.
    invocation.lutSize = static_cast<int>(size);
}

// --region and --ref-region: whole numbers; whether the area is empty or outside the picture is
// the match's to say, once the picture is read.
void takeRegion(const std::string& option, const std::string& text, int (&region)[4]) {
    // Parses into a vector first, so `region` is written only when all four numbers are good. The
    // option's name is a parameter because two rows share this check. Unlike takePick, it lets a
    // width or height of 0 through.
    std::vector<long long> numbers;
    if (!parseIntegerList(text, 4, 0, kMaxFrameDimension, numbers)) {
        fail(kExitUsage, option + " " + text + ": expected X,Y,W,H in whole numbers from 0 to " +
                             std::to_string(kMaxFrameDimension));
    }
    for (std::size_t i = 0; i < 4; ++i) region[i] = static_cast<int>(numbers[i]);
}

// Frames are counted from 1, so 0 is refused. The number stays a long long, with no narrowing.
void takeFrame(const std::string& text, Invocation& invocation) {
    long long frame = 0;
    if (!parseInteger(text, 1, kMaxFrameNumber, frame)) {
        fail(kExitUsage, "--frame " + text + ": expected a frame number from 1 to " + std::to_string(kMaxFrameNumber));
    }
    invocation.match.frame = frame;
}

// Builds the rows in the order of the usage text. The handlers are plain function pointers, so the
// lambdas among them can capture nothing, and a handler shared by two options has to be told the
// option's name in its body. A row with an empty argument is a flag, and its handler ignores the
// value.
std::vector<OptionRow> makeOptionTable() {
    using B = HelpBlock;
    const std::string balances = joined(kBalanceNames, "|");
    // Limits, word lists and defaults in the help are computed from the constants that the checks
    // use. For --matrix the text asks defaultMatrixFor at kHighDefinitionLines and at one line
    // fewer, so both sides of the boundary are described as the function decides them.
    return {
        {"--set", "\"NAME=VALUE\"", kEveryCommand, takeSet, B::InlineChanges,
         {{"", "a parameter by name, case-insensitive (degrees for angles,\n"
               "45 or 45deg or 45°; percent for sliders, 150 or 150%; on/off for\n"
               "check boxes; R,G,B, #rrggbb or #rrrrggggbbbb for colours)"}}},
        {"--pick", balances + kColourForm, kEveryCommand, takePick, B::InlineChanges,
         {{"", "a balance colour, turned into angle and magnitude (gray\n"
               "is grey; #rrggbb and #rrrrggggbbbb as for --set)"},
          {balances + kAreaForm, "the mean colour of that area of the first input frame"}}},
        {"--reset", joined(kRangeNames, "|"), kEveryCommand, takeReset, B::InlineChanges,
         {{"", "press a range's reset button"}}},
        {"--preview", joined(kPreviewNames, "|"), kEveryCommand, takePreview, B::InlineChanges,
         {{"", "switch on a preview"}}, true},
        {"--format", "CODE", kEveryCommand, takeFormat, B::OtherOptions,
         {{"", "render through another registered format (" + registeredFormatNames() + ")", true}}},
        {"--histogram", "FILE", kEveryCommand,
         [](const std::string& path, Invocation& invocation) { invocation.render.histogramPath = path; },
         B::OtherOptions,
         {{"", "input luma histogram: CSV, or a plot if FILE ends in .png\n"
               "(one plot per frame, FILE-000001.png..., for a Y4M input)"}}},
        {"--stats", "FILE.json", kEveryCommand,
         [](const std::string& path, Invocation& invocation) { invocation.render.statsPath = path; },
         B::OtherOptions, {{"", "per frame: histogram, tonal-range shares, clipped pixels"}}},
        {"--hash", "", kEveryCommand, [](const std::string&, Invocation& invocation) { invocation.render.hash = true; },
         B::OtherOptions, {{"", "print a digest of every output frame"}}},
        {"--quiet", "", kEveryCommand, [](const std::string&, Invocation& invocation) { invocation.render.quiet = true; },
         B::OtherOptions, {{"", "no summary line"}}},
        {"--jobs", "N", kEveryCommand, takeJobs, B::OtherOptions,
         {{"", "frames rendered at once, each by its own effect instance on\n"
               "its own thread (default: the number of cores); written in order"}}},
        {"--look", "FILE.look", kEveryCommand, takeLook, B::OtherOptions,
         {{"", "load a look: every angle and slider it does not name returns\n"
               "to its default, then its lines apply in their order"}}},
        {"--save-look", "FILE.look", kEveryCommand,
         [](const std::string& path, Invocation& invocation) { invocation.render.saveLookPath = path; },
         B::OtherOptions,
         {{"", "write the look in force after every change (a pick as the\n"
               "angle and magnitude it chose)"}}},
        {"--depth", joined(kOutputDepths, "|"), kEveryCommand, takeDepth, B::OtherOptions,
         {{"", "samples of a still output, rendered in that depth (default:\n"
               "the input's), or the deepest that the output holds"}}},
        {"--chroma", joined(kChromaLayouts, "|"), kEveryCommand, takeChroma, B::OtherOptions,
         {{kChroma444, "write a Y4M clip with a chroma sample per pixel"},
          {kChroma420, "write a JPEG with a chroma sample per 2x2 pixels (default 4:4:4)"}}},
        {"--quality", "N", kEveryCommand, takeQuality, B::OtherOptions,
         {{"", "of a JPEG output, " + std::to_string(kMinJpegQuality) + " to " + std::to_string(kMaxJpegQuality) +
                   " (default " + std::to_string(kDefaultJpegQuality) + ")"}}},
        {"--matrix", matrixNames("|", "|"), kEveryCommand, takeMatrix, B::OtherOptions,
         {{"", "the Y'CbCr matrix of a Y4M input and output, and of the scopes (default: " +
                   std::string(colourMatrixInfo(defaultMatrixFor(kHighDefinitionLines)).displayName) + " for " +
                   std::to_string(kHighDefinitionLines) + " lines or more, " +
                   colourMatrixInfo(defaultMatrixFor(kHighDefinitionLines - 1)).displayName +
                   " below, as players take untagged video)",
           true}}},
        // Shown in the lines of the commands that they belong to; their help is the manual page's.
        {"--module", "PATH", kEveryCommand,
         [](const std::string& path, Invocation& invocation) { invocation.modulePath = path; }, B::None,
         {{"", "the module to load (default: beside ovhost, or ../lib/ovhost/ once installed)"}}},
        {"--out", "DIR", kEveryCommand,
         [](const std::string& folder, Invocation& invocation) { invocation.demoFolder = folder; }, B::None,
         {{"", "the folder that the demo writes into"}}},
        {"--size", "N", kEveryCommand, takeSize, B::None, {{"", "the points along each axis of the 3D LUT"}}},
        {"--ffmpeg", "WxH", commandBit(Invocation::Look), takeFfmpeg, B::None,
         {{"", "print only ffmpeg's whole -vf chain for frames of that size"}}},
        {"--range", std::string(kVideoRange) + "|" + kFullRange, commandBit(Invocation::Look), takeRange, B::None,
         {{"", "the range of the chain's Y'CbCr: " + std::string(kVideoRange) + " (video) or " + kFullRange + " (full)"}}},
        {"--gst", "", commandBit(Invocation::Look),
         [](const std::string&, Invocation& invocation) { invocation.render.gst = true; }, B::None,
         {{"", "print only the GStreamer element with the look's properties, for gst-launch-1.0"}}},
        {"--to", "REF", commandBit(Invocation::Match) | commandBit(Invocation::Scopes),
         [](const std::string& path, Invocation& invocation) { invocation.match.reference = path; }, B::None,
         {{"", "the reference picture whose ranges the shot is matched to; of scopes, the\n"
               "picture whose vectorscope is drawn over IN's and the output's"}}},
        {"--region", "X,Y,W,H", commandBit(Invocation::Match),
         [](const std::string& text, Invocation& invocation) {
             takeRegion("--region", text, invocation.match.region);
             // Set after takeRegion, which throws on bad text, so the flag is true only when four
             // numbers have been stored.
             invocation.match.hasRegion = true;
         }, B::None, {{"", "the area of the shot that the statistics are taken from"}}},
        {"--ref-region", "X,Y,W,H", commandBit(Invocation::Match),
         [](const std::string& text, Invocation& invocation) {
             takeRegion("--ref-region", text, invocation.match.referenceRegion);
             invocation.match.hasReferenceRegion = true;
         }, B::None, {{"", "the area of the reference that the statistics are taken from"}}},
        {"--frame", "N", commandBit(Invocation::Match), takeFrame, B::None,
         {{"", "the frame of a clip that is matched (default: the first)"}}},
        {"--no-saturation", "", commandBit(Invocation::Match),
         [](const std::string&, Invocation& invocation) { invocation.match.saturation = false; }, B::None,
         {{"", "keep each range's saturation as the starting look has it"}}},
    };
}

}  // namespace

// Built on the first call and kept until the program ends. The vector is const, so its rows do not
// move, and the pointers and references that findOption and option hand out stay valid.
const std::vector<OptionRow>& optionTable() {
    static const std::vector<OptionRow> table = makeOptionTable();
    return table;
}

// The name must match exactly, with its dashes and in lower case; only values are compared without
// regard to case, and not all of them.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : optionTable()) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// For names written in the code, where a missing row is a programming error. That is why it throws
// std::logic_error and not an OvhostError with an exit code for the user.
const OptionRow& option(const std::string& name) {
    const OptionRow* row = findOption(name);
    if (!row) throw std::logic_error("no option " + name + " in the table");
    return *row;
}

}  // namespace ovhost
