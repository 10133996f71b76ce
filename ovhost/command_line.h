// The command line of ovhost: what it asks for, and the parser that reads it from the tables of
// commands (command_table.h) and options (option_table.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "looks/colour_matrix.h"
#include "ovhost/shared_names.h"
#include "pixels/pixel_formats.h"

namespace ovhost {

// One change of the effect's controls, applied in command-line order.
struct ParamAction {
    enum Kind { Set, PickColour, PickArea, Reset, Preview, Look };
    Kind kind = Set;
    std::string target;  // Set: the parameter name; Look: the file; else grey/white/black, a range or a preview
    std::string value;   // Set: the value text; Look: the file's text, read once for every instance
    int numbers[4] = {};  // PickColour: R, G, B; PickArea: X, Y, W, H
    std::string option;  // the option as written, for messages
};

struct RenderOptions {
    std::string input;
    std::string output;
    std::vector<ParamAction> actions;
    bool hasFormat = false;
    ovfx::pixels::PixelFormat format = 0;
    std::string histogramPath;
    std::string statsPath;
    bool hash = false;
    bool quiet = false;
    int jobs = 0;  // frames rendered at once, 1..kMaxJobs; 0: defaultJobCount()
    std::string saveLookPath;  // --save-look: the look in force after every change
    int ffmpegWidth = 0;       // look --ffmpeg WxH: the frame size of the -vf chain; 0: none asked for
    int ffmpegHeight = 0;
    bool gst = false;          // look --gst: the GStreamer element alone
    // Bits per sample (32: float) of a still output, and of the pictures rendered for it; 0: the input's.
    int depth = 0;
    bool chroma444 = false;  // a Y4M clip is written with a chroma sample per pixel, whatever it had
    bool chroma420 = false;  // a JPEG output has a chroma sample per 2x2 pixels
    int quality = 0;         // of a JPEG output, 1 to 100; 0: the default
    // The Y'CbCr matrix of a Y4M input and output and of a printed chain; none: the default of
    // the frame's height.
    std::optional<ColourMatrix> matrix;
    bool fullRange = false;  // look --ffmpeg --range pc: the chain's Y'CbCr is full range
};

// The grid of `ovhost lut`: kMinLutSize to kMaxLutSize points on each axis.
inline constexpr int kMinLutSize = 2;
inline constexpr int kMaxLutSize = 129;
inline constexpr int kDefaultLutSize = 65;

// The frames of a clip that --frame may name, counted from 1.
inline constexpr long long kMaxFrameNumber = 2147483647;

// `ovhost match`: the pictures and the areas whose statistics are matched.
struct MatchRequest {
    std::string shot;
    std::string reference;       // --to; scopes takes it too
    bool hasRegion = false;      // --region X,Y,W,H of the shot; else the whole picture
    int region[4] = {};
    bool hasReferenceRegion = false;  // --ref-region, of the reference
    int referenceRegion[4] = {};
    long long frame = 1;          // --frame N of a clip, counted from 1
    bool saturation = true;       // false: --no-saturation
};

struct Invocation {
    enum Command { Help, Params, Render, Demo, Look, Lut, GuidePictures, Match, Scopes };
    Command command = Help;
    std::string modulePath;  // empty: the default module
    RenderOptions render;
    std::string demoFolder = "demo-output";
    std::string lutPath;  // lut: OUT
    int lutSize = kDefaultLutSize;
    std::string guideFolder;  // guide-pictures: where the pictures go
    MatchRequest match;
};

// Throws a usage error naming the offending argument.
Invocation parseCommandLine(int argc, char** argv);

}  // namespace ovhost
