// A single control set from text, as --set sets it: the value stored, or exactly the message.
#include <gtest/gtest.h>

#include <string>

#include "designer/effect_session.h"
#include "looks/control_changes.h"
#include "looks/looks_error.h"

namespace looks {
namespace {

// Sets controls from text on an EffectSession and compares what the user would see. A name is
// resolved to an index, setParamFromText stores the value and may return a warning, and
// paramValueText then shows what was stored; a refusal arrives as a LooksError whose message takes
// the value's place. The table uses a new session for each case, while the preview test needs one
// session for both of its calls.
struct ChangeCase {
    const char* name;
    std::string text;
    std::string result;  // the control's value as `ovhost params` shows it, or the message
    // The warning of a percentage above 0 and at most 2 without its "%", likely a fraction: the
    // value is set all the same.
    std::string warning = "";
};

TEST(ControlChanges, ValuesStoredOrRefusedWithTheInputEscaped) {
    // The angle limit applies after rounding to 1/65536 degree. 32767.000007 is 0.46 of a step
    // above 32767 and rounds back onto it, while 32767.999993 is 0.46 of a step below 32768 and
    // rounds up to that, which is refused. The fraction warning depends on unit, size and type:
    // "1.5" and "2" on a slider warn, but "1.5 %", "2.01", "0" and 1.5 on an angle do not.
    const ChangeCase cases[] = {
        {"Midtones Hue Angle", "45", "45.00 deg"},
        {"Midtones Hue Angle", "45\xC2\xB0", "45.00 deg"},
        {"Midtones Hue Angle", "-32767 deg", "-32767.00 deg"},
        {"Midtones Hue Angle", "32767.000007", "32767.00 deg"},
        {"Midtones Hue Angle", "32767.999993", "--set: Midtones Hue Angle takes angles from -32767 to 32767 degrees"},
        {"Midtones Hue Angle", "32767.5 deg", "--set: Midtones Hue Angle takes angles from -32767 to 32767 degrees"},
        {"Midtones Hue Angle", "-40000", "--set: Midtones Hue Angle takes angles from -32767 to 32767 degrees"},
        {"Midtones Hue Angle", "45%", "--set: Midtones Hue Angle takes degrees, not percent: '45%'"},
        {"Midtones Hue Angle", "20dg", "--set: '20dg' is not a number of degrees"},
        {"Midtones Saturation", "150%", "150.00"},
        {"Midtones Saturation", "1.5", "1.50", "--set: 1.5 is 1.5 %; did you mean 150 %?"},
        {"Midtones Saturation", "2", "2.00", "--set: 2 is 2 %; did you mean 200 %?"},
        {"Midtones Balance Magnitude", "0.7", "0.70", "--set: 0.7 is 0.7 %; did you mean 70 %?"},
        {"Midtones Saturation", "1.5 %", "1.50"},
        {"Midtones Saturation", "2.01", "2.01"},
        {"Midtones Saturation", "0", "0.00"},
        {"Midtones Hue Angle", "1.5", "1.50 deg"},
        {"Midtones Saturation", "201", "--set: Midtones Saturation must lie in its valid range 0 to 200"},
        {"Midtones Saturation", "150deg", "--set: Midtones Saturation takes percent, not degrees: '150deg'"},
        {"Midtones Saturation", "abc\r", "--set: 'abc\\r' is not a number"},
        {"Midtones Saturation", std::string(1 << 20, '9') + "x",
         "--set: '" + std::string(80, '9') + "...' is not a number"},
        {"Preview Tonal Ranges", "on", "on"},
        {"Preview Tonal Ranges", "maybe\x1b[0m", "--set: Preview Tonal Ranges is a check box: on or off, not 'maybe\\x1b[0m'"},
        {"Set Grey Balance", "#cc804d", "204,128,77"},
        {"Reset Midtones", "1", "--set: 'Reset Midtones' is a button: press it with --reset"},
    };
    for (const ChangeCase& c : cases) {
        // A session kept between cases would carry a preview switched on by one case into the
        // next, where it can disable the control under test.
        designer::EffectSession controls;
        const int index = controls.catalogue().resolve(c.name);
        std::string result, warning;
        try {
            // No warning becomes "", the default of ChangeCase::warning. When the call throws,
            // warning is still empty, so each refused case also checks that it expects none.
            warning = setParamFromText(controls, index, c.text, "--set").value_or("");
            result = paramValueText(controls.param(index));
        } catch (const LooksError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::BadChange);
            result = error.what();
        }
        // Only the first 40 characters go into the failure text, because one case holds a megabyte
        // of digits.
        EXPECT_EQ(result, c.result) << c.name << " = " << c.text.substr(0, 40);
        EXPECT_EQ(warning, c.warning) << c.name << " = " << c.text.substr(0, 40);
    }
}

TEST(ControlChanges, APreviewDisablesTheControlsOfOtherRanges) {
    designer::EffectSession controls;
    setParamFromText(controls, controls.catalogue().resolve("Preview Tonal Ranges"), "on", "--set");
    // The refusal depends on the state that the call above left in this session, so both calls
    // must use the same one.
    try {
        setParamFromText(controls, controls.catalogue().resolve("Midtones Saturation"), "120", "--set");
        FAIL() << "a disabled control took a value";
    } catch (const LooksError& error) {
        EXPECT_STREQ(error.what(), "--set: 'Midtones Saturation' is disabled while a preview is on");
    }
}

}  // namespace
}  // namespace looks
