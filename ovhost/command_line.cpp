#include "ovhost/command_line.h"

#include "looks/colour_text.h"
#include "looks/look_file.h"
#include "looks/number_text.h"
#include "looks/text_matching.h"
#include "ovhost/engine/job_count.h"
#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

const char* const kBalanceNames[] = {"grey", "white", "black"};
const char* const kRangeNames[] = {"midtones", "highlights", "shadows"};
const char* const kPreviewNames[] = {"tonal", "highlights", "midtones", "shadows"};

template <std::size_t N>
std::string oneOf(const std::string& text, const char* const (&names)[N], const std::string& option) {
    std::string list;
    for (const char* name : names) {
        if (equalsIgnoringCase(text, name)) return name;
        list += (list.empty() ? "" : "|") + std::string(name);
    }
    fail(kExitUsage, option + ": '" + text + "' is not one of " + list);
}

ParamAction parsePick(const std::string& text) {
    const std::string option = "--pick " + text;
    ParamAction action;
    action.option = option;
    const std::size_t at = text.find('@');
    const std::size_t equals = text.find('=');
    std::vector<long long> numbers;
    if (at != std::string::npos && (equals == std::string::npos || at < equals)) {
        action.kind = ParamAction::PickArea;
        action.target = oneOf(greySpelled(trimmed(text.substr(0, at))), kBalanceNames, "--pick");
        if (!parseIntegerList(text.substr(at + 1), 4, 0, kMaxFrameDimension, numbers) || numbers[2] == 0 ||
            numbers[3] == 0) {
            fail(kExitUsage, option + ": expected " + action.target +
                                 "@X,Y,W,H with whole numbers, W and H at least 1");
        }
    } else if (equals != std::string::npos) {
        action.kind = ParamAction::PickColour;
        action.target = oneOf(greySpelled(trimmed(text.substr(0, equals))), kBalanceNames, "--pick");
        std::array<int, 3> rgb{};
        if (!parseColourText(text.substr(equals + 1), rgb)) {
            fail(kExitUsage, option + ": expected " + action.target + "=" + kColourSpellings);
        }
        numbers.assign(rgb.begin(), rgb.end());
    } else {
        fail(kExitUsage, option + ": expected grey|white|black=R,G,B or grey|white|black@X,Y,W,H");
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) action.numbers[i] = static_cast<int>(numbers[i]);
    return action;
}

// The arguments one by one, and the value of an option: the argument after it.
class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool more() const { return i_ + 1 < argc_; }
    std::string next() { return argv_[++i_]; }
    // Throws a usage error when the option `name` is the last argument.
    std::string valueOf(const char* name) {
        if (i_ + 1 >= argc_) fail(kExitUsage, std::string(name) + " needs a value");
        return argv_[++i_];
    }

private:
    int argc_;
    char** argv_;
    int i_ = 0;
};

// --set, --pick, --reset and --preview, each taken with its value as a change of the controls;
// false for any other argument.
bool takeControlChange(const std::string& arg, Arguments& args, std::vector<ParamAction>& actions) {
    if (arg == "--set") {
        const std::string text = args.valueOf("--set");
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) fail(kExitUsage, "--set \"" + text + "\": expected \"NAME=VALUE\"");
        ParamAction action;
        action.kind = ParamAction::Set;
        action.target = trimmed(text.substr(0, equals));
        action.value = trimmed(text.substr(equals + 1));
        action.option = "--set \"" + text + "\"";
        actions.push_back(action);
    } else if (arg == "--pick") {
        actions.push_back(parsePick(args.valueOf("--pick")));
    } else if (arg == "--reset") {
        ParamAction action;
        action.kind = ParamAction::Reset;
        action.target = oneOf(args.valueOf("--reset"), kRangeNames, "--reset");
        action.option = "--reset " + action.target;
        actions.push_back(action);
    } else if (arg == "--preview") {
        ParamAction action;
        action.kind = ParamAction::Preview;
        action.target = oneOf(args.valueOf("--preview"), kPreviewNames, "--preview");
        action.option = "--preview " + action.target;
        actions.push_back(action);
    } else if (arg == "--look") {
        ParamAction action;
        action.kind = ParamAction::Look;
        action.target = args.valueOf("--look");
        action.value = readLookFile(action.target);
        action.option = "--look " + action.target;
        actions.push_back(action);
    } else {
        return false;
    }
    return true;
}

// The options of what a render writes and how (--format, --histogram, --stats, --hash, --quiet,
// --jobs, --depth, --chroma), each taken with its value; false for any other argument.
bool takeRenderOption(const std::string& arg, Arguments& args, RenderOptions& render) {
    if (arg == "--format") {
        const std::string code = args.valueOf("--format");
        if (!parseFormatName(code, render.format)) {
            fail(kExitUsage, "--format: '" + code +
                                 "' is not a registered pixel format (vuya Vuya VUya bgra Bgra BGra argb Argb ARgb)");
        }
        render.hasFormat = true;
    } else if (arg == "--histogram") {
        render.histogramPath = args.valueOf("--histogram");
    } else if (arg == "--stats") {
        render.statsPath = args.valueOf("--stats");
    } else if (arg == "--hash") {
        render.hash = true;
    } else if (arg == "--quiet") {
        render.quiet = true;
    } else if (arg == "--jobs") {
        const std::string text = args.valueOf("--jobs");
        long long jobs = 0;
        if (!parseInteger(text, 1, kMaxJobs, jobs)) {
            fail(kExitUsage, "--jobs " + text + ": expected a whole number of threads from 1 to " +
                                 std::to_string(kMaxJobs));
        }
        render.jobs = static_cast<int>(jobs);
    } else if (arg == "--depth") {
        const std::string text = args.valueOf("--depth");
        if (text != "8" && text != "16") fail(kExitUsage, "--depth " + text + ": expected 8 or 16 (bits per sample)");
        render.depth = text == "8" ? 8 : 16;
    } else if (arg == "--chroma") {
        const std::string layout = args.valueOf("--chroma");
        if (layout != "444") fail(kExitUsage, "--chroma " + layout + ": expected 444 (or no --chroma: the input's layout)");
        render.chroma444 = true;
    } else {
        return false;
    }
    return true;
}

// --save-look, look's --ffmpeg and lut's --size, each taken with its value; false for any other
// argument.
bool takeLookOption(const std::string& arg, Arguments& args, Invocation& invocation) {
    if (arg == "--save-look") {
        invocation.render.saveLookPath = args.valueOf("--save-look");
    } else if (arg == "--ffmpeg") {
        const std::string text = args.valueOf("--ffmpeg");
        const std::size_t x = text.find('x');
        long long width = 0;
        long long height = 0;
        if (x == std::string::npos || !parseInteger(text.substr(0, x), 1, kMaxFrameDimension, width) ||
            !parseInteger(text.substr(x + 1), 1, kMaxFrameDimension, height)) {
            fail(kExitUsage, "--ffmpeg " + text + ": expected the frame size as WIDTHxHEIGHT, each from 1 to " +
                                 std::to_string(kMaxFrameDimension));
        }
        invocation.render.ffmpegWidth = static_cast<int>(width);
        invocation.render.ffmpegHeight = static_cast<int>(height);
    } else if (arg == "--size") {
        const std::string text = args.valueOf("--size");
        long long size = 0;
        if (!parseInteger(text, kMinLutSize, kMaxLutSize, size)) {
            fail(kExitUsage, "--size " + text + ": expected a whole number of grid points from " +
                                 std::to_string(kMinLutSize) + " to " + std::to_string(kMaxLutSize));
        }
        invocation.lutSize = static_cast<int>(size);
    } else {
        return false;
    }
    return true;
}

Invocation::Command commandNamed(const std::string& name) {
    if (name == "params") return Invocation::Params;
    if (name == "render") return Invocation::Render;
    if (name == "demo") return Invocation::Demo;
    if (name == "guide-pictures") return Invocation::GuidePictures;
    if (name == "look") return Invocation::Look;
    if (name == "lut") return Invocation::Lut;
    fail(kExitUsage, "unknown command '" + name + "': expected params, render, demo, look, lut or guide-pictures");
}

// The arguments that are not options, after the command: a render's input and output, the
// folder of guide-pictures; the other commands take none.
void takeOperands(const std::vector<std::string>& positional, Invocation& invocation) {
    if (invocation.command == Invocation::Render) {
        if (positional.size() != 2) fail(kExitUsage, "render needs an input and an output: ovhost render IN OUT");
        invocation.render.input = positional[0];
        invocation.render.output = positional[1];
    } else if (invocation.command == Invocation::GuidePictures) {
        if (positional.size() != 1) fail(kExitUsage, "guide-pictures needs a folder: ovhost guide-pictures DIR");
        invocation.guideFolder = positional[0];
    } else if (invocation.command == Invocation::Lut) {
        if (positional.size() != 1) fail(kExitUsage, "lut needs one output: ovhost lut OUT.cube|OUT.clf");
        invocation.lutPath = positional[0];
    } else if (!positional.empty()) {
        fail(kExitUsage, "unexpected argument '" + positional.front() + "'");
    }
    if (invocation.render.ffmpegWidth != 0 && invocation.command != Invocation::Look) {
        fail(kExitUsage, "--ffmpeg WxH is an option of look: ovhost look --ffmpeg WxH [look options]");
    }
}

}  // namespace

const char* usageText() {
    return "usage:\n"
           "  ovhost [--module PATH] params\n"
           "      the effect's parameters: index, type, name (indented by group), default, valid range\n"
           "  ovhost [--module PATH] render IN OUT [options]\n"
           "      IN and OUT: .png (8 or 16 bits) or .y4m (4:4:4, 4:2:2, 4:2:0 or 4:1:1 in 8, 10, 12 or\n"
           "      16 bits, video or full range); - is standard input or output (the output then has\n"
           "      the input's container: Y4M, or a stream of PNG pictures, as has a FIFO or a device\n"
           "      not named .png or .y4m); a link is followed, a FIFO or device written as it is; a clip\n"
           "      is written in its own layout, depth and range; IN may also be a JPEG or a stream of\n"
           "      PNG pictures (ffmpeg's image2pipe); a numbered series of files by its pattern\n"
           "      (frame-%04d.png), in and out\n"
           "      --set \"NAME=VALUE\"       a parameter by name, case-insensitive (degrees for angles,\n"
           "                               45 or 45deg or 45°; percent for sliders, 150 or 150%; on/off for\n"
           "                               check boxes; R,G,B, #rrggbb or #rrrrggggbbbb for colours)\n"
           "      --pick grey|white|black=R,G,B    a balance colour, turned into angle and magnitude (gray\n"
           "                               is grey; #rrggbb and #rrrrggggbbbb as for --set)\n"
           "      --pick grey|white|black@X,Y,W,H  the mean colour of that area of the first input frame\n"
           "      --reset midtones|highlights|shadows          press a range's reset button\n"
           "      --preview tonal|highlights|midtones|shadows  switch on a preview\n"
           "      --format CODE             render through another registered format (vuya Vuya VUya\n"
           "                                bgra Bgra BGra argb Argb ARgb)\n"
           "      --histogram FILE          input luma histogram: CSV, or a plot if FILE ends in .png\n"
           "                                (one plot per frame, FILE-000001.png..., for a Y4M input)\n"
           "      --stats FILE.json         per frame: histogram, tonal-range shares, clipped pixels\n"
           "      --hash                    print a digest of every output frame\n"
           "      --quiet                   no summary line\n"
           "      --jobs N                  frames rendered at once, each by its own effect instance on\n"
           "                                its own thread (default: the number of cores); written in order\n"
           "      --look FILE.look          load a look: every angle and slider it does not name returns\n"
           "                                to its default, then its lines apply in their order\n"
           "      --save-look FILE.look     write the look in force after every change (a pick as the\n"
           "                                angle and magnitude it chose)\n"
           "      --depth 8|16              bits per sample of a PNG output, rendered in that depth\n"
           "                                (default: the input's)\n"
           "      --chroma 444              write a Y4M clip with a chroma sample per pixel\n"
           "      Changes are applied in the order given; each pick's angle and magnitude are reported on\n"
           "      standard error (not with --quiet).\n"
           "  ovhost [--module PATH] demo [--out DIR]\n"
           "      renders the built-in test chart (default folder: demo-output)\n"
           "  ovhost [--module PATH] look [look options]\n"
           "      the look that the changes give, as a .look file, as the frei0r parameter string for\n"
           "      ffmpeg and as the property list for melt; with --ffmpeg WxH only the whole -vf chain\n"
           "      for frames of that size, with the pad and crop that ffmpeg's frei0r bridge needs\n"
           "  ovhost [--module PATH] lut OUT.cube|OUT.clf [--size N] [look options]\n"
           "      the look as a 3D LUT of N x N x N points (2 to 129, default 65) over RGB 0..1,\n"
           "      each computed by the module; .cube or Common LUT Format (.clf) by OUT's name\n"
           "  look options: --set, --pick (a colour: R,G,B), --reset, --look, --save-look, --quiet\n"
           "  ovhost [--module PATH] guide-pictures DIR\n"
           "      draws the pictures of the user's guide (docs/guide.md) into DIR\n"
           "exit codes: 0 done, 2 bad command line, 3 bad input, 4 output not written,\n"
           "            5 module failure, 6 out of memory\n";
}

Invocation parseCommandLine(int argc, char** argv) {
    Invocation invocation;
    std::vector<std::string> positional;
    bool commandSeen = false;
    RenderOptions& render = invocation.render;
    Arguments args(argc, argv);
    while (args.more()) {
        const std::string arg = args.next();
        if (arg == "--help" || arg == "-h" || arg == "help") {
            invocation.command = Invocation::Help;
            return invocation;
        } else if (arg == "--module") {
            invocation.modulePath = args.valueOf("--module");
        } else if (takeControlChange(arg, args, render.actions) || takeRenderOption(arg, args, render) ||
                   takeLookOption(arg, args, invocation)) {
            // taken, with its value
        } else if (arg == "--out") {
            invocation.demoFolder = args.valueOf("--out");
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            fail(kExitUsage, "unknown option '" + arg + "' (ovhost --help lists them)");
        } else if (!commandSeen) {
            commandSeen = true;
            invocation.command = commandNamed(arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (!commandSeen) fail(kExitUsage, "no command given: expected params, render, demo, look, lut or guide-pictures (ovhost --help)");
    takeOperands(positional, invocation);
    return invocation;
}

}  // namespace ovhost
