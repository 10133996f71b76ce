/*
 * Carries out one ParamAction on a module session. The action's target is turned into a control's
 * label, the catalogue resolves the label to an index, and the control at that index is then set,
 * picked or pressed. Picks and resets first ask whether the control is disabled, so that a refusal
 * comes before any change. Warnings and pick results go to the optional `reports`, while failures
 * leave as exceptions.
 */
#include "ovhost/param_actions.h"

#include <array>
#include <optional>
#include <vector>

#include "looks/area_colour.h"
#include "looks/range_control_names.h"
#include "protocol/tonal_ranges.h"
#include "ovhost/shared_names.h"
#include "ovhost/look_actions.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// The command line admits only the rows' words; any other word falls to the last row.
const ovfx::TonalRangeRow& rangeOfPick(const std::string& which) {
    const ovfx::TonalRangeRow* row = ovfx::tonalRangeOfPick(which);
    return row != nullptr ? *row : ovfx::kTonalRanges[ovfx::kTonalRangeCount - 1];
}

// The counterpart of rangeOfPick for --reset, whose targets come from the table's word column and
// not from its pick column.
const ovfx::TonalRangeRow& rangeOfWord(const std::string& which) {
    const ovfx::TonalRangeRow* row = ovfx::tonalRangeOfWord(which);
    return row != nullptr ? *row : ovfx::kTonalRanges[ovfx::kTonalRangeCount - 1];
}

int balanceColourIndex(ModuleSession& session, const std::string& which) {
    return session.catalogue().resolve(rangeOfPick(which).colourLabel);
}

}  // namespace

void applyParamAction(ModuleSession& session, const ParamAction& action, const Frame* firstFrame,
                      std::vector<std::string>* reports) {
    const ParamCatalogue& catalogue = session.catalogue();
    switch (action.kind) {
        case ParamAction::Set: {
            const std::optional<std::string> warning =
                setParamFromText(session, catalogue.resolve(action.target), action.value, action.option);
            // Without `reports` the warning is dropped; the value has been set either way.
            if (warning && reports) reports->push_back(*warning);
            return;
        }
        case ParamAction::PickColour: {
            const int index = balanceColourIndex(session, action.target);
            refuseIfDisabled(session, index, action.option);
            setBalanceColour(session, index, {action.numbers[0], action.numbers[1], action.numbers[2]});
            // Reported after the colour is set, because only then has the module chosen the angle
            // and magnitude to report.
            if (reports) reports->push_back(pickReport(session, action));
            return;
        }
        case ParamAction::PickArea: {
            const int index = balanceColourIndex(session, action.target);
            refuseIfDisabled(session, index, action.option);
            const int x = action.numbers[0], y = action.numbers[1], w = action.numbers[2], h = action.numbers[3];
            // The null test guards the reads of the size, here and in the message. An area may
            // touch the edge: in a frame 100 wide, X 90 with W 10 is accepted and W 11 is refused.
            // Negative numbers are not tested, as takePick admits none.
            if (!firstFrame || x + w > firstFrame->width || y + h > firstFrame->height) {
                const std::string size = firstFrame ? std::to_string(firstFrame->width) + "x" +
                                                          std::to_string(firstFrame->height)
                                                    : std::string("empty");
                fail(kExitUsage, action.option + ": the area does not lie inside the " + size + " input frame");
            }
            // Once the area is reduced to one colour, the pick goes on exactly as a typed colour
            // does.
            const std::array<int, 3> colour = meanAreaColour(*firstFrame, x, y, w, h);
            setBalanceColour(session, index, colour);
            if (reports) reports->push_back(pickReport(session, action));
            return;
        }
        case ParamAction::Reset: {
            const int index = catalogue.resolve(rangeOfWord(action.target).resetLabel);
            refuseIfDisabled(session, index, action.option);
            // A button has no value to write, so announcing the change is the press itself.
            session.paramChanged(index);
            return;
        }
        case ParamAction::Preview: {
            // The exact comparison works because takePreview stores the list's spelling, whatever
            // case the user typed.
            const std::string name = action.target == "tonal" ? "Preview Tonal Ranges"
                                                              : impactAreaControlName(action.target);
            // Goes through the same path as a typed "=on", so a preview switched on here and one
            // switched on by --set behave alike.
            setParamFromText(session, catalogue.resolve(name), "on", action.option);
            return;
        }
        case ParamAction::Look: {
            const std::vector<std::string> warnings = applyLook(session, action);
            if (reports) reports->insert(reports->end(), warnings.begin(), warnings.end());
            return;
        }
    }
}

}  // namespace ovhost
