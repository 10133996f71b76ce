// The string table as the host receives it at GlobalSetup: the localisation keys and
// default texts that hosts translate, and the terminating entry.
#include <string>

#include "tests/test_host/protocol_fixture.h"

namespace ovfx::test {
namespace {

// Runs GlobalSetup against the test host and examines the copy of the string table that the host
// kept. The fixture finds the one registration in the host's call log and fetches the table from
// it; the tests then read the descriptor, the texts, the terminator and the lookups. A text is
// this prefix, a key, an equals sign and the default text. The table has 34 entries: the notice at
// 0, the 32 texts of kEntries at 1 to 32, and the terminator at 33.
const std::string kPrefix = "$$$/Korvane/OvFilters/ColorThreeWay/";

// The two halves of a text, kept apart here and joined with '=' for the comparison.
struct ExpectedEntry {
    const char* key;
    const char* defaultText;
};

// Entries 1 to 32, in table order.
const ExpectedEntry kEntries[] = {
    {"kStrPreviewTonalRanges", "Preview Tonal Ranges"},
    {"kStrShowImpactArea", "Preview Impact Area"},
    {"kStrTonalWheelParameters", "Tonal wheel parameters"},
    {"kStrMidtonesGroup", "Midtones (Greys)"},
    {"kStrSetGreyBalance", "Set Grey Balance"},
    {"kStrMidtonesHueBalanceAndAngle", "Midtones Tone Wheel"},
    {"kStrMidtonesBalanceAngle", "Midtones Balance Angle"},
    {"kStrMidtonesBalanceMagnitude", "Midtones Balance Magnitude"},
    {"kStrMidtonesBalanceMagnitudeGain", "Midtones Balance Gain"},
    {"kStrMidtonesHueAngle", "Midtones Hue Angle"},
    {"kStrMidtonesSaturation", "Midtones Saturation"},
    {"kStrMidtonesReset", "Reset Midtones"},
    {"kStrHighlightsGroup", "Highlights (Whites)"},
    {"kStrSetWhiteBalance", "Set White Balance"},
    {"kStrHighlightsHueBalanceAndAngle", "Highlights Tone Wheel"},
    {"kStrHighlightsBalanceAngle", "Highlights Balance Angle"},
    {"kStrHighlightsBalanceMagnitude", "Highlights Balance Magnitude"},
    {"kStrHighlightsBalanceMagnitudeGain", "Highlights Balance Gain"},
    {"kStrHighlightsHueAngle", "Highlights Hue Angle"},
    {"kStrHighlightsSaturation", "Highlights Saturation"},
    {"kStrHighlightsReset", "Reset Highlights"},
    {"kStrShadowsGroup", "Shadows (Blacks)"},
    {"kStrSetBlackBalance", "Set Black Balance"},
    {"kStrShadowsHueBalanceAndAngle", "Shadows Tone Wheel"},
    {"kStrShadowsBalanceAngle", "Shadows Balance Angle"},
    {"kStrShadowsBalanceMagnitude", "Shadows Balance Magnitude"},
    {"kStrShadowsBalanceMagnitudeGain", "Shadows Balance Gain"},
    {"kStrShadowsHueAngle", "Shadows Hue Angle"},
    {"kStrShadowsSaturation", "Shadows Saturation"},
    {"kStrShadowsReset", "Reset Shadows"},
    {"kStrSpaceLabelText", " "},
    {"kStrAffectedAreaText", " Impacted frame area in white"},
};
// The loop over entries 1 to 32 reads kEntries[i - 1] without a bounds check of its own, so a
// dropped row must stop the build.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 32);

// A fatal failure in SetUp keeps the test body from running, so the tests may dereference table
// without checking it again.
class StringTableTest : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        ASSERT_EQ(session.globalSetup(), 0);
        const auto registered = host.log().of(HostFunction::RegisterStrings);
        // Exactly one registration is required before element 0 is read; a second one would leave
        // open which table the tests describe.
        ASSERT_EQ(registered.size(), 1u);
        // Of the logged arguments, the third is the registration that later lookups need, and the
        // first is the descriptor's address.
        registration = static_cast<StringRegistration>(registered[0].args[2]);
        table = host.strings().table(registration);
        ASSERT_NE(table, nullptr);
        // The variable held the descriptor's address when it reached the host.
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(table->descriptorAddress),
                  static_cast<std::uintptr_t>(registered[0].args[0]));
    }

    StringRegistration registration = 0;
    // Set in SetUp and only read through; the fixture does not free it.
    const host::KeptStringTable* table = nullptr;
};

TEST_F(StringTableTest, DescriptorCountsThirtyFourEntriesInCategoryFX) {
    EXPECT_TRUE(table->hasCategory);
    EXPECT_EQ(table->category, "FX");
    // The count includes the terminator: 1 notice + 32 texts + 1 terminator = 34.
    EXPECT_EQ(table->count, 34);
    EXPECT_EQ(table->descriptorReserved, 0);
    ASSERT_TRUE(table->hasEntries);
    EXPECT_EQ(table->entries.size(), 34u);
}

TEST_F(StringTableTest, EveryTextCarriesItsKeyAndDefault) {
    // Must be fatal, because the loop indexes the entries unchecked.
    ASSERT_EQ(table->entries.size(), 34u);
    // Stops at 32, since entry 33 has no text and different reserved values.
    for (std::size_t i = 0; i <= 32; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const host::KeptStringEntry& entry = table->entries[i];
        ASSERT_TRUE(entry.hasText);
        EXPECT_EQ(entry.text.compare(0, kPrefix.size(), kPrefix), 0) << entry.text;
        EXPECT_NE(entry.text.find('='), std::string::npos) << entry.text;
        EXPECT_EQ(entry.reserved[0], 0);
        EXPECT_EQ(entry.reserved[1], 0);
        EXPECT_EQ(entry.reserved[2], 0);
        // The notice is not in kEntries, and i - 1 would wrap around for an unsigned 0.
        if (i == 0) continue;
        // Table order matters: entry 12 is compared with kEntries[11], the midtones reset text.
        const ExpectedEntry& expected = kEntries[i - 1];
        EXPECT_EQ(entry.text, kPrefix + expected.key + "=" + expected.defaultText);
    }
}

TEST_F(StringTableTest, NoticeHasTwoLinesSeparatedByCaretN) {
    const host::KeptStringEntry& notice = table->entries.at(0);
    // The 5 is the length of "0000=", the notice's key with its equals sign.
    EXPECT_EQ(notice.text.compare(0, kPrefix.size() + 5, kPrefix + "0000="), 0) << notice.text;
    // The separator is two plain characters, a caret and an n, not a newline.
    const std::string firstLine = "ColorThreeWay...^n";
    ASSERT_EQ(notice.defaultText.compare(0, firstLine.size(), firstLine), 0) << notice.defaultText;
    // Asks only that something follows the separator, so the wording of the second line can change
    // without touching this test.
    EXPECT_GT(notice.defaultText.size(), firstLine.size());
}

TEST_F(StringTableTest, LastEntryTerminatesWithNullTextAndMinusOneMinusOneZero) {
    const host::KeptStringEntry& last = table->entries.at(33);
    EXPECT_FALSE(last.hasText);
    // Ordinary entries have 0 in these two places, so -1 sets the terminator apart in addition to
    // its null text.
    EXPECT_EQ(last.reserved[0], -1);
    EXPECT_EQ(last.reserved[1], -1);
    EXPECT_EQ(last.reserved[2], 0);
}

TEST_F(StringTableTest, LookupsAnswerTheDefaultTextAfterTheEqualsSign) {
    // Entries 31 and 32 show that blanks survive: a lone space is returned as it is, and a leading
    // space is not trimmed.
    const struct {
        std::int32_t entry;
        const char* text;
    } lookups[] = {{3, "Tonal wheel parameters"}, {31, " "}, {32, " Impacted frame area in white"}};
    for (const auto& row : lookups) {
        SCOPED_TRACE("entry " + std::to_string(row.entry));
        const char* text = host.strings().lookup(registration, row.entry);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, row.text);
    }
    // The terminator has no text to look up, so the answer is null rather than an empty string.
    EXPECT_EQ(host.strings().lookup(registration, 33), nullptr);
}

}  // namespace
}  // namespace ovfx::test
