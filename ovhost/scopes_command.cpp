/*
 * Runs a single frame through the module and writes a sheet of scopes comparing input with output,
 * and with a reference picture if one is named. The parameter actions must be applied before the
 * render, as they set up the session it uses. The session then also supplies the text of the saved
 * look.
 */
#include "ovhost/scopes_command.h"

#include <cstdio>
#include <vector>

#include "looks/colour_matrix.h"
#include "looks/look_controls.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/input_frame.h"
#include "ovhost/look_actions.h"
#include "ovhost/media/output_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"
#include "scopes/scope_sheet.h"

namespace ovhost {

int runScopes(const Invocation& invocation, const std::string& modulePath) {
    const RenderOptions& options = invocation.render;
    Frame input = readInputFrame(options.input, 1);
    const std::string& referencePath = invocation.match.reference;
    const Frame reference = referencePath.empty() ? Frame() : readInputFrame(referencePath, 1);

    ModuleSession session(modulePath);
    std::vector<std::string> pickReports;
    for (const ParamAction& action : options.actions) applyParamAction(session, action, &input, &pickReports);
    // Comes after the actions so that it judges the settings they leave behind.
    refusePreviews(session, "scopes");
    if (!options.quiet) {
        for (const std::string& report : pickReports) std::fprintf(stderr, "ovhost: %s\n", report.c_str());
    }
    Frame output(input.width, input.height, input.format);
    session.render(input, output);

    // A matrix given in the options wins; otherwise the input's height picks the default.
    const ColourMatrix matrix = options.matrix ? *options.matrix : defaultMatrixFor(input.height);
    const Frame sheet = scopes::drawScopeSheet("Scopes of " + options.input, input, output, matrix,
                                               referencePath.empty() ? nullptr : &reference);
    OutputFile file(options.output);
    writePng(sheet, false, file.file(), file.displayName());
    file.commit();
    // Saved only after the sheet is committed, so an error thrown while writing the sheet leaves
    // no new look file.
    if (!options.saveLookPath.empty()) writeTextFile(lookFileTextOf(session), options.saveLookPath);
    if (!options.quiet) {
        std::fprintf(stderr, "ovhost: scopes (%s) written to %s\n", colourMatrixInfo(matrix).displayName,
                     file.displayName().c_str());
    }
    return kExitOk;
}

}  // namespace ovhost
