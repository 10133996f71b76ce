// The plug-in as a frei0r host sees it: its description, the mapping of frei0r values to
// the effect's controls, the reactions to changes (colour picks, preview exclusivity),
// and frames processed in place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "tests/frei0r/frei0r_params.h"
#include "tests/frei0r/frei0r_plugin.h"
#include "tests/frei0r/test_frames.h"

namespace ovfx_test {
namespace {

// Loads the plug-in once for the suite and drives it as a host would, through instances that the
// tests create for themselves. Most tests take one path: set a value by parameter index, read it
// back, and compare the two bit for bit. The effect's degrees and percents are therefore seen only
// through the 0..1 values reported. What an instance remembers between calls, such as the last
// value sent, a pick's angle or a running preview, is tested by the order of calls on one
// instance. Frames are rendered only to check null buffers and work in place.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kAngleStep = 1.0 / (360.0 * 65536.0);  // one fixed-point step of an angle, in turns

// The bytes are copied because reading a double through an integer pointer breaks the aliasing
// rules of C++. Equal bits are a stricter test than ==: 0.0 and -0.0 differ here, while a NaN
// equals another NaN with the same bits.
std::uint64_t bitsOf(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Both sides are widened to double first. A clamp that gave -0.0 in place of 0.0 would fail here
// although == would accept it. The message is built only on a failure, and then both arguments are
// evaluated a second time, so pass expressions that can be read twice.
#define EXPECT_SAME_DOUBLE(expected, actual) \
    EXPECT_EQ(bitsOf(static_cast<double>(expected)), bitsOf(static_cast<double>(actual))) \
        << "expected " << (expected) << " got " << (actual)

// The float expected for an 8-bit channel: 128 gives 128/255, about 0.50196. The tests compare it
// by bits, so the plug-in has to report the float nearest to byte/255; multiplying by a rounded
// 1/255 could end one bit away.
float channelUnit(int byte) { return static_cast<float>(byte / 255.0); }

// The tests share one loaded plug-in but no instance. Each instance is a local variable of a test,
// so it is gone before TearDownTestSuite deletes the plug-in it was made from.
class Frei0rInterface : public ::testing::Test {
protected:
    static void SetUpTestSuite() { plugin_ = new Frei0rPlugin(pluginPath()); }
    static void TearDownTestSuite() {
        delete plugin_;
        plugin_ = nullptr;
    }
    // A load error is kept in the object rather than thrown, so it is checked before each test. A
    // fatal failure in SetUp makes gtest skip the test body, which would otherwise call into a
    // plug-in that did not load.
    void SetUp() override { ASSERT_TRUE(plugin_->error().empty()) << plugin_->error(); }

    static Frei0rPlugin* plugin_;
};

Frei0rPlugin* Frei0rInterface::plugin_ = nullptr;

TEST_F(Frei0rInterface, DescribesAFilterOnBgra) {
    f0r_plugin_info_t info{};
    plugin_->getPluginInfo(&info);
    EXPECT_STREQ(info.name, "Three-Way Color Corrector");
    EXPECT_EQ(info.plugin_type, F0R_PLUGIN_TYPE_FILTER);
    EXPECT_EQ(info.color_model, F0R_COLOR_MODEL_BGRA8888);
    EXPECT_EQ(info.frei0r_version, FREI0R_MAJOR_VERSION);
    EXPECT_EQ(info.num_params, kParamCount);
}

struct ParamInfoCase {
    int index;
    const char* name;
    int type;
};

// Asks for the description of every index and compares name and type with the table. A host finds
// controls by index, so two parameters that changed places would fail here even if both still
// existed.
TEST_F(Frei0rInterface, ParametersCarryTheEffectsNamesInItsOrder) {
    const ParamInfoCase cases[] = {
        {kPreviewTonalRanges, "Preview Tonal Ranges", F0R_PARAM_BOOL},
        {kMidtonesPreviewImpactArea, "Midtones (Greys) Preview Impact Area", F0R_PARAM_BOOL},
        {kSetGreyBalance, "Set Grey Balance", F0R_PARAM_COLOR},
        {kMidtonesHueAngle, "Midtones Hue Angle", F0R_PARAM_DOUBLE},
        {kMidtonesBalanceMagnitude, "Midtones Balance Magnitude", F0R_PARAM_DOUBLE},
        {kMidtonesBalanceGain, "Midtones Balance Gain", F0R_PARAM_DOUBLE},
        {kMidtonesBalanceAngle, "Midtones Balance Angle", F0R_PARAM_DOUBLE},
        {kMidtonesSaturation, "Midtones Saturation", F0R_PARAM_DOUBLE},
        {kHighlightsPreviewImpactArea, "Highlights (Whites) Preview Impact Area", F0R_PARAM_BOOL},
        {kSetWhiteBalance, "Set White Balance", F0R_PARAM_COLOR},
        {kHighlightsHueAngle, "Highlights Hue Angle", F0R_PARAM_DOUBLE},
        {kHighlightsBalanceMagnitude, "Highlights Balance Magnitude", F0R_PARAM_DOUBLE},
        {kHighlightsBalanceGain, "Highlights Balance Gain", F0R_PARAM_DOUBLE},
        {kHighlightsBalanceAngle, "Highlights Balance Angle", F0R_PARAM_DOUBLE},
        {kHighlightsSaturation, "Highlights Saturation", F0R_PARAM_DOUBLE},
        {kShadowsPreviewImpactArea, "Shadows (Blacks) Preview Impact Area", F0R_PARAM_BOOL},
        {kSetBlackBalance, "Set Black Balance", F0R_PARAM_COLOR},
        {kShadowsHueAngle, "Shadows Hue Angle", F0R_PARAM_DOUBLE},
        {kShadowsBalanceMagnitude, "Shadows Balance Magnitude", F0R_PARAM_DOUBLE},
        {kShadowsBalanceGain, "Shadows Balance Gain", F0R_PARAM_DOUBLE},
        {kShadowsBalanceAngle, "Shadows Balance Angle", F0R_PARAM_DOUBLE},
        {kShadowsSaturation, "Shadows Saturation", F0R_PARAM_DOUBLE},
    };
    // Stops the build when a parameter is added to the enum without a row here, or the other way
    // round.
    static_assert(sizeof cases / sizeof cases[0] == kParamCount);
    for (const ParamInfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The -1 and the null pointers are marks that the plug-in must overwrite; a field left
        // unset then fails instead of passing by chance.
        f0r_param_info_t info{nullptr, -1, nullptr};
        plugin_->getParamInfo(&info, c.index);
        ASSERT_NE(info.name, nullptr);
        EXPECT_STREQ(info.name, c.name);
        EXPECT_EQ(info.type, c.type);
        ASSERT_NE(info.explanation, nullptr);
        EXPECT_GT(std::strlen(info.explanation), 0u);
    }
    // The first index below the range, the first above it (kParamCount is one past the last
    // parameter) and one far outside. For these the marks in info must survive, which shows that
    // nothing was written.
    for (const int outside : {-1, static_cast<int>(kParamCount), 1000}) {
        SCOPED_TRACE("index " + std::to_string(outside));
        f0r_param_info_t info{nullptr, -1, nullptr};
        plugin_->getParamInfo(&info, outside);
        EXPECT_EQ(info.name, nullptr);
        EXPECT_EQ(info.type, -1);
    }
}

struct NumberDefaultCase {
    int index;
    double unit;
};

// Reads every parameter before anything is set: 19 numbers and booleans from the first table and 3
// colours from the second, 22 in all. Later tests rely on these defaults when they expect a
// control to be untouched.
TEST_F(Frei0rInterface, ANewInstanceReportsTheEffectsDefaults) {
    Frei0rInstance instance(*plugin_, 64, 48);
    ASSERT_TRUE(instance.valid());
    // A gain slider starts at 1, not 0, so the unit value is (percent - 1) / 99. For 20 percent
    // that is 19/99, about 0.1919. The expression is written out because the comparison is by bits
    // and a rounded literal would fail.
    const double gain = (20.0 - 1.0) / (100.0 - 1.0);  // 20 % on a slider from 1 to 100
    const NumberDefaultCase numbers[] = {
        {kPreviewTonalRanges, 0.0},        {kMidtonesPreviewImpactArea, 0.0}, {kHighlightsPreviewImpactArea, 0.0},
        {kShadowsPreviewImpactArea, 0.0},  {kMidtonesHueAngle, 0.0},          {kMidtonesBalanceMagnitude, 0.0},
        {kMidtonesBalanceGain, gain},      {kMidtonesBalanceAngle, 0.0},      {kMidtonesSaturation, 0.5},
        {kHighlightsHueAngle, 0.0},        {kHighlightsBalanceMagnitude, 0.0}, {kHighlightsBalanceGain, gain},
        {kHighlightsBalanceAngle, 0.0},    {kHighlightsSaturation, 0.5},      {kShadowsHueAngle, 0.0},
        {kShadowsBalanceMagnitude, 0.0},   {kShadowsBalanceGain, gain},       {kShadowsBalanceAngle, 0.0},
        {kShadowsSaturation, 0.5},
    };
    for (const NumberDefaultCase& c : numbers) {
        SCOPED_TRACE("parameter " + std::to_string(c.index));
        EXPECT_SAME_DOUBLE(c.unit, instance.number(c.index));
    }
    // Each colour control starts at the neutral level of its own range: middle grey, white and
    // black. The three channels are equal, so one byte describes the colour.
    const struct {
        int index;
        int byte;
    } colours[] = {{kSetGreyBalance, 128}, {kSetWhiteBalance, 255}, {kSetBlackBalance, 0}};
    for (const auto& c : colours) {
        SCOPED_TRACE("colour " + std::to_string(c.index));
        const f0r_param_color_t colour = instance.color(c.index);
        EXPECT_EQ(bitsOf(colour.r), bitsOf(channelUnit(c.byte)));
        EXPECT_EQ(bitsOf(colour.g), bitsOf(channelUnit(c.byte)));
        EXPECT_EQ(bitsOf(colour.b), bitsOf(channelUnit(c.byte)));
    }
}

struct NumberCase {
    const char* name;
    int index;
    // Needed where the expected result equals the default. A hue starts at 0, so a negative angle
    // that is clamped to 0 looks the same as one that is ignored, unless 0.25 was set before it.
    std::optional<double> before;  // a value set first, which a refused value leaves in place
    double value;
    double reported;
};

// Checks the conversion from 0..1 to the control's unit and back. Angles are 360 times the value,
// magnitudes 100 times, gains 1 + 99 times and saturations 200 times, all clamped at the ends.
// Infinities clamp like other numbers outside the range, while a NaN changes nothing. Angles are
// also rounded to fixed-point steps: 0.6 of a step is reported as one whole step and 0.4 as 0.
TEST_F(Frei0rInterface, NumbersMapOntoEachControlsRange) {
    const NumberCase cases[] = {
        {"an angle of an eighth turn is 45 degrees", kMidtonesHueAngle, {}, 0.125, 0.125},
        {"an angle of 1 is a full turn, not 0", kHighlightsBalanceAngle, {}, 1.0, 1.0},
        {"an angle above 1 is a full turn", kShadowsHueAngle, {}, 2.5, 1.0},
        {"a negative angle is 0", kShadowsBalanceAngle, 0.25, -0.5, 0.0},
        {"an angle of +infinity is a full turn", kMidtonesBalanceAngle, {}, kInf, 1.0},
        {"an angle of -infinity is 0", kMidtonesHueAngle, 0.25, -kInf, 0.0},
        {"a NaN angle leaves the angle", kHighlightsHueAngle, 0.25, kNaN, 0.25},
        {"an angle rounds to the nearest 1/65536 degree", kMidtonesHueAngle, {}, 0.6 * kAngleStep, kAngleStep},
        {"an angle below half a step is 0", kMidtonesHueAngle, 0.25, 0.4 * kAngleStep, 0.0},
        {"a magnitude spans 0 to 100 percent", kMidtonesBalanceMagnitude, {}, 0.25, 0.25},
        {"a magnitude above 1 is 100 percent", kHighlightsBalanceMagnitude, {}, 7.0, 1.0},
        {"a NaN magnitude leaves the magnitude", kShadowsBalanceMagnitude, 0.5, kNaN, 0.5},
        {"a gain of 0 is 1 percent", kMidtonesBalanceGain, {}, 0.0, 0.0},
        {"a gain of 1 is 100 percent", kShadowsBalanceGain, {}, 1.0, 1.0},
        {"a gain of -infinity is 1 percent", kHighlightsBalanceGain, {}, -kInf, 0.0},
        {"a saturation of 1 is 200 percent", kMidtonesSaturation, {}, 1.0, 1.0},
        {"a saturation of 0 is 0 percent", kShadowsSaturation, {}, 0.0, 0.0},
        {"a NaN saturation leaves the saturation", kHighlightsSaturation, 0.25, kNaN, 0.25},
        {"a boolean below 0.5 is off", kPreviewTonalRanges, {}, 0.49, 0.0},
        {"a boolean of 0.5 is on", kPreviewTonalRanges, {}, 0.5, 1.0},
        {"a boolean of +infinity is on", kShadowsPreviewImpactArea, {}, kInf, 1.0},
        {"a NaN boolean leaves the box", kHighlightsPreviewImpactArea, 1.0, kNaN, 1.0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance for each case, because values persist in an instance and a preview box
        // left on by one case would make the next one's change be refused.
        Frei0rInstance instance(*plugin_, 16, 8);
        ASSERT_TRUE(instance.valid());
        if (c.before) instance.setNumber(c.index, *c.before);
        instance.setNumber(c.index, c.value);
        EXPECT_SAME_DOUBLE(c.reported, instance.number(c.index));
    }
}

struct ColourCase {
    const char* name;
    float r, g, b;
    int red, green, blue;  // the 8-bit colour reported back
};

TEST_F(Frei0rInterface, ColourChannelsRoundToEightBits) {
    const ColourCase cases[] = {
        {"halves round up", 0.5f, 0.5f, 0.5f, 128, 128, 128},
        {"just below a half rounds down", 0.498f, 0.001f, 0.999f, 127, 0, 255},
        {"outside 0..1 is clamped", -1.0f, 2.0f, 1.0f, 0, 255, 255},
        {"infinities are clamped", -INFINITY, INFINITY, 0.0f, 0, 255, 0},
        {"a NaN channel leaves the whole colour", 0.2f, NAN, 0.8f, 255, 255, 255},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frei0rInstance instance(*plugin_, 16, 8);
        ASSERT_TRUE(instance.valid());
        instance.setColor(kSetWhiteBalance, c.r, c.g, c.b);
        const f0r_param_color_t colour = instance.color(kSetWhiteBalance);
        EXPECT_EQ(bitsOf(colour.r), bitsOf(channelUnit(c.red)));
        EXPECT_EQ(bitsOf(colour.g), bitsOf(channelUnit(c.green)));
        EXPECT_EQ(bitsOf(colour.b), bitsOf(channelUnit(c.blue)));
    }
    // Every 8-bit value that the plug-in reports comes back as the same value.
    Frei0rInstance instance(*plugin_, 16, 8);
    // Red rises while green falls, so channels that were swapped would show. One instance serves
    // all 256 colours, and each differs from the one before, so none is skipped as unchanged.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE("channel " + std::to_string(byte));
        instance.setColor(kSetBlackBalance, channelUnit(byte), channelUnit(255 - byte), channelUnit(byte));
        const f0r_param_color_t colour = instance.color(kSetBlackBalance);
        EXPECT_EQ(bitsOf(colour.r), bitsOf(channelUnit(byte)));
        EXPECT_EQ(bitsOf(colour.g), bitsOf(channelUnit(255 - byte)));
    }
}

// The pick of pure red: U = -38, V = 111, a balance angle of 431.10174560546875 degrees
// (28252684 steps) and a magnitude of 117.32 percent, above the slider's range.
constexpr double kRedPickAngle = 28252684.0 / 65536.0 / 360.0 - 1.0;  // reported within one turn

// A pick writes two other controls of its range. For red the chroma vector (-38, 111) has the
// length 117.32, the magnitude in percent, which is reported as 1.0 because the slider ends at
// 100. The angle of 431.10 degrees is reported less one turn: 71.10 / 360, about 0.1975.
TEST_F(Frei0rInterface, AColourSetsItsRangesBalanceAngleAndMagnitude) {
    Frei0rInstance instance(*plugin_, 16, 8);
    ASSERT_TRUE(instance.valid());
    instance.setColor(kSetGreyBalance, 1.0f, 0.0f, 0.0f);
    EXPECT_SAME_DOUBLE(kRedPickAngle, instance.number(kMidtonesBalanceAngle));
    EXPECT_SAME_DOUBLE(1.0, instance.number(kMidtonesBalanceMagnitude));
    // The other controls of the range and the other ranges stay as they were.
    EXPECT_SAME_DOUBLE(0.0, instance.number(kMidtonesHueAngle));
    EXPECT_SAME_DOUBLE(0.5, instance.number(kMidtonesSaturation));
    EXPECT_SAME_DOUBLE(0.0, instance.number(kHighlightsBalanceAngle));
    EXPECT_SAME_DOUBLE(0.0, instance.number(kShadowsBalanceMagnitude));

    // A grey pick puts the angle at 540 degrees, half a turn, with no magnitude.
    instance.setColor(kSetBlackBalance, channelUnit(128), channelUnit(128), channelUnit(128));
    // 540 / 360 is 1.5 turns, reported as 0.5. The pick goes to the black control because its
    // default is 0, so 128 is a change; the grey control already holds 128 and would not pick.
    EXPECT_SAME_DOUBLE(0.5, instance.number(kShadowsBalanceAngle));
    EXPECT_SAME_DOUBLE(0.0, instance.number(kShadowsBalanceMagnitude));
}

// A value is compared with the last one sent for that parameter, not with what the control holds
// now. A pick moves the angle without counting as a sent angle, which is what lets the two differ.
TEST_F(Frei0rInterface, OnlyAChangedValueCounts) {
    Frei0rInstance instance(*plugin_, 16, 8);
    ASSERT_TRUE(instance.valid());
    // A host that sends every value before each frame sends the old angle again after a pick.
    instance.setNumber(kMidtonesBalanceAngle, 0.0);
    instance.setColor(kSetGreyBalance, 1.0f, 0.0f, 0.0f);
    // The angle now holds the pick's value, but 0.0 is what was sent last, so this call must do
    // nothing. If it were compared with the control itself, it would wipe out the pick on the next
    // frame.
    instance.setNumber(kMidtonesBalanceAngle, 0.0);
    instance.setNumber(kMidtonesBalanceMagnitude, 0.0);
    EXPECT_SAME_DOUBLE(kRedPickAngle, instance.number(kMidtonesBalanceAngle));
    EXPECT_SAME_DOUBLE(1.0, instance.number(kMidtonesBalanceMagnitude));

    // A new angle replaces the pick's, and the unchanged colour sent again does not pick again.
    instance.setNumber(kMidtonesBalanceAngle, 0.25);
    // The colour equals the last one sent, so the 0.25 stays. Picking again here would undo the
    // user's angle every time a host repeats its values.
    instance.setColor(kSetGreyBalance, 1.0f, 0.0f, 0.0f);
    EXPECT_SAME_DOUBLE(0.25, instance.number(kMidtonesBalanceAngle));

    // Another colour is a new pick.
    instance.setColor(kSetGreyBalance, 1.0f, channelUnit(1), 0.0f);
    // Green rose by one step of 255, the smallest change of an 8-bit channel, and that is enough
    // for a new pick to replace 0.25.
    EXPECT_NE(bitsOf(0.25), bitsOf(instance.number(kMidtonesBalanceAngle)));
}

struct ExclusivityCase {
    const char* name;
    int preview;     // switched on first
    int control;     // then changed
    double value;
    double reported;  // the control's value while the preview runs
};

// While one preview box is on, changes to other parameters are dropped and their old values are
// reported. The box that is on still accepts its own change, or a preview could never be ended.
// The saturation row expects 0.5 because that is the default that survives the refusal.
TEST_F(Frei0rInterface, ARunningPreviewRefusesEveryOtherChange) {
    const ExclusivityCase cases[] = {
        {"tonal ranges refuse a hue", kPreviewTonalRanges, kMidtonesHueAngle, 0.25, 0.0},
        {"tonal ranges refuse an impact box", kPreviewTonalRanges, kShadowsPreviewImpactArea, 1.0, 0.0},
        {"an impact box refuses the tonal ranges", kHighlightsPreviewImpactArea, kPreviewTonalRanges, 1.0, 0.0},
        {"an impact box refuses another impact box", kMidtonesPreviewImpactArea, kHighlightsPreviewImpactArea, 1.0,
         0.0},
        {"an impact box refuses a saturation", kShadowsPreviewImpactArea, kShadowsSaturation, 1.0, 0.5},
        {"a running preview can be switched off", kMidtonesPreviewImpactArea, kMidtonesPreviewImpactArea, 0.0, 0.0},
    };
    for (const ExclusivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frei0rInstance instance(*plugin_, 16, 8);
        ASSERT_TRUE(instance.valid());
        instance.setNumber(c.preview, 1.0);
        instance.setNumber(c.control, c.value);
        EXPECT_SAME_DOUBLE(c.reported, instance.number(c.control));
    }

    // A refused colour picks nothing, and a refused value sent again after the preview is taken.
    Frei0rInstance instance(*plugin_, 16, 8);
    instance.setNumber(kPreviewTonalRanges, 1.0);
    instance.setColor(kSetWhiteBalance, 1.0f, 0.0f, 0.0f);
    instance.setNumber(kHighlightsHueAngle, 0.25);
    EXPECT_SAME_DOUBLE(0.0, instance.number(kHighlightsBalanceAngle));
    EXPECT_SAME_DOUBLE(0.0, instance.number(kHighlightsHueAngle));
    // Ends the preview, after which the same hue and colour are sent once more. They are taken
    // only if the refusal did not record them as the last values sent; otherwise they would count
    // as unchanged and be lost.
    instance.setNumber(kPreviewTonalRanges, 0.0);
    instance.setNumber(kHighlightsHueAngle, 0.25);
    instance.setColor(kSetWhiteBalance, 1.0f, 0.0f, 0.0f);
    EXPECT_SAME_DOUBLE(0.25, instance.number(kHighlightsHueAngle));
    EXPECT_SAME_DOUBLE(kRedPickAngle, instance.number(kHighlightsBalanceAngle));
}

// Calls with a null instance or an index outside the enum must return without effect.
TEST_F(Frei0rInterface, UnknownParametersAndNullValuesAreIgnored) {
    Frei0rInstance instance(*plugin_, 16, 8);
    ASSERT_TRUE(instance.valid());
    double value = 0.75;
    for (const int index : {-1, static_cast<int>(kParamCount)}) {
        plugin_->setParamValue(nullptr, &value, kMidtonesHueAngle);
        instance.setNumber(index, value);
        // -2.0 is outside the 0..1 that parameters report, so it can only remain if the getter
        // wrote nothing.
        double untouched = -2.0;
        plugin_->getParamValue(nullptr, &untouched, index);
        EXPECT_EQ(untouched, -2.0);
    }
    // Created between two null-instance calls, this instance shows that such a call changes
    // neither existing instances nor the defaults of new ones.
    Frei0rInstance other(*plugin_, 16, 8);
    plugin_->setParamValue(nullptr, &value, kMidtonesHueAngle);
    EXPECT_SAME_DOUBLE(0.0, other.number(kMidtonesHueAngle));
    EXPECT_SAME_DOUBLE(0.0, instance.number(kMidtonesHueAngle));
}

// Both instances come from the same loaded plug-in, so a value kept in a global of the library
// would show up in the second one.
TEST_F(Frei0rInterface, InstancesKeepTheirOwnValues) {
    Frei0rInstance first(*plugin_, 16, 8);
    Frei0rInstance second(*plugin_, 32, 16);
    first.setNumber(kShadowsSaturation, 0.0);
    EXPECT_SAME_DOUBLE(0.0, first.number(kShadowsSaturation));
    EXPECT_SAME_DOUBLE(0.5, second.number(kShadowsSaturation));
}

struct SizeCase {
    const char* name;
    unsigned int width;
    unsigned int height;
    bool accepted;
};

TEST_F(Frei0rInterface, FrameSizesThatTheRendererCannotDescribeAreRefused) {
    // A pixel has 4 bytes, so 2^29 pixels make a row of 2^31 bytes, one more than a signed 32-bit
    // integer can hold. The height of 2^31 passes the same limit by one. The empty frame and 13 x
    // 7 must be accepted.
    const SizeCase cases[] = {
        {"an empty frame", 0, 0, true},
        {"a size that is no multiple of 8", 13, 7, true},
        {"a row of more than 2^31 bytes", 1u << 29, 1, false},
        {"more than 2^31 rows", 8, 1u << 31, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frei0rInstance instance(*plugin_, c.width, c.height);
        EXPECT_EQ(instance.valid(), c.accepted);
    }
    // Null frames are not touched.
    Frei0rInstance instance(*plugin_, 8, 8);
    BgraFrame frame = makeTestFrame(8, 8);
    instance.update(nullptr, frame.pixels());
    instance.update(frame.pixels(), nullptr);
    // The frame served once as the output and once as the input, so both calls are checked at once
    // against a newly made copy of the same pattern.
    EXPECT_EQ(frameDifference(makeTestFrame(8, 8), frame), "");
}

struct InPlaceCase {
    const char* name;
    int index;
    double value;
};

// Renders each setting twice with one instance, first into a separate buffer and then onto its own
// input. The results match only if no pixel is read after it has been overwritten with a different
// result that matters to it.
TEST_F(Frei0rInterface, UpdateWorksInPlace) {
    const InPlaceCase cases[] = {
        {"a hue rotation", kMidtonesHueAngle, 0.125},
        {"a saturation", kShadowsSaturation, 0.9},
        {"the tonal-range preview", kPreviewTonalRanges, 1.0},
        {"the highlights impact preview", kHighlightsPreviewImpactArea, 1.0},
    };
    const BgraFrame input = makeTestFrame(40, 24);
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frei0rInstance instance(*plugin_, 40, 24);
        ASSERT_TRUE(instance.valid());
        instance.setNumber(c.index, c.value);
        BgraFrame separate(40, 24);
        instance.update(input.pixels(), separate.pixels());
        BgraFrame inPlace = input;
        instance.update(inPlace.pixels(), inPlace.pixels());
        EXPECT_EQ(frameDifference(separate, inPlace), "");
        // Without this check, a setting that does nothing would pass, since copying the input
        // gives equal frames both ways.
        EXPECT_NE(frameDifference(input, separate), "") << "the case must change the frame";
    }
}

}  // namespace
}  // namespace ovfx_test
