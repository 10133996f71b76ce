// The command line of ovhost:
//   ovhost [--module PATH] params
//   ovhost [--module PATH] render IN OUT [--set "NAME=VALUE"] [--pick grey|white|black=R,G,B]
//          [--pick grey|white|black@X,Y,W,H] [--reset midtones|highlights|shadows]
//          [--preview tonal|highlights|midtones|shadows] [--format CODE] [--histogram FILE]
//          [--stats FILE.json] [--hash] [--quiet] [--jobs N] [--chroma 444]
//   ovhost [--module PATH] demo [--out DIR]
#pragma once

#include <string>
#include <vector>

#include "pixels/pixel_formats.h"

namespace ovhost {

// One change of the effect's controls, applied in command-line order.
struct ParamAction {
    enum Kind { Set, PickColour, PickArea, Reset, Preview };
    Kind kind = Set;
    std::string target;  // Set: the parameter name; else grey/white/black, a range or a preview
    std::string value;   // Set: the value text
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
    bool chroma444 = false;  // a Y4M clip is written with a chroma sample per pixel, whatever it had
};

struct Invocation {
    enum Command { Help, Params, Render, Demo };
    Command command = Help;
    std::string modulePath;  // empty: the default module
    RenderOptions render;
    std::string demoFolder = "demo-output";
};

// Throws a usage error naming the offending argument.
Invocation parseCommandLine(int argc, char** argv);

const char* usageText();

}  // namespace ovhost
