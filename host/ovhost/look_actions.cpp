/*
 * Moves looks between text and a session's parameter records. Loading parses and checks the whole
 * look first, then resets the look controls to their defaults and lays the file's values on top,
 * telling the module about supervised parameters along the way. Reading back uses an accessor over
 * the same live records, so a saved look or a pick report shows the values the module has left
 * there. The remaining helpers refuse an instance with a checked box and write text through an
 * output that is committed last.
 */
#include "host/ovhost/look_actions.h"

#include <cstdio>

#include "host/ovhost/controls/balance_controls.h"
#include "host/ovhost/media/output_file.h"
#include "host/ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// A write to a record alone goes unnoticed by the module; parameters flagged for supervision also
// need this call so that it can react, as it does to a user's change.
void notify(ModuleSession& session, int index) {
    if (session.param(index).flags & ovfx::kParamFlagSupervise) session.paramChanged(index);
}

void refuseIfDisabled(ModuleSession& session, int index, const std::string& option) {
    if (session.param(index).uiFlags & ovfx::kParamUiFlagDisabled) {
        fail(kExitUsage, option + ": '" + session.catalogue().uniqueName(index) +
                             "' is disabled while a preview is on");
    }
}

void applyValue(ModuleSession& session, const LookValue& value) {
    ovfx::ParamRecord& record = session.param(value.index);
    switch (value.type) {
        case ovfx::Angle: record.u.angle.value = value.angle; break;
        case ovfx::FloatSlider: record.u.slider.value = value.percent; break;
        case ovfx::Color:
            record.u.color.value.red = static_cast<std::uint8_t>(value.colour[0]);
            record.u.color.value.green = static_cast<std::uint8_t>(value.colour[1]);
            record.u.color.value.blue = static_cast<std::uint8_t>(value.colour[2]);
            break;
        // Leaves without notifying, because no record was changed for a type outside the three
        // above.
        default: return;
    }
    notify(session, value.index);
}

}  // namespace

// The returned function holds a reference to the session, so it must not outlive it. It reads the
// record at the time of the call, not a snapshot.
RecordOf recordsOf(ModuleSession& session) {
    return [&session](int index) -> const ovfx::ParamRecord& { return session.param(index); };
}

void applyLook(ModuleSession& session, const ParamAction& look) {
    const ParamCatalogue& catalogue = session.catalogue();
    // Parsing comes before any write: if it throws, the records are still untouched.
    const std::vector<LookValue> values = parseLook(look.value, look.target, catalogue, recordsOf(session));
    std::vector<int> defaulted;
    for (const ParamEntry& entry : catalogue.entries()) {
        if (isLookControl(session.param(entry.index))) defaulted.push_back(entry.index);
    }
    for (int index : defaulted) refuseIfDisabled(session, index, look.option);
    // The reset list covers look controls, while the lines may also name colour controls, so both
    // lists are checked before the first write.
    for (const LookValue& value : values) refuseIfDisabled(session, value.index, look.option);

    for (int index : defaulted) {
        ovfx::ParamRecord& record = session.param(index);
        // A look control that is not an angle is treated as a slider here, so a new kind accepted
        // by isLookControl would need its own branch.
        if (record.type == ovfx::Angle) {
            record.u.angle.value = record.u.angle.defaultValue;
        } else {
            record.u.slider.value = record.u.slider.defaultValue;
        }
        notify(session, index);
    }
    // Runs after the defaults so that the file's values win; when two lines set the same control,
    // the later one stays.
    for (const LookValue& value : values) applyValue(session, value);
}

std::string lookFileTextOf(ModuleSession& session) { return lookFileText(session.catalogue(), recordsOf(session)); }

std::string pickReport(ModuleSession& session, const ParamAction& pick) {
    const BalanceControls* controls = balanceControlsOf(pick.target);
    // A target without balance controls has no angle or magnitude to report, so the option text
    // stands alone.
    if (!controls) return pick.option;
    const ParamCatalogue& catalogue = session.catalogue();
    const int angle = catalogue.resolve(controls->angle);
    const int magnitude = catalogue.resolve(controls->magnitude);
    return pick.option + ": " + catalogue.uniqueName(angle) + " = " + angleText(session.param(angle).u.angle.value) +
           ", " + catalogue.uniqueName(magnitude) + " = " + percentText(session.param(magnitude).u.slider.value);
}

void refusePreviews(ModuleSession& session, const std::string& command) {
    for (const ParamEntry& entry : session.catalogue().entries()) {
        const ovfx::ParamRecord& record = session.param(entry.index);
        // Any checkbox with a nonzero value counts as a preview. A new checkbox with another
        // purpose would be refused here too.
        if (record.type == ovfx::CheckBox && record.u.checkBox.value != 0) {
            fail(kExitUsage, command + ": '" + session.catalogue().uniqueName(entry.index) +
                                 "' is on: a preview is a view of the ranges, not part of a look, and cannot be baked");
        }
    }
}

void writeTextFile(const std::string& text, const std::string& path) {
    OutputFile output(path);
    // A short write throws before commit(), and the destructor of the output then removes the
    // temporary file. Empty text passes, since 0 equals 0, and gives an empty file.
    if (std::fwrite(text.data(), 1, text.size(), output.file()) != text.size()) {
        fail(kExitOutput, "cannot write '" + output.displayName() + "'");
    }
    output.commit();
}

}  // namespace ovhost
