// End to end in ffmpeg: its frei0r filter loads the plug-in from FREI0R_PATH and renders
// a clip whose frames equal ovhost's renders of the same input frames through the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/frei0r/external_tools.h"
#include "tests/frei0r/frei0r_plugin.h"
#include "tests/frei0r/test_frames.h"

namespace ovfx_test {
namespace {

constexpr int kFrames = 3;

// One look described twice, once for the frei0r filter and once for ovhost. The two must be
// changed together, or the renders no longer agree.
struct ClipCase {
    const char* name;
    const char* source;  // a lavfi graph
    const char* params;  // the frei0r filter's values, in parameter order, separated by |
    std::vector<std::string> ovhost;
};

// The filter takes values from 0 to 1 where ovhost takes the control's own units. In the first
// case a hue angle of 0.125 is 45 of 360 degrees, a saturation of 0.75 is 150 of 200, and a gain
// of 0.5 is 1 + 0.5 x 99 = 50.5. The pick 0.8/0.5/0.3 times 255 rounds to 204,128,77.
const ClipCase kClipCases[] = {
    {"a correction in every range and a grey pick",
     "testsrc2=size=64x48:rate=5",
     // The balance angle of the midtones stays 0, as before, so the pick's angle holds.
     "n|n|0.8/0.5/0.3|0.125|0.5|0.5|0|0.75|n|#ffffff|0.25|0.3|0.25|0.5|0.375|n|#000000|0.875|0.2|0.75|0.625|0.25",
     {"--pick", "grey=204,128,77", "--set", "Midtones Hue Angle=45", "--set", "Midtones Balance Magnitude=50",
      "--set", "Midtones Balance Gain=50.5", "--set", "Midtones Saturation=150", "--set", "Highlights Hue Angle=90",
      "--set", "Highlights Balance Magnitude=30", "--set", "Highlights Balance Gain=25.75", "--set",
      "Highlights Balance Angle=180", "--set", "Highlights Saturation=75", "--set", "Shadows Hue Angle=315", "--set",
      "Shadows Balance Magnitude=20", "--set", "Shadows Balance Gain=75.25", "--set", "Shadows Balance Angle=225",
      "--set", "Shadows Saturation=50"}},
    {"a white pick on a translucent clip",
     "testsrc2=size=64x48:rate=5:alpha=160,format=rgba",
     "n|n|#808080|0|0|0.191919191919|0|0.5|n|0xe0ffd0",
     {"--pick", "white=224,255,208"}},
    {"the midtones impact preview", "testsrc2=size=64x48:rate=5", "n|y", {"--preview", "midtones"}},
    {"the tonal-range preview", "testsrc2=size=64x48:rate=5", "y", {"--preview", "tonal"}},
};

class Frei0rInFfmpeg : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ovhostPath()))
            << "ovhost is missing at " << ovhostPath()
            << ": build the linux32 preset first (make test builds every preset before it tests)";
        ASSERT_TRUE(std::filesystem::exists(pluginPath())) << pluginPath();
    }
};

TEST_F(Frei0rInFfmpeg, ClipFramesEqualOvhostsRendersOfTheSameFrames) {
    int caseNumber = 0;
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        // The folder takes the number of the case, because the case names contain spaces.
        ScratchFolder folder("frei0r-ffmpeg-" + std::to_string(++caseNumber));
        ASSERT_TRUE(folder.valid());

        // The frames exactly as the frei0r filter receives them: the same source, the same conversion.
        const CommandResult extracted = runFfmpeg({"-f", "lavfi", "-i", c.source, "-frames:v", std::to_string(kFrames),
                                                "-vf", "format=bgra", folder.file("input-%d.png")});
        ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
        const CommandResult filtered =
            runFfmpeg({"-f", "lavfi", "-i", c.source, "-frames:v", std::to_string(kFrames), "-vf",
                    std::string("format=bgra,frei0r=ovfx_three_way:") + c.params, folder.file("frei0r-%d.png")});
        ASSERT_EQ(filtered.exitCode, 0) << filtered.output;

        // ffmpeg numbers the files of a %d pattern from 1, so the loop does too.
        for (int frame = 1; frame <= kFrames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::string input = folder.file("input-" + std::to_string(frame) + ".png");
            const std::string reference = folder.file("ovhost-" + std::to_string(frame) + ".png");
            // ovhost reads the extracted PNG, so both renders start from the same pixels, and the
            // clip's source is generated by ffmpeg alone.
            std::vector<std::string> command = {ovhostPath(), "render", input, reference, "--quiet"};
            command.insert(command.end(), c.ovhost.begin(), c.ovhost.end());
            const CommandResult rendered = runCommand(command);
            ASSERT_EQ(rendered.exitCode, 0) << commandText(command) << "\n" << rendered.output;

            std::string error;
            // The error text is shared by the three reads and asserted empty after each, so a
            // failure points at the file just read.
            const BgraFrame original = readPng(input, error);
            ASSERT_EQ(error, "");
            const BgraFrame expected = readPng(reference, error);
            ASSERT_EQ(error, "");
            const BgraFrame actual = readPng(folder.file("frei0r-" + std::to_string(frame) + ".png"), error);
            ASSERT_EQ(error, "");
            // An empty difference means equal frames; no tolerance is given here.
            EXPECT_EQ(frameDifference(expected, actual), "");
            // Guards against an empty success: if neither program applied the settings, their
            // frames would still be equal to each other.
            EXPECT_NE(frameDifference(original, actual), "") << "the case must change the clip";
        }
        // HasFailure looks at the whole test so far, so once a comparison has failed the folders
        // of the later cases are kept as well.
        if (HasFailure()) folder.keep();
    }
}

}  // namespace
}  // namespace ovfx_test
