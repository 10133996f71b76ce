// The closest-name search behind "did you mean": edit distances without case, and the answer
// only for a likely typo, however long the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/effect_session.h"
#include "looks/text_matching.h"

namespace looks {
namespace {

TEST(ClosestName, EditDistanceIgnoresCase) {
    struct DistanceCase {
        const char* a;
        const char* b;
        std::size_t distance;
    };
    const DistanceCase cases[] = {
        {"kitten", "sitting", 3}, {"Midtones", "MIDTONES", 0}, {"", "abc", 3}, {"abc", "", 3}, {"ab", "ba", 2},
    };
    for (const DistanceCase& c : cases) EXPECT_EQ(editDistanceIgnoringCase(c.a, c.b), c.distance) << c.a << " " << c.b;
}

struct ClosestCase {
    std::string text;
    std::vector<std::string> candidates;
    std::string closest;
};

TEST(ClosestName, AnswersOnlyWithinAThirdOfTheLongerName) {
    const ClosestCase cases[] = {
        {"Midtones Saturaton", {"Shadows Saturation", "Midtones Saturation"}, "Midtones Saturation"},
        {"midtones saturation", {"Midtones Saturation"}, "Midtones Saturation"},
        {"abc", {"xyz"}, ""},
        {"anything", {}, ""},
        // The first of equally close names.
        {"Midtones Gain", {"Midtones Gait", "Midtones Rain"}, "Midtones Gait"},
        // Three letters more than six: a third of nine, still an answer; four more is not.
        {"abcdefghi", {"abcdef"}, "abcdef"},
        {"abcdefghij", {"abcdef"}, ""},
        // The closest name decides, and it is no likely typo (5 of 12 letters), though a further
        // one would be (6 of 18).
        {"abcdefghijkl", {"abcdefg", "abcdefghijklmnopqr"}, ""},
    };
    for (const ClosestCase& c : cases) EXPECT_EQ(closestName(c.text, c.candidates), c.closest) << c.text;
}

TEST(ClosestName, AMegabyteNameHasNoAnswer) {
    designer::EffectSession controls;
    std::vector<std::string> names;
    for (const ParamEntry& entry : controls.catalogue().entries()) {
        if (entry.settable) names.push_back(controls.catalogue().uniqueName(entry.index));
    }
    EXPECT_EQ(closestName("Midtones Saturation" + std::string(1 << 20, 'n'), names), "");
}

}  // namespace
}  // namespace looks
