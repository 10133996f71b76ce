/*
 * Turns the command line's changes into a look and prints it as text that other programs take. The
 * changes go into one module session in order; the frei0r form and the look text are then both
 * read from that session, so nothing may alter it in between. Standard output carries only the
 * result, while reports and warnings go to standard error, so the output can be piped.
 */
#include "ovhost/look_command.h"

#include <cstdio>
#include <vector>

#include "looks/colour_matrix.h"
#include "looks/frei0r_form.h"
#include "ovhost/shared_names.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/look_actions.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"
#include "ovhost/pick_search.h"

namespace ovhost {

// Compares the kind only, so picks that give a colour pass. The first area pick ends the command,
// and the message shows how to write it with a colour instead.
void refuseAreaPicks(const RenderOptions& options, const std::string& command) {
    for (const ParamAction& action : options.actions) {
        if (action.kind == ParamAction::PickArea) {
            fail(kExitUsage, action.option + ": " + command + " has no input frame to pick from; give the colour: " +
                                 action.target + "=R,G,B");
        }
    }
}

int runLook(const RenderOptions& options, const std::string& modulePath) {
    // Comes before the session, so a usage error costs no module load, and before the loop below,
    // which has no frame to hand to a pick.
    refuseAreaPicks(options, "look");
    ModuleSession session(modulePath);
    std::vector<std::string> pickReports;
    for (const ParamAction& action : options.actions) applyParamAction(session, action, nullptr, &pickReports);
    refusePreviews(session, "look");
    if (!options.quiet) {
        for (const std::string& report : pickReports) std::fprintf(stderr, "ovhost: %s\n", report.c_str());
    }

    // The search is given the module's path, not this session. The callback lets frei0rFormOf()
    // ask it for a pick for a balance range; an angle or magnitude may come without a value.
    PickSearch search(modulePath);
    const Frei0rForm form = frei0rFormOf(session.catalogue(), recordsOf(session),
                                         [&](const BalanceControls& range, const std::array<int, 3>& tryFirst,
                                             std::optional<std::int32_t> angle, std::optional<double> magnitude) {
                                             return search.find(range, tryFirst, angle, magnitude);
                                         });
    // Taken once, so the printed look and the saved one are the same text.
    const std::string lookText = lookFileTextOf(session);
    if (options.ffmpegWidth != 0 || options.gst) {
        if (options.ffmpegWidth != 0) {
            // An explicit matrix wins; otherwise the frame height that came with the width
            // decides.
            const ColourMatrix matrix = options.matrix ? *options.matrix : defaultMatrixFor(options.ffmpegHeight);
            const FfmpegYuvForm yuv{colourMatrixInfo(matrix).name, options.fullRange ? "pc" : "tv"};
            std::printf("%s\n", ffmpegChainText(form, options.ffmpegWidth, options.ffmpegHeight, yuv).c_str());
            if (!options.quiet) {
                std::fprintf(stderr, "ovhost: the chain converts by %s %s range into the filter's 8-bit RGBA, as the "
                                     "frei0r API has it; for deeper colour render the Y4M with ovhost\n",
                             colourMatrixInfo(matrix).displayName, options.fullRange ? "full" : "video");
            }
        }
        // Not an alternative to the ffmpeg chain: with both options set, the chain is the first
        // line and this the second.
        if (options.gst) std::printf("%s\n", gstElementText(form).c_str());
    } else {
        std::printf("%s", lookText.c_str());
        std::printf("# ffmpeg: -vf \"format=bgra,FILTER,format=...\" (8-bit RGBA, as frei0r has it: for deeper "
                    "colour render the Y4M with ovhost; look --ffmpeg WxH prints the whole chain)\n%s\n",
                    ffmpegFilterText(form).c_str());
        std::printf("# melt: -filter FILTER\n%s\n", meltFilterText(form).c_str());
        std::printf("# gst-launch-1.0: ... ! videoconvert ! FILTER ! videoconvert ! ...\n%s\n", gstElementText(form).c_str());
        std::printf("# each finds the filter in FREI0R_PATH, else in its frei0r folders (lib/frei0r-1)\n");
    }
    // Printed even when quiet, since it concerns whether the result is right.
    for (const std::string& reason : form.inexact) {
        std::fprintf(stderr, "ovhost: the frei0r form is not exact: %s\n", reason.c_str());
    }
    // printf() only fills a buffer, so a full disk may first show here. Failing now also means
    // that no look file is saved.
    if (std::fflush(stdout) != 0) fail(kExitOutput, "cannot write to standard output");
    if (!options.saveLookPath.empty()) writeTextFile(lookText, options.saveLookPath);
    return kExitOk;
}

}  // namespace ovhost
