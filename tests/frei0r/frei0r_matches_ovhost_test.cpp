// A frame through the frei0r interface equals, byte for byte, the same frame rendered by
// ovhost through the real module with the same parameter values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/frei0r/external_tools.h"
#include "tests/frei0r/frei0r_params.h"
#include "tests/frei0r/frei0r_plugin.h"
#include "tests/frei0r/test_frames.h"

namespace ovfx_test {
namespace {

// Renders the same picture along two paths and compares the bytes: through the plug-in's update
// call in this process, and through the ovhost program, which reads and writes PNG files. A table
// of cases holds each list of settings twice, once as frei0r values and once as ovhost options, in
// the same order. The first test compares the two pictures of every case. The second guards the
// table by checking which cases differ from the default picture.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// One value handed to f0r_set_param_value, in the order of the case.
struct Setting {
    int index;
    double number;
    // Chooses the fields that count: the number when false, the three channels when true. The
    // helpers below set the unused ones to 0.
    bool isColour;
    // Channels as bytes from 0 to 255, written as ovhost's --pick takes them; they are divided by
    // 255 just before they go to the plug-in.
    int red, green, blue;
};

Setting number(int index, double value) { return Setting{index, value, false, 0, 0, 0}; }
Setting colour(int index, int red, int green, int blue) { return Setting{index, 0.0, true, red, green, blue}; }

float channelUnit(int byte) { return static_cast<float>(byte / 255.0); }

// Nothing checks that the two lists agree, so change them together. An empty ovhost list has a
// second meaning: the guard test then expects the default picture.
struct RenderCase {
    const char* name;
    std::vector<Setting> frei0r;
    std::vector<std::string> ovhost;  // the same values as ovhost takes them, in the same order
};

// Gives two separate arguments. The assignment stays one element although control names contain
// spaces.
std::vector<std::string> set(const std::string& assignment) { return {"--set", assignment}; }

// Joins the parts in the order given. Order matters, because a later value can replace what a pick
// has set and a running preview refuses what follows it.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every range corrected; frei0r values chosen so that the degrees and percents are exact.
const std::vector<Setting> kCorrection = {
    number(kMidtonesHueAngle, 0.125),          number(kMidtonesBalanceMagnitude, 0.5),
    number(kMidtonesBalanceGain, 0.5),         number(kMidtonesBalanceAngle, 0.75),
    number(kMidtonesSaturation, 0.75),         number(kHighlightsHueAngle, 0.25),
    number(kHighlightsBalanceMagnitude, 0.3),  number(kHighlightsBalanceGain, 0.25),
    number(kHighlightsBalanceAngle, 0.5),      number(kHighlightsSaturation, 0.375),
    number(kShadowsHueAngle, 0.875),           number(kShadowsBalanceMagnitude, 0.2),
    number(kShadowsBalanceGain, 1.0),          number(kShadowsBalanceAngle, 1.0),
    number(kShadowsSaturation, 0.0),
};

// The settings above in ovhost's units: angles times 360, magnitudes times 100, gains 1 + 99 times
// the value, saturations times 200. So a hue of 0.125 is 45, a gain of 0.25 is 25.75 and a
// saturation of 0.375 is 75.
const std::vector<std::string> kOvhostCorrection = concat({
    set("Midtones Hue Angle=45"),        set("Midtones Balance Magnitude=50"),
    set("Midtones Balance Gain=50.5"),   set("Midtones Balance Angle=270"),
    set("Midtones Saturation=150"),      set("Highlights Hue Angle=90"),
    set("Highlights Balance Magnitude=30"), set("Highlights Balance Gain=25.75"),
    set("Highlights Balance Angle=180"), set("Highlights Saturation=75"),
    set("Shadows Hue Angle=315"),        set("Shadows Balance Magnitude=20"),
    set("Shadows Balance Gain=100"),     set("Shadows Balance Angle=360"),
    set("Shadows Saturation=0"),
});

// Appends to a copy of the correction. A preview has to come last, since once it runs the plug-in
// would refuse the correction's values.
std::vector<Setting> correctionThen(std::vector<Setting> more) {
    std::vector<Setting> all = kCorrection;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Pairs whose meaning depends on order sit here beside plain ones: the hue and magnitude sent
// after a pick override only what they name, so the pick's angle stays. In the last case the
// saturation and the colour arrive between switching a preview on and off; both are refused, so
// ovhost gets no options.
std::vector<RenderCase> renderCases() {
    return {
        {"the defaults", {}, {}},
        {"a correction in every range", kCorrection, kOvhostCorrection},
        {"a pick in every range, two of them beyond the magnitude slider",
         {colour(kSetGreyBalance, 255, 0, 0), colour(kSetWhiteBalance, 0, 0, 255), colour(kSetBlackBalance, 3, 3, 3)},
         {"--pick", "grey=255,0,0", "--pick", "white=0,0,255", "--pick", "black=3,3,3"}},
        {"a pick, then the hue and the magnitude of its range",
         {colour(kSetGreyBalance, 204, 128, 77), number(kMidtonesHueAngle, 0.125),
          number(kMidtonesBalanceMagnitude, 0.25)},
         concat({{"--pick", "grey=204,128,77"}, set("Midtones Hue Angle=45"), set("Midtones Balance Magnitude=25")})},
        // x86-64 glibc's atan2f rounds the chroma angles of these colours to the float
        // beside the nearest one, which the 32-bit module's C libraries give.
        {"picks whose chroma angles the C libraries round differently",
         {colour(kSetGreyBalance, 0, 60, 119), colour(kSetWhiteBalance, 0, 70, 14), colour(kSetBlackBalance, 0, 75, 168)},
         {"--pick", "grey=0,60,119", "--pick", "white=0,70,14", "--pick", "black=0,75,168"}},
        {"a pick replaced by a balance angle",
         {colour(kSetWhiteBalance, 40, 200, 90), number(kHighlightsBalanceAngle, 0.625)},
         concat({{"--pick", "white=40,200,90"}, set("Highlights Balance Angle=225")})},
        {"the tonal-range preview over a correction", correctionThen({number(kPreviewTonalRanges, 1.0)}),
         concat({kOvhostCorrection, {"--preview", "tonal"}})},
        {"the highlights impact preview", correctionThen({number(kHighlightsPreviewImpactArea, 1.0)}),
         concat({kOvhostCorrection, {"--preview", "highlights"}})},
        {"the midtones impact preview", correctionThen({number(kMidtonesPreviewImpactArea, 1.0)}),
         concat({kOvhostCorrection, {"--preview", "midtones"}})},
        {"the shadows impact preview", correctionThen({number(kShadowsPreviewImpactArea, 1.0)}),
         concat({kOvhostCorrection, {"--preview", "shadows"}})},
        {"a correction sent while a preview runs is refused",
         {number(kShadowsPreviewImpactArea, 1.0), number(kMidtonesSaturation, 1.0),
          colour(kSetBlackBalance, 0, 0, 255), number(kShadowsPreviewImpactArea, 0.0)},
         {}},
    };
}

class Frei0rMatchesOvhost : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked first so that a build that has not produced ovhost fails with this advice and
        // not with a failed command in every case.
        ASSERT_TRUE(std::filesystem::exists(ovhostPath()))
            << "ovhost is missing at " << ovhostPath()
            << ": build the linux32 preset first (make test builds every preset before it tests)";
        ASSERT_TRUE(plugin_.error().empty()) << plugin_.error();
        ASSERT_TRUE(folder_.valid());
        ASSERT_TRUE(writePng(folder_.file("input.png"), input_));
    }
    void TearDown() override {
        // gtest calls TearDown even after a fatal failure in SetUp, so a failed set-up also
        // reaches this line.
        if (HasFailure()) folder_.keep();
    }

    // Starts from a new instance on every call, so that no case inherits values from another, and
    // sends the settings strictly in list order. The check is EXPECT because gtest's ASSERT macros
    // work only in functions that return void.
    BgraFrame renderThroughFrei0r(const std::vector<Setting>& settings) {
        Frei0rInstance instance(plugin_, kWidth, kHeight);
        EXPECT_TRUE(instance.valid());
        for (const Setting& s : settings) {
            if (s.isColour) {
                instance.setColor(s.index, channelUnit(s.red), channelUnit(s.green), channelUnit(s.blue));
            } else {
                instance.setNumber(s.index, s.number);
            }
        }
        BgraFrame output(kWidth, kHeight);
        instance.update(input_.pixels(), output.pixels());
        return output;
    }

    // The number goes into the file name, as in ovhost-1.png, so each case has its own output. If
    // ovhost failed to write one, a picture left by an earlier case could not be read in its
    // place.
    BgraFrame renderThroughOvhost(const std::vector<std::string>& options, int number) {
        const std::string output = folder_.file("ovhost-" + std::to_string(number) + ".png");
        std::vector<std::string> command = {ovhostPath(), "render", folder_.file("input.png"), output, "--quiet"};
        command.insert(command.end(), options.begin(), options.end());
        const CommandResult result = runCommand(command);
        EXPECT_EQ(result.exitCode, 0) << commandText(command) << "\n" << result.output;
        std::string error;
        BgraFrame frame = readPng(output, error);
        EXPECT_EQ(error, "");
        return frame;
    }

    // Belongs to the test object, so it outlives the instances, which are local to
    // renderThroughFrei0r.
    Frei0rPlugin plugin_{pluginPath()};
    ScratchFolder folder_{"frei0r-ovhost"};
    const BgraFrame input_ = makeTestFrame(kWidth, kHeight);
};

TEST_F(Frei0rMatchesOvhost, EveryCaseGivesTheModulesBytes) {
    int number = 0;
    for (const RenderCase& c : renderCases()) {
        SCOPED_TRACE(c.name);
        // The count goes up before use, so the files are numbered from 1 in the order of the
        // table.
        const BgraFrame expected = renderThroughOvhost(c.ovhost, ++number);
        const BgraFrame actual = renderThroughFrei0r(c.frei0r);
        EXPECT_EQ(frameDifference(expected, actual), "");
    }
}

// Guards the table: each case with a value for ovhost must show in the picture, or its
// equality proves nothing; a refused correction leaves the defaults' picture.
TEST_F(Frei0rMatchesOvhost, EveryCaseWithValuesChangesThePicture) {
    const BgraFrame defaults = renderThroughFrei0r({});
    for (const RenderCase& c : renderCases()) {
        SCOPED_TRACE(c.name);
        const std::string difference = frameDifference(defaults, renderThroughFrei0r(c.frei0r));
        // Two cases have no ovhost options: the defaults themselves and the refused correction.
        // Both must equal the default picture, and every other case must differ from it.
        if (c.ovhost.empty()) {
            EXPECT_EQ(difference, "");
        } else {
            EXPECT_NE(difference, "");
        }
    }
}

}  // namespace
}  // namespace ovfx_test
