// ffmpeg's frei0r filter (5.1) hands the plug-in frames whose rows are padded to 64 bytes,
// while frei0r promises packed rows: at a width that is not a multiple of 16 pixels the
// plug-in, which cannot see the padding, processes width x height x 4 bytes and leaves the
// end of the output buffer, the bottom rows, unwritten. Padding the frame to a multiple of
// 16 pixels before the filter and cropping it after gives the plug-in's own bytes at every
// width. The half without that chain records the fault, and says so when an ffmpeg has it no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/frei0r/external_tools.h"
#include "tests/frei0r/frei0r_params.h"
#include "tests/frei0r/frei0r_plugin.h"
#include "tests/frei0r/test_frames.h"

namespace ovfx_test {
namespace {

constexpr int kHeight = 12;

struct WidthCase {
    int width;
    bool padded;  // 4 x width is not a multiple of 64: ffmpeg pads each row
};

const WidthCase kWidthCases[] = {{854, true}, {1080, true}, {1920, false}};

// A correction in the midtones, in parameter order for ffmpeg (the grey pick left at its
// default), and the same values for the plug-in loaded directly.
const char kFfmpegParams[] = "n|n|#808080|0.125|0.5|0.5|0|0.75";

struct NumberSetting {
    int index;
    double value;
};

const NumberSetting kDirectParams[] = {
    {kMidtonesHueAngle, 0.125}, {kMidtonesBalanceMagnitude, 0.5}, {kMidtonesBalanceGain, 0.5},
    {kMidtonesBalanceAngle, 0.0}, {kMidtonesSaturation, 0.75},
};

// The rows in which the two frames of the same size differ, top to bottom.
std::vector<int> differingRows(const BgraFrame& expected, const BgraFrame& actual) {
    std::vector<int> rows;
    const std::size_t rowBytes = static_cast<std::size_t>(expected.width) * 4;
    for (int y = 0; y < expected.height; ++y) {
        const auto begin = static_cast<std::ptrdiff_t>(y * rowBytes);
        if (!std::equal(expected.bytes.begin() + begin, expected.bytes.begin() + begin + rowBytes,
                        actual.bytes.begin() + begin)) {
            rows.push_back(y);
        }
    }
    return rows;
}

std::string rowList(const std::vector<int>& rows) {
    std::string text;
    for (int row : rows) text += (text.empty() ? "" : ", ") + std::to_string(row);
    return text.empty() ? "none" : text;
}

class Frei0rFfmpegRowPadding : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plugin_.error().empty()) << plugin_.error(); }

    // The plug-in's own result: the frame handed over packed, as frei0r promises.
    BgraFrame renderDirectly(const BgraFrame& input) {
        Frei0rInstance instance(plugin_, static_cast<unsigned>(input.width), static_cast<unsigned>(input.height));
        EXPECT_TRUE(instance.valid());
        for (const NumberSetting& s : kDirectParams) instance.setNumber(s.index, s.value);
        BgraFrame output(input.width, input.height);
        instance.update(input.pixels(), output.pixels());
        return output;
    }

    BgraFrame renderInFfmpeg(const ScratchFolder& folder, const std::string& filters, const std::string& name) {
        const std::string output = folder.file(name + ".png");
        const CommandResult result = runFfmpeg({"-i", folder.file("input.png"), "-vf", filters, output});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::string error;
        BgraFrame frame = readPng(output, error);
        EXPECT_EQ(error, "") << result.output;
        return frame;
    }

    Frei0rPlugin plugin_{pluginPath()};
};

TEST_F(Frei0rFfmpegRowPadding, ThePadAndCropChainGivesThePluginsBytesAtEveryWidth) {
    for (const WidthCase& c : kWidthCases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(kHeight);
        SCOPED_TRACE(size);
        ScratchFolder folder("frei0r-ffmpeg-rows-" + size);
        ASSERT_TRUE(folder.valid());
        const BgraFrame input = makeTestFrame(c.width, kHeight);
        ASSERT_TRUE(writePng(folder.file("input.png"), input));
        const BgraFrame expected = renderDirectly(input);
        ASSERT_NE(frameDifference(input, expected), "") << "the correction must change the frame";

        const std::string frei0r = std::string("frei0r=ovfx_three_way:") + kFfmpegParams;
        const BgraFrame chained = renderInFfmpeg(
            folder, "format=bgra,pad=ceil(iw/16)*16:ih," + frei0r + ",crop=" + std::to_string(c.width) + ":" +
                        std::to_string(kHeight) + ":0:0",
            "chained");
        EXPECT_EQ(frameDifference(expected, chained), "") << "with the pad/crop chain";

        const BgraFrame plain = renderInFfmpeg(folder, "format=bgra," + frei0r, "plain");
        ASSERT_EQ(plain.width, c.width) << "without the chain";
        ASSERT_EQ(plain.height, kHeight) << "without the chain";
        const std::vector<int> rows = differingRows(expected, plain);
        if (c.padded) {
            EXPECT_FALSE(rows.empty())
                << "ffmpeg now hands the frei0r filter packed rows at width " << c.width
                << ": its row-padding fault is gone, and the pad/crop chain (docs/frei0r.md) may be dropped";
            if (!rows.empty()) {
                // The plug-in wrote width x height x 4 bytes from the top: the top row is right
                // and what is missing lies at the bottom.
                EXPECT_NE(rows.front(), 0) << "differing rows: " << rowList(rows);
                EXPECT_EQ(rows.back(), kHeight - 1) << "differing rows: " << rowList(rows);
            }
        } else {
            EXPECT_TRUE(rows.empty()) << "without the chain, at a width of packed rows; differing rows: "
                                      << rowList(rows);
        }
        if (HasFailure()) folder.keep();
    }
}

}  // namespace
}  // namespace ovfx_test
