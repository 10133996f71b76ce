// Colours as the command line writes them, and the 16-bit codes of a pick in 8 bits.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "looks/colour_text.h"

namespace looks {
namespace {

// Puts tables of spellings through parseColourText and greySpelled, and 16-bit codes through
// eightBitCode, and compares each answer with the expected one. A ColourCase without an rgb marks
// a text that must be refused; one with an rgb is checked for both the returned bool and the
// filled array. The tests share no state.
struct ColourCase {
    const char* text;
    std::optional<std::array<int, 3>> rgb;
};

TEST(ColourText, TakesTripletsAndHexInEightOrSixteenBits) {
    const ColourCase cases[] = {
        {"204,128,77", std::array<int, 3>{204, 128, 77}},
        {" #cc804d ", std::array<int, 3>{204, 128, 77}},
        {"#CC804D", std::array<int, 3>{204, 128, 77}},
        // 16 bits a channel, to the nearest 8-bit code: 0x8080 / 257 = 128, 0x4d00 / 257 = 76.7.
        {"#ffff80804d00", std::array<int, 3>{255, 128, 77}},
        {"#cc804", std::nullopt},
        {"#cc804d4", std::nullopt},
        {"#gg804d", std::nullopt},
        {"cc804d", std::nullopt},
        {"204,128", std::nullopt},
        {"204,128,256", std::nullopt},
        {"grey", std::nullopt},
    };
    for (const ColourCase& c : cases) {
        // -1 lies outside 0 to 255, so a parse that returns true but leaves a channel unwritten
        // fails the comparison below.
        std::array<int, 3> rgb{-1, -1, -1};
        EXPECT_EQ(parseColourText(c.text, rgb), c.rgb.has_value()) << c.text;
        if (c.rgb) EXPECT_EQ(rgb, *c.rgb) << c.text;
    }
}

TEST(ColourText, SixteenBitCodesRoundToTheNearestEightBitCode) {
    // One 8-bit step is 65535 / 255 = 257 codes, so half a step is 128.5: 128 still gives 0 and
    // 128.5 rounds up to 1. Codes outside 0 to 65535 give the nearer end, 0 or 255.
    const std::pair<double, int> cases[] = {{0.0, 0},     {128.0, 0},      {128.5, 1},     {257.0, 1},
                                            {32896.0, 128}, {65535.0, 255}, {-5.0, 0},       {70000.0, 255}};
    for (const auto& [code, expected] : cases) EXPECT_EQ(eightBitCode(code), expected) << code;
}

TEST(ColourText, GrayIsSpelledGreyInAnyCase) {
    EXPECT_EQ(greySpelled("Set Gray Balance"), "Set Grey Balance");
    EXPECT_EQ(greySpelled("SET GRAY BALANCE"), "SET GREY BALANCE");
    EXPECT_EQ(greySpelled("grayish gray"), "greyish grey");
    EXPECT_EQ(greySpelled("Set Grey Balance"), "Set Grey Balance");
}

}  // namespace
}  // namespace looks
