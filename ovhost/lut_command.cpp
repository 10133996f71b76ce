/*
 * Bakes the look that the changes give into a 3D LUT file. The format comes from the output's
 * name, the changes go into a module session, and lookLut() samples that session through a render
 * callback. The output is opened only once the LUT exists, so a failure while computing it leaves
 * the path untouched.
 */
#include "ovhost/lut_command.h"

#include <cstdio>
#include <vector>

#include "looks/look_file.h"
#include "looks/look_lut.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/look_actions.h"
#include "ovhost/look_command.h"
#include "looks/lut_writer.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/output_file.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"

namespace ovhost {

int runLut(const Invocation& invocation, const std::string& modulePath) {
    const RenderOptions& options = invocation.render;
    // A starting value only: the command ends if the name below does not settle the format.
    LutFormat format = LutFormat::Cube;
    if (!lutFormatOfName(invocation.lutPath, format)) {
        fail(kExitUsage, "cannot tell the LUT format from '" + invocation.lutPath + "': name it .cube or .clf");
    }
    refuseAreaPicks(options, "lut");
    ModuleSession session(modulePath);
    std::vector<std::string> pickReports;
    for (const ParamAction& action : options.actions) applyParamAction(session, action, nullptr, &pickReports);
    refusePreviews(session, "lut");
    if (!options.quiet) {
        for (const std::string& report : pickReports) std::fprintf(stderr, "ovhost: %s\n", report.c_str());
    }

    const Lut3d lut = lookLut(session, [&session](Frame& input, Frame& output) { session.render(input, output); },
                              invocation.lutSize);

    OutputFile output(invocation.lutPath);
    writeLut(lut, format, output.file(), output.displayName());
    output.commit();
    // Saved after the LUT is committed, so a failure here leaves the finished LUT in place.
    if (!options.saveLookPath.empty()) writeTextFile(lookFileTextOf(session), options.saveLookPath);
    if (!options.quiet) {
        // A size of 33 reads as 33x33x33.
        std::fprintf(stderr, "ovhost: %dx%dx%d LUT written to %s\n", lut.size, lut.size, lut.size,
                     output.displayName().c_str());
    }
    return kExitOk;
}

}  // namespace ovhost
