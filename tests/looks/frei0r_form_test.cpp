// The frei0r form of a look: each control on the filter's 0..1 scale, the ffmpeg, melt and
// GStreamer texts, and the controls that the filter cannot reach exactly.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "designer/effect_session.h"
#include "looks/control_changes.h"
#include "looks/frei0r_form.h"
#include "looks/look_controls.h"

namespace looks {
namespace {

// No colour gives any pick, so the balance values beyond the filter's scale stay inexact.
std::optional<PickedColour> noPick(const BalanceControls&, const std::array<int, 3>&, std::optional<std::int32_t>,
                                   std::optional<double>) {
    return std::nullopt;
}

// An empty look leaves the controls at their defaults, and an empty inexact means that the filter
// reaches every control exactly.
struct FormCase {
    const char* what;
    const char* look;
    std::string melt;
    std::string inexact;  // "; " between the controls
};

// Each look text goes through applyLookText into a session, and frei0rFormOf turns the session's
// records into filter values. A slider is divided by its range, 140 / 200 = 0.7, and an angle by
// one turn, 90 / 360 = 0.25. Angles outside one turn are folded first: 450 - 360 = 90 gives 0.25,
// and -90 + 360 = 270 gives 0.75. A magnitude of 150 is held at the end of the scale, 1.
TEST(Frei0rForm, ValuesOnTheFiltersScale) {
    const FormCase cases[] = {
        {"the defaults", "", "frei0r.ovfx_three_way", ""},
        {"a slider across its valid range", "Midtones Saturation = 140",
         "frei0r.ovfx_three_way \"Midtones Saturation=0.7\"", ""},
        {"an angle as a part of one turn", "Midtones Hue Angle = 90", "frei0r.ovfx_three_way \"Midtones Hue Angle=0.25\"", ""},
        {"an angle beyond one turn, folded", "Midtones Hue Angle = 450",
         "frei0r.ovfx_three_way \"Midtones Hue Angle=0.25\"",
         "Midtones Hue Angle: 450 deg lies outside 0 to 360 deg; the filter takes it folded into one turn, which may "
         "round differently"},
        {"a balance angle that no pick gives", "Shadows Balance Angle = -90",
         "frei0r.ovfx_three_way \"Shadows Balance Angle=0.75\"",
         "Shadows Balance Angle: -90 deg lies outside 0 to 360 deg; the filter takes it folded into one turn, which "
         "may round differently, and no colour pick gives it"},
        {"a picked magnitude above its slider", "Highlights Balance Magnitude = 150",
         "frei0r.ovfx_three_way \"Highlights Balance Magnitude=1\"",
         "Highlights Balance Magnitude: 150 % lies outside the slider; the filter takes its nearer end, and no colour "
         "pick gives it"},
    };
    for (const FormCase& c : cases) {
        // The melt text names the controls that differ from their defaults, so a value left over
        // from an earlier case would show up in it.
        designer::EffectSession controls;
        applyLookText(controls, c.look, "t.look", "--look");
        // noPick matters for the balance controls: their messages end with "no colour pick gives
        // it", while the hue angle folded in the same way has no such ending.
        const Frei0rForm form = frei0rFormOf(controls.catalogue(), recordsOf(controls), noPick);
        EXPECT_EQ(meltFilterText(form), c.melt) << c.what;
        std::string inexact;
        for (const std::string& line : form.inexact) inexact += (inexact.empty() ? "" : "; ") + line;
        EXPECT_EQ(inexact, c.inexact) << c.what;
    }
}

// The ffmpeg form has no names, so the position of a value says which control it sets. Controls
// before the last changed one must be written even at their defaults, and those after it can be
// dropped; with nothing changed, the filter stands without values.
TEST(Frei0rForm, FfmpegTakesValuesByPositionUpToTheLastChanged) {
    designer::EffectSession controls;
    EXPECT_EQ(ffmpegFilterText(frei0rFormOf(controls.catalogue(), recordsOf(controls), noPick)), "frei0r=ovfx_three_way");
    applyLookText(controls, "Midtones Saturation = 140", "t.look", "--look");
    const Frei0rForm form = frei0rFormOf(controls.catalogue(), recordsOf(controls), noPick);
    const std::string filter = ffmpegFilterText(form);
    // If the text had no '|', rfind would return npos, npos + 1 would wrap to 0, and the whole
    // text would be compared with "0.7" and fail.
    EXPECT_EQ(filter.substr(filter.rfind('|') + 1), "0.7");
    const std::string flags = ":flags=accurate_rnd+full_chroma_int+full_chroma_inp";
    // The matrix and range given here appear in both scale steps, into bgra and back out, so the
    // round trip uses the same colour conversion both ways.
    EXPECT_EQ(ffmpegChainText(form, 1920, 1080, {"bt709", "tv"}),
              "scale=in_color_matrix=bt709:in_range=tv" + flags + ",format=bgra," + filter +
                  ",scale=out_color_matrix=bt709:out_range=tv" + flags);
    // A width of 854 is padded to 864 before the filter and cropped back right after it, both at
    // offset 0,0, so the picture stays in place. The 1920x1080 chain above needs neither step.
    EXPECT_EQ(ffmpegChainText(form, 854, 480, {"bt601", "pc"}),
              "scale=in_color_matrix=bt601:in_range=pc" + flags + ",format=bgra,pad=864:480:0:0," + filter +
                  ",crop=854:480:0:0,scale=out_color_matrix=bt601:out_range=pc" + flags);
}

// GStreamer's property names: punctuation and spaces each a '-', a colour as three channels on
// 0..1, a check box as a boolean; a picked magnitude left out at its default.
TEST(Frei0rForm, GstPropertiesByGStreamersNames) {
    designer::EffectSession controls;
    applyLookText(controls, "Highlights Balance Magnitude = 150", "t.look", "--look");
    setParamFromText(controls, controls.catalogue().resolve("Highlights/Preview Impact Area"), "on", "--set");
    const int magnitude = controls.catalogue().resolve("Highlights Balance Magnitude");
    const int angle = controls.catalogue().resolve("Highlights Balance Angle");
    // This finder answers with the angle and magnitude that the controls hold when it is called,
    // so its colour fits them exactly and can be written in their place.
    const PickFinder pickOf51 = [&](const BalanceControls&, const std::array<int, 3>&, std::optional<std::int32_t>,
                                    std::optional<double>) -> std::optional<PickedColour> {
        return PickedColour{{255, 0, 51}, controls.param(angle).u.angle.value, controls.param(magnitude).u.slider.value};
    };
    // The look never set a white balance colour: the pick supplies it, and the balance angle and
    // magnitude drop out of the text. The channels are divided by 255, so 255, 0, 51 become 1, 0
    // and 0.2.
    EXPECT_EQ(gstElementText(frei0rFormOf(controls.catalogue(), recordsOf(controls), pickOf51)),
              "frei0r-filter-three-way-color-corrector highlights--whites--preview-impact-area=true "
              "set-white-balance-r=1 set-white-balance-g=0 set-white-balance-b=0.2");
}

}  // namespace
}  // namespace looks
