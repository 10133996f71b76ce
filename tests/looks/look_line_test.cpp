// Look files line by line: each text gives the values it holds, or exactly the message that
// refuses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/effect_session.h"
#include "looks/look_controls.h"
#include "looks/look_file.h"
#include "looks/looks_error.h"

namespace looks {
namespace {

// Turns a look text into one string, either the parsed values or the message that refuses it, so
// that a table can compare both outcomes in the same way. read() passes the text to parseLook with
// the catalogue and records of the fixture's session, and valueText spells each value in the form
// it is stored in. The table tests only parse; the two tests at the end also call applyLookText,
// which changes the session. GoogleTest builds a new fixture for each test, so those changes do
// not reach the others.
class LookLines : public ::testing::Test {
protected:
    // "line 2: Midtones Saturation = percent 140" for each value, or the message.
    std::string read(const std::string& text) {
        try {
            std::string out;
            // parseLook returns the whole list before the first pass of the loop, so a bad line
            // anywhere in the text yields the message alone, never some values followed by a
            // message.
            for (const LookValue& value : parseLook(text, "t.look", controls_.catalogue(), recordsOf(controls_))) {
                // uniqueName gives the catalogue's spelling, not the typed one: "midtones
                // saturation" comes back as "Midtones Saturation", and "Set Gray Balance" as "Set
                // Grey Balance".
                out += (out.empty() ? "" : "; ") + std::string("line ") + std::to_string(value.line) + ": " +
                       controls_.catalogue().uniqueName(value.index) + " = " + valueText(value);
            }
            return out;
        } catch (const LooksError& error) {
            // The text is printed when the kind is wrong, since the message returned below does
            // not hold the whole input.
            EXPECT_EQ(error.kind(), ErrorKind::BadLook) << text;
            return error.what();
        }
    }

    // Supplies the names, types and current records that parseLook needs; within one test all
    // cases share it.
    designer::EffectSession controls_;

private:
    // Angles print as the stored integer, so the tests see the exact rounding, and percentages
    // print with the six decimals of std::to_string. Any other type gives "?", which matches no
    // expected text and so fails its case.
    static std::string valueText(const LookValue& value) {
        switch (value.type) {
            case ovfx::Angle: return "angle " + std::to_string(value.angle);
            case ovfx::FloatSlider: return "percent " + std::to_string(value.percent);
            case ovfx::Color:
                return "colour " + std::to_string(value.colour[0]) + "," + std::to_string(value.colour[1]) + "," +
                       std::to_string(value.colour[2]);
            default: return "?";
        }
    }
};

// One table row: what names the case in a failure, and read is compared with the full string from
// LookLines::read, line numbers included.
struct LookCase {
    const char* what;
    std::string text;
    std::string read;  // the values, or the message
};

TEST_F(LookLines, ValuesInTheirUnitsAndSpellings) {
    const LookCase cases[] = {
        {"a slider in percent", "Midtones Saturation = 140 %", "line 1: Midtones Saturation = percent 140.000000"},
        {"a slider without its unit", "Midtones Saturation = 140", "line 1: Midtones Saturation = percent 140.000000"},
        {"any case, no spaces, an exponent", "midtones saturation=+1.4e2%",
         "line 1: Midtones Saturation = percent 140.000000"},
        {"an angle, as degrees x 65536", "Midtones Hue Angle = 425.5 deg", "line 1: Midtones Hue Angle = angle 27885568"},
        {"an angle without its unit", "Midtones Hue Angle = -60", "line 1: Midtones Hue Angle = angle -3932160"},
        {"the lowest angle", "Midtones Hue Angle = -32767 deg", "line 1: Midtones Hue Angle = angle -2147418112"},
        {"above the highest angle, stored as it", "Midtones Hue Angle = 32767.000007 deg",
         "line 1: Midtones Hue Angle = angle 2147418112"},
        {"a picked magnitude above its slider", "Shadows Balance Magnitude = 181 %",
         "line 1: Shadows Balance Magnitude = percent 181.000000"},
        {"a colour and a comment", "Set Grey Balance = #cc804d # warm", "line 1: Set Grey Balance = colour 204,128,77"},
        {"a colour as R,G,B, gray for grey", "Set Gray Balance = 204,128,77", "line 1: Set Grey Balance = colour 204,128,77"},
        {"a comment right after a colour", "Set White Balance = #CC804D#warm", "line 1: Set White Balance = colour 204,128,77"},
        {"LF", "# look\nMidtones Saturation = 90\n", "line 2: Midtones Saturation = percent 90.000000"},
        {"a byte-order mark and CRLF", "\xEF\xBB\xBF# look\r\nMidtones Saturation = 90\r\n",
         "line 2: Midtones Saturation = percent 90.000000"},
        {"CR alone", "# look\rMidtones Saturation = 90\rShadows Saturation = 80\r",
         "line 2: Midtones Saturation = percent 90.000000; line 3: Shadows Saturation = percent 80.000000"},
        {"CR LF is one line end, LF CR two", "# a\r\n\n\rMidtones Saturation = 90",
         "line 4: Midtones Saturation = percent 90.000000"},
        {"nothing but comments", "# a\n   \n\t# b\n", ""},
    };
    for (const LookCase& c : cases) EXPECT_EQ(read(c.text), c.read) << c.what;
}

// Every refusal starts with the file name, and with the line number where one line is at fault.
// Text that is not UTF-8 is refused as a whole, so its message has no line number, even when the
// bad byte sits in a comment.
TEST_F(LookLines, RefusalsNameTheLineAndQuoteTheInputEscapedAndCut) {
    // Quoted input is cut after 80 characters and marked with "...". In the case of a megabyte
    // after a value, the quoted value starts with "1 ", which uses two of the 80, hence
    // cut.substr(2); the unit is quoted separately and has all 80.
    const std::string cut(80, 'x');
    // Near the angle limits the rounded value decides: 0.000008 degrees is 0.52 of a 1/65536 step,
    // so -32767.000008 rounds to one step below the limit and is refused. A balance magnitude may
    // exceed its slider, but not 181.019, so 190 fails here while 181 passes in the test above.
    // The NUL case passes its length, 24, because a std::string built from the bare literal would
    // stop before the NUL and leave a valid look. Names given twice are matched without regard to
    // case.
    const LookCase cases[] = {
        {"an unknown name", "Midtones Saturation = 120\nMidtones Saturaton = 120 %\n",
         "t.look:2: unknown parameter 'Midtones Saturaton'; did you mean 'Midtones Saturation'?"},
        {"a name like none", "Brightness = 5", "t.look:1: unknown parameter 'Brightness'; `ovhost params` lists them"},
        {"a shared name", "Preview Impact Area = on",
         "t.look:1: parameter name 'Preview Impact Area' is ambiguous: use one of 'Midtones/Preview Impact Area', "
         "'Highlights/Preview Impact Area', 'Shadows/Preview Impact Area'"},
        {"not a number", "Midtones Saturation = lots", "t.look:1: Midtones Saturation: 'lots' is not a number"},
        {"not a number of degrees", "Midtones Hue Angle = east", "t.look:1: Midtones Hue Angle: 'east' is not a number of degrees"},
        {"percent on an angle", "Midtones Hue Angle = 20 %",
         "t.look:1: Midtones Hue Angle: '20 %' has the unit '%'; angles are in degrees (deg)"},
        {"degrees on a slider", "Midtones Saturation = 20 deg",
         "t.look:1: Midtones Saturation: '20 deg' has the unit 'deg'; sliders are in percent (%)"},
        {"outside the slider", "# ok\nMidtones Saturation = 250 %\n", "t.look:2: Midtones Saturation must lie in 0 to 200 %, not 250 %"},
        {"a magnitude beyond any pick", "Shadows Balance Magnitude = 190",
         "t.look:1: Shadows Balance Magnitude must lie in 0 to 181.019 %, not 190"},
        {"an angle that rounds past 32767 degrees", "Midtones Hue Angle = 32767.999993 deg",
         "t.look:1: Midtones Hue Angle takes angles from -32767 to 32767 degrees, not 32767.999993 deg"},
        {"an angle between 32767 and 32768 degrees", "Midtones Hue Angle = 32767.5",
         "t.look:1: Midtones Hue Angle takes angles from -32767 to 32767 degrees, not 32767.5"},
        {"an angle that rounds below -32767 degrees", "Midtones Hue Angle = -32767.000008 deg",
         "t.look:1: Midtones Hue Angle takes angles from -32767 to 32767 degrees, not -32767.000008 deg"},
        {"an angle far outside", "Midtones Hue Angle = 1e300",
         "t.look:1: Midtones Hue Angle takes angles from -32767 to 32767 degrees, not 1e300"},
        {"a name given twice", "Midtones Saturation = 120\nShadows Saturation = 90\nmidtones saturation = 130\n",
         "t.look:3: 'Midtones Saturation' is already set on line 1"},
        {"no equals sign", "Midtones Saturation 120", "t.look:1: expected \"Name = value\", not 'Midtones Saturation 120'"},
        {"no name", " = 120", "t.look:1: no parameter name before the '='"},
        {"no value", "Midtones Saturation =   # later", "t.look:1: Midtones Saturation has no value after the '='"},
        {"a colour cut short", "Set Grey Balance = #12345",
         "t.look:1: Set Grey Balance takes a colour #rrggbb (or R,G,B from 0 to 255), not '#12345'"},
        {"a colour out of range", "Set Grey Balance = 256,0,0",
         "t.look:1: Set Grey Balance takes a colour #rrggbb (or R,G,B from 0 to 255), not '256,0,0'"},
        {"a preview", "Preview Tonal Ranges = on",
         "t.look:1: 'Preview Tonal Ranges' is a preview, not part of a look: switch it on with --preview"},
        {"a button", "Reset Midtones = on", "t.look:1: 'Reset Midtones' is a button, not a value: press it with --reset"},
        {"not UTF-8", "Midtones Saturation = 120 # caf\xe9\n", "t.look: not a look file: not UTF-8 text"},
        {"a NUL", std::string("Midtones Saturation = 1\0", 24), "t.look: not a look file: not UTF-8 text"},
        {"CR alone, the second line bad", "Midtones Saturation = 120\rShadows Saturation = lots\r",
         "t.look:2: Shadows Saturation: 'lots' is not a number"},
        {"a terminal's escape in a value", "Midtones Saturation = 1\x1b[2J %",
         "t.look:1: Midtones Saturation: '1\\x1b[2J %' has the unit '\\x1b[2J %'; sliders are in percent (%)"},
        {"a bell in a line", "Midtones Saturation\x07 120", "t.look:1: expected \"Name = value\", not 'Midtones Saturation\\x07 120'"},
        {"a megabyte after a value", "Midtones Saturation = 1 " + std::string(1 << 20, 'x'),
         "t.look:1: Midtones Saturation: '1 " + cut.substr(2) + "...' has the unit '" + cut +
             "...'; sliders are in percent (%)"},
        {"a megabyte of name", std::string(1 << 20, 'x') + " = 1",
         "t.look:1: unknown parameter '" + cut + "...'; `ovhost params` lists them"},
    };
    for (const LookCase& c : cases) EXPECT_EQ(read(c.text), c.read) << c.what;
}

// A fraction where a percentage is meant is read as typed, with the line's warning; the front
// end shows it.
TEST_F(LookLines, AFractionForAPercentageIsReadWithAWarning) {
    // The three lines differ in one point each: the first has neither a unit nor a value above 2,
    // the second has the "%", and the third is well above 2. Only the first may warn.
    const std::vector<LookValue> values =
        parseLook("Midtones Saturation = 1.5\nShadows Saturation = 1.5 %\nMidtones Balance Gain = 50\n", "t.look",
                  controls_.catalogue(), recordsOf(controls_));
    // ASSERT ends the test on a wrong count; with EXPECT, the lines below would index past the end
    // of the vector.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].percent, 1.5);
    EXPECT_EQ(values[0].warning, "t.look:1: Midtones Saturation: 1.5 is 1.5 %; did you mean 150 %?");
    EXPECT_EQ(values[1].warning, "");
    EXPECT_EQ(values[2].warning, "");
    // Applying the look returns the same warning text that the parse stored with its value, which
    // is how it reaches the caller.
    EXPECT_EQ(applyLookText(controls_, "Midtones Saturation = 1.5", "t.look", "--look"),
              std::vector<std::string>{"t.look:1: Midtones Saturation: 1.5 is 1.5 %; did you mean 150 %?"});
}

TEST_F(LookLines, ASavedLookReadsBackAsTheValuesInForce) {
    // The look mixes the spellings a save has to cope with: a fraction of a degree, the lowest
    // angle without its unit, a percentage with many digits, and a colour in hex.
    const std::string look = "Midtones Hue Angle = 425.5 deg\nShadows Balance Angle = -32767\n"
                             "Highlights Saturation = 56.603886413574219\nSet Grey Balance = #cc804d\n";
    applyLookText(controls_, look, "t.look", "--look");
    const std::string saved = lookFileTextOf(controls_);
    // If the saved text were refused, values would hold the message, and the searches below would
    // fail and print it.
    const std::string values = read(saved);
    applyLookText(controls_, saved, "saved.look", "--look");
    // Saving again after reading the first save must give the same text, so repeated saving and
    // loading does not make a look drift.
    EXPECT_EQ(lookFileTextOf(controls_), saved);
    // Comparing the two saves would miss an angle stored wrongly from the start, so two stored
    // values are also checked against the look as typed: 425.5 and -32767 degrees, each times
    // 65536.
    EXPECT_NE(values.find("Midtones Hue Angle = angle 27885568"), std::string::npos) << values;
    EXPECT_NE(values.find("Shadows Balance Angle = angle -2147418112"), std::string::npos) << values;
}

}  // namespace
}  // namespace looks
