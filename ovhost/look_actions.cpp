/*
 * Small steps around a module session that commands share: load a look into it, word what a pick
 * left in its controls, and write a text to an output. The session holds the state, so a pick must
 * be applied before its report is asked for.
 */
#include "ovhost/look_actions.h"

#include <cstdio>

#include "looks/balance_controls.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/output_file.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

std::vector<std::string> applyLook(ModuleSession& session, const ParamAction& look) {
    return applyLookText(session, look.value, look.target, look.option);
}

std::string pickReport(ModuleSession& session, const ParamAction& pick) {
    const BalanceControls* controls = balanceControlsOf(pick.target);
    // Without balance controls there is no angle or magnitude to read back.
    if (!controls) return pick.option;
    const ParamCatalogue& catalogue = session.catalogue();
    const int angle = catalogue.resolve(controls->angle);
    const int magnitude = catalogue.resolve(controls->magnitude);
    return pick.option + ": " + catalogue.uniqueName(angle) + " = " + angleText(session.param(angle).u.angle.value) +
           ", " + catalogue.uniqueName(magnitude) + " = " + percentText(session.param(magnitude).u.slider.value);
}

void writeTextFile(const std::string& text, const std::string& path) {
    OutputFile output(path);
    if (std::fwrite(text.data(), 1, text.size(), output.file()) != text.size()) {
        fail(kExitOutput, "cannot write '" + output.displayName() + "'");
    }
    // A short write has already left through fail(), so commit() sees only complete text.
    output.commit();
}

}  // namespace ovhost
