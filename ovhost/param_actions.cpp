#include "ovhost/param_actions.h"

#include <array>
#include <vector>

#include "looks/area_colour.h"
#include "ovhost/shared_names.h"
#include "ovhost/look_actions.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

int balanceColourIndex(ModuleSession& session, const std::string& which) {
    const char* name = which == "grey" ? "Set Grey Balance" : which == "white" ? "Set White Balance" : "Set Black Balance";
    return session.catalogue().resolve(name);
}

}  // namespace

void applyParamAction(ModuleSession& session, const ParamAction& action, const Frame* firstFrame,
                      std::vector<std::string>* pickReports) {
    const ParamCatalogue& catalogue = session.catalogue();
    switch (action.kind) {
        case ParamAction::Set:
            setParamFromText(session, catalogue.resolve(action.target), action.value, action.option);
            return;
        case ParamAction::PickColour: {
            const int index = balanceColourIndex(session, action.target);
            refuseIfDisabled(session, index, action.option);
            setBalanceColour(session, index, {action.numbers[0], action.numbers[1], action.numbers[2]});
            if (pickReports) pickReports->push_back(pickReport(session, action));
            return;
        }
        case ParamAction::PickArea: {
            const int index = balanceColourIndex(session, action.target);
            refuseIfDisabled(session, index, action.option);
            const int x = action.numbers[0], y = action.numbers[1], w = action.numbers[2], h = action.numbers[3];
            if (!firstFrame || x + w > firstFrame->width || y + h > firstFrame->height) {
                const std::string size = firstFrame ? std::to_string(firstFrame->width) + "x" +
                                                          std::to_string(firstFrame->height)
                                                    : std::string("empty");
                fail(kExitUsage, action.option + ": the area does not lie inside the " + size + " input frame");
            }
            const std::array<int, 3> colour = meanAreaColour(*firstFrame, x, y, w, h);
            setBalanceColour(session, index, colour);
            if (pickReports) pickReports->push_back(pickReport(session, action));
            return;
        }
        case ParamAction::Reset: {
            const std::string label = action.target == "midtones"     ? "Reset Midtones"
                                      : action.target == "highlights" ? "Reset Highlights"
                                                                      : "Reset Shadows";
            const int index = catalogue.resolve(label);
            refuseIfDisabled(session, index, action.option);
            session.paramChanged(index);
            return;
        }
        case ParamAction::Preview: {
            const std::string name = action.target == "tonal" ? "Preview Tonal Ranges"
                                                              : action.target + "/Preview Impact Area";
            setParamFromText(session, catalogue.resolve(name), "on", action.option);
            return;
        }
        case ParamAction::Look: applyLook(session, action); return;
    }
}

}  // namespace ovhost
