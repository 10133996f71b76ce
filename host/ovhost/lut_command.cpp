/*
 * Bakes the look of a module instance into a 3D LUT file. The actions from the command line are
 * applied to one session in order, previews are refused, and the LUT is then built by rendering
 * through that same session. The LUT is committed before the optional look file is written, so a
 * failure in the second leaves the first in place.
 */
#include "host/ovhost/lut_command.h"

#include <cstdio>
#include <vector>

#include "host/ovhost/controls/look_file.h"
#include "host/ovhost/engine/look_lut.h"
#include "host/ovhost/engine/module_session.h"
#include "host/ovhost/look_actions.h"
#include "host/ovhost/look_command.h"
#include "host/ovhost/media/lut_writer.h"
#include "host/ovhost/media/output_file.h"
#include "host/ovhost/ovhost_error.h"
#include "host/ovhost/param_actions.h"

namespace ovhost {

int runLut(const Invocation& invocation, const std::string& modulePath) {
    const RenderOptions& options = invocation.render;
    LutFormat format = LutFormat::Cube;
    // Checked before the module is loaded, so a name with an unknown ending costs no work and
    // touches no file.
    if (!lutFormatOfName(invocation.lutPath, format)) {
        fail(kExitUsage, "cannot tell the LUT format from '" + invocation.lutPath + "': name it .cube or .clf");
    }
    refuseAreaPicks(options, "lut");
    ModuleSession session(modulePath);
    std::vector<std::string> pickReports;
    for (const ParamAction& action : options.actions) applyParamAction(session, action, nullptr, &pickReports);
    // Has to follow the actions, since one of them may switch a preview on, and precede the
    // rendering, which would bake the preview into the LUT.
    refusePreviews(session, "lut");
    if (!options.quiet) {
        for (const std::string& report : pickReports) std::fprintf(stderr, "ovhost: %s\n", report.c_str());
    }

    const Lut3d lut = lookLut(session, [&session](Frame& input, Frame& output) { session.render(input, output); },
                              invocation.lutSize);

    // Opened after the LUT has been computed: a failed render leaves no temporary file and an
    // existing destination unchanged.
    OutputFile output(invocation.lutPath);
    writeLut(lut, format, output.file(), output.displayName());
    output.commit();
    if (!options.saveLookPath.empty()) writeTextFile(lookFileTextOf(session), options.saveLookPath);
    if (!options.quiet) {
        std::fprintf(stderr, "ovhost: %dx%dx%d LUT written to %s\n", lut.size, lut.size, lut.size,
                     output.displayName().c_str());
    }
    return kExitOk;
}

}  // namespace ovhost
