/*
 * Finds the look that brings one picture's tonal ranges to another's and prints it. Both pictures
 * are read first, then the command line's changes are applied to a session, and matchLook() works
 * on that session by rendering through it. The look text is read from the session afterwards, so
 * it must follow the match.
 */
#include "ovhost/match_command.h"

#include <cstdio>
#include <vector>

#include "looks/look_controls.h"
#include "matching/look_match.h"
#include "matching/match_report.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/input_frame.h"
#include "ovhost/look_actions.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"

namespace ovhost {

namespace {

// The four numbers are used only when `given` is set; otherwise the region is the whole picture.
matching::Region regionOf(bool given, const int (&numbers)[4], const Frame& picture) {
    if (!given) return matching::wholePicture(picture);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

int runMatch(const Invocation& invocation, const std::string& modulePath) {
    const MatchRequest& request = invocation.match;
    const RenderOptions& options = invocation.render;
    // Checked before any picture is read or the module loaded.
    if (request.reference.empty()) fail(kExitUsage, "match needs a reference: --to REF");
    // One number serves both inputs, so two clips are compared at the same frame.
    const Frame shot = readInputFrame(request.shot, request.frame);
    const Frame reference = readInputFrame(request.reference, request.frame);

    ModuleSession session(modulePath);
    // The shot is passed along, so an area pick has a picture here. No pick reports are collected.
    for (const ParamAction& action : options.actions) applyParamAction(session, action, &shot, nullptr);
    refusePreviews(session, "match");
    const matching::MatchResult result = matching::matchLook(
        session, [&session](Frame& input, Frame& output) { session.render(input, output); },
        {&shot, regionOf(request.hasRegion, request.region, shot), request.shot},
        {&reference, regionOf(request.hasReferenceRegion, request.referenceRegion, reference), request.reference},
        {request.saturation});

    const std::string lookText = lookFileTextOf(session);
    std::printf("%s", lookText.c_str());
    if (std::fflush(stdout) != 0) fail(kExitOutput, "cannot write to standard output");
    if (!options.quiet) {
        for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) {
            // Results are indexed by the range's id, not by its place in the table.
            std::fprintf(stderr, "ovhost: %s\n",
                         matching::matchReportLine(row, result.ranges[static_cast<std::size_t>(row.id)]).c_str());
        }
    }
    if (!options.saveLookPath.empty()) writeTextFile(lookText, options.saveLookPath);
    return kExitOk;
}

}  // namespace ovhost
