// Numbers as the command line and look files write them: the whole text is the number.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "looks/number_text.h"

namespace looks {
namespace {

// Puts tables of texts through parseNumber, parseInteger and parseIntegerList. Each test compares
// the returned bool first and looks at the output only where a value is expected, so what a
// refused parse leaves there is not tested. Blanks around a number are accepted, but anything else
// left over makes the parse fail.
struct NumberCase {
    const char* text;
    std::optional<double> value;
};

TEST(NumberText, TakesWholeFiniteDecimalNumbers) {
    // 1e-400 is too small for a double and is refused like 1e400, not read as 0.
    const NumberCase cases[] = {
        {"150", 150.0},      {"-20", -20.0},      {" 12.5 ", 12.5},       {"+7", 7.0},     {"1e2", 100.0},
        {".5", 0.5},         {"1e-400", std::nullopt}, {"1e400", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {"1.2.3", std::nullopt},
        {"0x10", std::nullopt}, {"12 %", std::nullopt}, {"1,5", std::nullopt}, {"-", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        // No case expects -1, so a parse that succeeds without writing its output is caught.
        double value = -1.0;
        EXPECT_EQ(parseNumber(c.text, value), c.value.has_value()) << c.text;
        if (c.value) EXPECT_EQ(value, *c.value) << c.text;
    }
}

struct IntegerCase {
    const char* text;
    std::optional<long long> value;
};

TEST(NumberText, TakesIntegersWithinTheirBounds) {
    // The last text has the value 1, which is in range, yet it is refused: a long run of leading
    // zeros is not accepted.
    const IntegerCase cases[] = {
        {"0", 0},   {"255", 255}, {"+5", 5},  {" 7 ", 7},  {"256", std::nullopt}, {"-1", std::nullopt},
        {"1.0", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"0000000000000000001", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        // -7 lies outside the bounds 0 to 255, so it cannot pass for a parsed result.
        long long value = -7;
        EXPECT_EQ(parseInteger(c.text, 0, 255, value), c.value.has_value()) << c.text;
        if (c.value) EXPECT_EQ(value, *c.value) << c.text;
    }
}

struct ListCase {
    const char* text;
    std::vector<long long> values;  // empty: refused
};

TEST(NumberText, TakesListsOfExactlyTheirCount) {
    // An empty item is refused wherever it stands, so the comma at the end of "1,2,3," is not
    // ignored.
    const ListCase cases[] = {
        {"204,128,77", {204, 128, 77}}, {" 1 , 2 , 3 ", {1, 2, 3}}, {"1,2", {}}, {"1,2,3,4", {}},
        {"1,,3", {}}, {"256,0,0", {}}, {"1,2,3,", {}},
    };
    for (const ListCase& c : cases) {
        std::vector<long long> values;
        EXPECT_EQ(parseIntegerList(c.text, 3, 0, 255, values), !c.values.empty()) << c.text;
        if (!c.values.empty()) EXPECT_EQ(values, c.values) << c.text;
    }
}

}  // namespace
}  // namespace looks
