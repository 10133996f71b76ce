/*
 * Loads the input into one long-lived session and, if it is accepted, checks the save and load
 * round trip. Each load goes through refusal(), which resets the controls first, so a comparison
 * sees only what the text set. The result is empty when all holds, else the first problem found.
 */
#include "fuzz/look_file_check.h"

#include <exception>
#include <optional>
#include <vector>

#include "designer/effect_session.h"
#include "fuzz/message_check.h"
#include "looks/look_controls.h"
#include "looks/looks_error.h"

namespace ovfx::fuzz {

namespace {

constexpr const char* kFileName = "fuzz.look";
constexpr const char* kOption = "--look";

designer::EffectSession& controls() {
    static designer::EffectSession instance;
    return instance;
}

// The angles and sliders in force, which are all that a look holds.
struct LookState {
    std::vector<std::int32_t> angles;
    std::vector<double> percents;
    // Doubles are compared without a tolerance, so the saved text must carry enough digits to give
    // back the same value.
    bool operator==(const LookState& other) const { return angles == other.angles && percents == other.percents; }
};

LookState lookState(designer::EffectSession& instance) {
    LookState state;
    for (const looks::ParamEntry& entry : instance.catalogue().entries()) {
        const ParamRecord& record = instance.param(entry.index);
        if (record.type == Angle) state.angles.push_back(record.u.angle.value);
        if (record.type == FloatSlider) state.percents.push_back(record.u.slider.value);
    }
    return state;
}

// Loads `text` into a new instance's controls: nothing when it loads, else the look error.
std::optional<looks::LooksError> refusal(designer::EffectSession& instance, const std::string& text) {
    instance.reset();
    try {
        looks::applyLookText(instance, text, kFileName, kOption);
    } catch (const looks::LooksError& error) {
        // Other exception types pass through to checkLookFile, which reports them as unexpected.
        return error;
    }
    return std::nullopt;
}

}  // namespace

std::string checkLookFile(const std::uint8_t* data, std::size_t size) {
    designer::EffectSession& instance = controls();
    // The explicit size keeps zero bytes in the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (const std::optional<looks::LooksError> error = refusal(instance, text)) {
            if (error->kind() != looks::ErrorKind::BadLook) {
                return std::string("an error other than a look error: ") + error->what();
            }
            return messageProblem(error->what());
        }
        // Read before the next refusal() call, which resets the controls and loads the saved text
        // over them.
        const LookState accepted = lookState(instance);
        const std::string saved = looks::lookFileTextOf(instance);
        if (const std::optional<looks::LooksError> error = refusal(instance, saved)) {
            return std::string("the saved look is refused: ") + error->what() + "\n" + saved;
        }
        if (!(lookState(instance) == accepted)) return "the saved look loads as other values:\n" + saved;
        // The text is compared as well because it also covers what LookState leaves out, such as
        // the order of the lines.
        if (looks::lookFileTextOf(instance) != saved) return "the saved look saves again as other text:\n" + saved;
    } catch (const std::exception& error) {
        return std::string("an unexpected exception: ") + error.what();
    }
    return {};
}

}  // namespace ovfx::fuzz
