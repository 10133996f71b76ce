// DefineParameters: the 43 records as the host receives them, byte for byte, the
// configureGroup calls, the parameter count and every way the host can fail it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/params/params_fixture.h"

namespace ovfx::test {
namespace {

using host::AddedParam;

// Type codes as the host stores them.
constexpr std::int32_t kAngle = 3, kCheckBox = 4, kColor = 5, kSlider = 10, kGroupStart = 13, kGroupEnd = 14,
                       kButton = 15;

// Selects which value bytes expectedBytes fills in and whether labelOffset gives a label position.
// Group starts and ends use None. The three slider kinds differ only in the numbers that
// sliderValues returns.
enum class Value { None, Angle, CheckBox, Color, Magnitude, Gain, Saturation, Button };

// One row of the expected table. Rows must stay in index order, because expectParameterTable takes
// the received record at index - 1. The id is a separate number and may repeat: 20 stands at
// indices 6, 20 and 34, 25 at 11, 25 and 39, and 33 at 5 and 33.
struct ExpectedParam {
    std::int32_t index;
    std::int32_t id;
    std::uint32_t uiFlags;
    std::int32_t type;
    const char* name;
    std::uint32_t flags;
    Value value;
    const char* label;       // check boxes and buttons
    std::uint32_t colorWord; // colours: alpha in bits 0-7, then red, green, blue
};

// Shared by the check boxes at indices 3, 17 and 31. The leading space is part of the compared
// text. The expected lookups fetch it once, as entry 32, and not again for each box.
constexpr const char* kImpactLabel = " Impacted frame area in white";

// clang-format off
const ExpectedParam kExpected[] = {
//   idx  id  ui    type         name                            flags value              label               colour
    { 1,  1, 0,    kCheckBox,   "Preview Tonal Ranges",         0x42, Value::CheckBox,   " ",                0},
    { 2,  2, 0,    kGroupStart, "Midtones (Greys)",             0,    Value::None,       nullptr,            0},
    { 3,  3, 0,    kCheckBox,   "Preview Impact Area",          0x42, Value::CheckBox,   kImpactLabel,       0},
    { 4,  4, 0,    kColor,      "Set Grey Balance",             0x42, Value::Color,      nullptr,            0x808080FF},
    { 5, 33, 0,    kGroupStart, "Midtones Tone Wheel",          0,    Value::None,       nullptr,            0},
    { 6, 20, 0x10, kGroupStart, "Tonal wheel parameters",       0,    Value::None,       nullptr,            0},
    { 7,  7, 0,    kAngle,      "Midtones Hue Angle",           0x40, Value::Angle,      nullptr,            0},
    { 8,  8, 0,    kSlider,     "Midtones Balance Magnitude",   0x40, Value::Magnitude,  nullptr,            0},
    { 9,  9, 0,    kSlider,     "Midtones Balance Gain",        0x40, Value::Gain,       nullptr,            0},
    {10, 10, 0,    kAngle,      "Midtones Balance Angle",       0x40, Value::Angle,      nullptr,            0},
    {11, 25, 0,    kGroupEnd,   "Tonal wheel parameters",       0,    Value::None,       nullptr,            0},
    {12, 12, 0,    kGroupEnd,   "",                             0,    Value::None,       nullptr,            0},
    {13, 13, 0,    kSlider,     "Midtones Saturation",          0,    Value::Saturation, nullptr,            0},
    {14, 14, 0,    kButton,     " ",                            0x42, Value::Button,     "Reset Midtones",   0},
    {15, 15, 0,    kGroupEnd,   "Midtones (Greys)",             0,    Value::None,       nullptr,            0},
    {16, 16, 0,    kGroupStart, "Highlights (Whites)",          0,    Value::None,       nullptr,            0},
    {17, 17, 0,    kCheckBox,   "Preview Impact Area",          0x42, Value::CheckBox,   kImpactLabel,       0},
    {18, 18, 0,    kColor,      "Set White Balance",            0x42, Value::Color,      nullptr,            0xFFFFFFFF},
    {19, 19, 0,    kGroupStart, "Highlights Tone Wheel",        0,    Value::None,       nullptr,            0},
    {20, 20, 0x10, kGroupStart, "Tonal wheel parameters",       0,    Value::None,       nullptr,            0},
    {21, 21, 0,    kAngle,      "Highlights Hue Angle",         0x40, Value::Angle,      nullptr,            0},
    {22, 22, 0,    kSlider,     "Highlights Balance Magnitude", 0x40, Value::Magnitude,  nullptr,            0},
    {23, 23, 0,    kSlider,     "Highlights Balance Gain",      0x40, Value::Gain,       nullptr,            0},
    {24, 24, 0,    kAngle,      "Highlights Balance Angle",     0x40, Value::Angle,      nullptr,            0},
    {25, 25, 0,    kGroupEnd,   "Tonal wheel parameters",       0,    Value::None,       nullptr,            0},
    {26, 26, 0,    kGroupEnd,   "",                             0,    Value::None,       nullptr,            0},
    {27, 27, 0,    kSlider,     "Highlights Saturation",        0,    Value::Saturation, nullptr,            0},
    {28, 28, 0,    kButton,     " ",                            0x42, Value::Button,     "Reset Highlights", 0},
    {29, 29, 0,    kGroupEnd,   "Highlights (Whites)",          0,    Value::None,       nullptr,            0},
    {30, 30, 0,    kGroupStart, "Shadows (Blacks)",             0,    Value::None,       nullptr,            0},
    {31, 31, 0,    kCheckBox,   "Preview Impact Area",          0x42, Value::CheckBox,   kImpactLabel,       0},
    {32, 32, 0,    kColor,      "Set Black Balance",            0x42, Value::Color,      nullptr,            0x000000FF},
    {33, 33, 0,    kGroupStart, "Shadows Tone Wheel",           0,    Value::None,       nullptr,            0},
    {34, 20, 0x10, kGroupStart, "Tonal wheel parameters",       0,    Value::None,       nullptr,            0},
    {35, 35, 0,    kAngle,      "Shadows Hue Angle",            0x40, Value::Angle,      nullptr,            0},
    {36, 36, 0,    kSlider,     "Shadows Balance Magnitude",    0x40, Value::Magnitude,  nullptr,            0},
    {37, 37, 0,    kSlider,     "Shadows Balance Gain",         0x40, Value::Gain,       nullptr,            0},
    {38, 38, 0,    kAngle,      "Shadows Balance Angle",        0x40, Value::Angle,      nullptr,            0},
    {39, 25, 0,    kGroupEnd,   "Tonal wheel parameters",       0,    Value::None,       nullptr,            0},
    {40, 40, 0,    kGroupEnd,   "",                             0,    Value::None,       nullptr,            0},
    {41, 41, 0,    kSlider,     "Shadows Saturation",           0,    Value::Saturation, nullptr,            0},
    {42, 42, 0,    kButton,     " ",                            0x42, Value::Button,     "Reset Shadows",    0},
    {43, 43, 0,    kGroupEnd,   "Shadows (Blacks)",             0,    Value::None,       nullptr,            0},
};
// clang-format on
static_assert(sizeof kExpected / sizeof kExpected[0] == 43);

// The entries that a complete run looks up, in order: the two kept texts first, then
// every name and button label; no lookup for the unnamed group ends or a button's name.
const std::int32_t kExpectedLookups[] = {
    31, 32,                                          // kept: " " and the impact label
    1,  4,  2,  5,  6,  3,  10, 8,  9,  7,  3,  11, 12, 4,   // indices 1-15, 12 the label of 14
    13, 2,  14, 15, 3,  19, 17, 18, 16, 3,  20, 21, 13,      // indices 16-29
    22, 2,  23, 24, 3,  28, 26, 27, 25, 3,  29, 30, 22,      // indices 30-43
};

// Mixed widths on purpose: the current value goes into the record as a double, the four limits and
// the default as floats.
struct SliderValues {
    double value;
    float validMin, validMax, sliderMin, sliderMax, defaultValue;
};

// The default branch serves Saturation, the only other kind that expectedBytes passes in. A new
// slider kind would silently get the 0 to 200 range until it has a case here. Gain is the one kind
// whose minimum is 1, not 0.
SliderValues sliderValues(Value kind) {
    switch (kind) {
        case Value::Magnitude: return {0.0, 0.0f, 100.0f, 0.0f, 100.0f, 0.0f};
        case Value::Gain: return {20.0, 1.0f, 100.0f, 1.0f, 100.0f, 20.0f};
        default: return {100.0, 0.0f, 200.0f, 0.0f, 200.0f, 100.0f};
    }
}

// Callers name T explicitly because it fixes how many bytes are written: put<std::int16_t> at 0x7C
// writes two, where a plain 2 would deduce int and write four. There is no bounds check, so offset
// plus size must stay within the buffer.
template <typename T>
void put(std::vector<unsigned char>& bytes, std::size_t offset, T value) {
    // Copying bytes avoids any alignment or aliasing demand on the buffer, which only holds
    // unsigned chars.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The 152 bytes that the host should have received, at the offsets of the host's layout.
// Label pointers cannot be predicted; the caller copies the received ones in.
std::vector<unsigned char> expectedBytes(const ExpectedParam& e, const std::string& name) {
    // The zero fill is part of the expectation: a byte not set below, padding and unused union
    // space included, must arrive as 0, so stray values in the record show up as differences.
    std::vector<unsigned char> bytes(152, 0);
    put<std::int32_t>(bytes, 0x00, e.id);
    put<std::uint32_t>(bytes, 0x04, e.uiFlags);
    put<std::int32_t>(bytes, 0x0C, e.type);
    // No terminator is copied, since the zero fill supplies it. The name field runs from 0x10 to
    // 0x2F, so the caller must pass at most 31 characters; a longer expected text has to be cut
    // beforehand or it would reach the flags at 0x30.
    std::memcpy(bytes.data() + 0x10, name.data(), name.size());
    put<std::uint32_t>(bytes, 0x30, e.flags);
    switch (e.value) {
        case Value::None:
        case Value::Angle:
        case Value::CheckBox:
        case Value::Button: break;  // value and default 0, the label pointer set by the caller
        case Value::Color:
            // The current colour and the default hold the same word. For grey, 0x808080FF is
            // stored on a little-endian machine as FF 80 80 80, so alpha comes first in memory.
            put<std::uint32_t>(bytes, 0x38, e.colorWord);
            put<std::uint32_t>(bytes, 0x3C, e.colorWord);
            break;
        case Value::Magnitude:
        case Value::Gain:
        case Value::Saturation: {
            const SliderValues s = sliderValues(e.value);
            // The double fills 0x38 to 0x3F. The 40 bytes from there up to 0x68 stay zero for a
            // slider, and so do the gaps after the precision and between the last two floats.
            put<double>(bytes, 0x38, s.value);
            put<float>(bytes, 0x68, s.validMin);
            put<float>(bytes, 0x6C, s.validMax);
            put<float>(bytes, 0x70, s.sliderMin);
            put<float>(bytes, 0x74, s.sliderMax);
            put<float>(bytes, 0x78, s.defaultValue);
            put<std::int16_t>(bytes, 0x7C, 2);      // precision
            put<float>(bytes, 0x84, 0.05f);         // curveTolerance
            put<float>(bytes, 0x8C, 1.0f);          // exponent
            break;
        }
    }
    return bytes;
}

// The label pointer sits at a different offset for each kind, 0x40 in a check box and 0x3C in a
// button. 0 means no label; it cannot be mistaken for a real position because the id is stored at
// offset 0.
std::size_t labelOffset(const ExpectedParam& e) {
    if (e.value == Value::CheckBox) return 0x40;
    if (e.value == Value::Button) return 0x3C;
    return 0;
}

// Texts that a test expects instead of the default texts.
struct TextOverrides {
    // A null function keeps the text from the table. A set one is called for each of the 43 rows
    // and must return the name as it should be stored, already cut to the field's length.
    std::string (*name)(const ExpectedParam&) = nullptr;
    // Called only for check boxes and buttons, the rows whose label in the table is not null.
    std::string (*label)(const ExpectedParam&) = nullptr;
};

// Compares the whole list with kExpected, first the texts and then all 152 bytes of each record.
// The size assertion guards the indexing below, but a failed ASSERT only leaves this helper; the
// calling test runs on.
void expectParameterTable(const std::vector<AddedParam>& added, const TextOverrides& overrides = {}) {
    ASSERT_EQ(added.size(), 43u);
    for (const ExpectedParam& e : kExpected) {
        SCOPED_TRACE(testing::Message() << "parameter " << e.index << " \"" << e.name << "\"");
        const AddedParam& actual = added[static_cast<std::size_t>(e.index - 1)];
        EXPECT_EQ(actual.index, -1) << "appended after the last parameter";

        const std::string name = overrides.name ? overrides.name(e) : e.name;
        std::vector<unsigned char> expected = expectedBytes(e, name);
        const std::vector<unsigned char> bytes = bytesOf(actual.record);
        // Only rows with a label come in here. For the others the bytes at these offsets are
        // compared as they are, so an unexpected pointer there would be reported.
        if (const std::size_t at = labelOffset(e); at != 0) {
            const std::string label = overrides.label ? overrides.label(e) : e.label;
            EXPECT_TRUE(actual.hasLabel);
            EXPECT_EQ(actual.label, label);
            // The received pointer is copied into the expected bytes so that it compares equal to
            // itself. The text it led to has just been checked, and this leaves the rest of the
            // record under the exact comparison.
            std::memcpy(expected.data() + at, bytes.data() + at, sizeof(void*));
        }
        // The result is a text describing the differences, empty when the records agree, so a
        // failure prints where they differ.
        EXPECT_EQ(differingBytes(expected, bytes), "");
    }
}

using DefineParametersTest = ParamsTest;

// The reference run: the records, the group calls, the order of lookups and the pairing of the
// suite calls are all checked on one successful definition.
TEST_F(DefineParametersTest, CompleteRunHandsEveryRecordToTheHost) {
    ASSERT_EQ(session.globalSetup(), 0);
    // globalData is a handle, so it is dereferenced twice: once for the block, once for the
    // registration at its start. The value is copied here to be compared with the first argument
    // of every lookup.
    const StringRegistration registration = *static_cast<StringRegistration*>(*host.input().globalData);
    // Drops what global setup logged, so that the lookups collected below come from
    // defineParameters alone.
    host.clearLog();

    EXPECT_EQ(session.defineParameters(), 0);
    expectParameterTable(host.addedParams());
    // The 43 added records plus index 0, which the table does not list since its indices start at
    // 1.
    EXPECT_EQ(host.output().paramCount, 44);
    EXPECT_EQ(host.output().outFlags & kShowMessage, 0u);

    const auto& groups = host.groupConfigurations();
    ASSERT_EQ(groups.size(), 3u);
    // Each call must come right after a tone wheel group start has been added, at indices 5, 19
    // and 33, and before the "Tonal wheel parameters" group that follows it. An earlier or later
    // call would show another count.
    const std::size_t addedBefore[] = {5, 19, 33};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "configureGroup call " << i + 1);
        EXPECT_EQ(groups[i].index, -1);
        EXPECT_EQ(groups[i].value, 1);
        EXPECT_EQ(groups[i].paramsAdded, addedBefore[i]);
    }

    std::vector<std::int32_t> entries;
    for (const HostCall& call : host.log().of(HostFunction::LookupString)) {
        EXPECT_EQ(call.args[0], registration);
        entries.push_back(static_cast<std::int32_t>(call.args[1]));
    }
    // The exact sequence is compared, 42 lookups for 43 records. A reordered, repeated or dropped
    // lookup fails here even if the texts come out right.
    EXPECT_EQ(entries, std::vector<std::int32_t>(std::begin(kExpectedLookups), std::end(kExpectedLookups)));

    // The suite must be acquired before anything else is asked of the host and released after
    // everything else, with the same name and number both times.
    const std::vector<HostCall> calls = host.log().sinceLastMain();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().function, HostFunction::AcquireSuite);
    EXPECT_EQ(calls.front().text, "PF Group Param Suite");
    EXPECT_EQ(calls.front().args[0], 1);
    EXPECT_EQ(calls.back().function, HostFunction::ReleaseSuite);
    EXPECT_EQ(calls.back().text, "PF Group Param Suite");
    EXPECT_EQ(calls.back().args[0], 1);
}

// The second run must leave 43 records, not 86, and they must equal the first run's table; the
// size check in expectParameterTable would catch an accumulated list.
TEST_F(DefineParametersTest, EveryCallDefinesTheSameParameters) {
    ASSERT_EQ(session.globalSetup(), 0);
    ASSERT_EQ(session.defineParameters(), 0);
    ASSERT_EQ(session.defineParameters(), 0);
    expectParameterTable(host.addedParams());
}

// failingCall counts from 1. The added count leaves out the failed addition, while groupCalls
// includes a failed configureGroup call. When the 20th addition fails, 19 records are in place and
// the groups after records 5 and 19 have been configured, giving 19 and 2.
struct HostFailureCase {
    const char* name;
    bool failAddParam;  // else configureGroup
    int failingCall;
    std::int32_t code;
    std::size_t added;
    std::size_t groupCalls;
};

// The codes are unrelated values of both signs, so a result that was replaced by a fixed error or
// merely tested for being positive would not match.
TEST_F(DefineParametersTest, AHostFailureEndsTheDefinitionWithTheHostsCode) {
    const HostFailureCase cases[] = {
        {"first addition fails", true, 1, 0x7001, 0, 0},
        {"20th addition fails", true, 20, -30, 19, 2},
        {"last addition fails", true, 43, 12, 42, 3},
        {"first configureGroup fails", false, 1, 0x55, 5, 1},
        {"third configureGroup fails", false, 3, -1, 33, 3},
    };
    for (const HostFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps armed failures, counters and logs from carrying over to
        // the next one.
        HostRig r;
        ASSERT_EQ(r.session.globalSetup(), 0);
        (c.failAddParam ? r.host.failures().addParam : r.host.failures().configureGroup) =
            CallCountdown::at(c.failingCall, c.code);
        // A marker that a real count cannot equal. Still finding -77 afterwards proves that the
        // failed run left the field alone, which a zero start value would show less clearly.
        r.host.output().paramCount = -77;
        r.host.clearAddedParams();

        EXPECT_EQ(r.session.defineParameters(), c.code);
        EXPECT_EQ(r.host.addedParams().size(), c.added) << "the parameters added before stay with the host";
        EXPECT_EQ(r.host.groupConfigurations().size(), c.groupCalls);
        EXPECT_EQ(r.host.output().paramCount, -77) << "paramCount is not written";
        EXPECT_EQ(r.host.output().outFlags & kShowMessage, 0u);

        // The failing call is the last but the release: nothing is prepared or added after it.
        const std::vector<HostCall> calls = r.host.log().sinceLastMain();
        // Needed before the size() - 2 below, which would wrap around to a huge index on a shorter
        // list.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2].function,
                  c.failAddParam ? HostFunction::AddParam : HostFunction::ConfigureGroup);
        // The suite is released on the failing path too; returning early without it would leave an
        // acquisition open.
        EXPECT_EQ(calls.back().function, HostFunction::ReleaseSuite);
        EXPECT_EQ(calls.back().text, "PF Group Param Suite");
        expectNoViolations(r.host);
    }
}

// Here the definition fails before it starts. Unlike the host failures above, whose code is passed
// on without a message, both cases give 516 and ask the host to show the acquire message.
TEST_F(DefineParametersTest, WithoutTheGroupSuiteNothingIsDefined) {
    struct Case {
        const char* name;
        bool noRegistry;
    };
    for (const Case c : {Case{"group suite missing", false}, Case{"no suite registry", true}}) {
        SCOPED_TRACE(c.name);
        HostRig r;
        ASSERT_EQ(r.session.globalSetup(), 0);
        if (c.noRegistry) {
            r.host.failures().noSuiteRegistry = true;
        } else {
            r.host.failures().suites["PF Group Param Suite"] = {SuiteAvailability::Missing, 0};
        }
        r.host.output().paramCount = -77;
        r.host.clearAddedParams();

        EXPECT_EQ(r.session.defineParameters(), 516);
        EXPECT_NE(r.host.output().outFlags & kShowMessage, 0u);
        EXPECT_EQ(r.host.message(), kAcquireFailed);
        EXPECT_EQ(r.host.output().paramCount, -77);
        EXPECT_TRUE(r.host.addedParams().empty());
        const std::vector<HostCall> calls = r.host.log().sinceLastMain();
        // The suite has to be acquired before the first lookup or addition, so a failure leaves
        // neither a partial set of parameters nor fetched texts behind.
        for (const HostCall& call : calls) {
            EXPECT_NE(call.function, HostFunction::LookupString);
            EXPECT_NE(call.function, HostFunction::AddParam);
        }
        expectNoViolations(r.host);
    }
}

// A null text is not an error: the run still returns 0 and adds all 43 records. Labels are
// expected to be present but empty, since expectParameterTable requires hasLabel on every check
// box and button.
TEST_F(DefineParametersTest, NullLookupsGiveEmptyNamesAndLabels) {
    ASSERT_EQ(session.globalSetup(), 0);
    host.failures().lookupReturnsNull = true;
    EXPECT_EQ(session.defineParameters(), 0);
    expectParameterTable(host.addedParams(), {[](const ExpectedParam&) { return std::string(); },
                                              [](const ExpectedParam&) { return std::string(); }});
    EXPECT_EQ(host.output().paramCount, 44);
}

// A localised text may be longer than the name field; nothing lands past its 32 bytes.
// Labels are the host's to copy and stay whole.
TEST_F(DefineParametersTest, LongTranslatedNamesAreCutToThirtyOneCharacters) {
    // The lengths surround the limit of 31 characters plus terminator: 31 just fits, 32 would fill
    // the field and leave no room for the terminator, 40 is well past it. The strings are static
    // so that the lambdas below can use them without captures, which keeps them convertible to
    // function pointers.
    static const std::string k40 = "Midtones (Greys) in a rather long locale";
    static const std::string k31 = "Highlights (Whites), thirty-one";
    static const std::string k32 = "Preview Impact Area, thirty-two!";
    static const std::string kLongSpace = "A space label text of forty characters..";
    static const std::string kLongReset = "Reset the midtones to the defaults of the effect";
    // Guards the test data: an edit that changed a length would otherwise quietly stop testing the
    // boundary.
    ASSERT_EQ(k40.size(), 40u);
    ASSERT_EQ(k31.size(), 31u);
    ASSERT_EQ(k32.size(), 32u);
    host.strings().setTranslation(4, k40);           // names of 2 and 15
    host.strings().setTranslation(13, k31);          // names of 16 and 29
    host.strings().setTranslation(2, k32);           // names of 3, 17, 31
    // One entry with two uses that must come out differently: whole, with 40 characters, as the
    // label of parameter 1, and cut to 31 as the name of each button.
    host.strings().setTranslation(31, kLongSpace);   // label of 1, names of the buttons
    host.strings().setTranslation(12, kLongReset);   // label of 14

    ASSERT_EQ(session.globalSetup(), 0);
    EXPECT_EQ(session.defineParameters(), 0);
    // Each return must yield std::string, or the lambda's type could not be deduced. Names not
    // listed keep the table's text, because their entries have no translation here.
    expectParameterTable(host.addedParams(), {[](const ExpectedParam& e) {
                                                  const std::string name = e.name;
                                                  if (name == "Midtones (Greys)") return k40.substr(0, 31);
                                                  if (name == "Highlights (Whites)") return k31;
                                                  if (name == "Preview Impact Area") return k32.substr(0, 31);
                                                  if (name == " ") return kLongSpace.substr(0, 31);
                                                  return name;
                                              },
                                              [](const ExpectedParam& e) {
                                                  // Building a string from e.label relies on this
                                                  // being called only for rows with a label; it is a
                                                  // null pointer in the others.
                                                  const std::string label = e.label;
                                                  if (label == " ") return kLongSpace;
                                                  if (label == "Reset Midtones") return kLongReset;
                                                  return label;
                                              }});
}

// Without global data there is no registration to read; 0 stands for it, and the host
// answers with no text.
TEST_F(DefineParametersTest, WithoutGlobalDataTheRegistrationIsZero) {
    // The precondition of this test: globalSetup is deliberately not called, so the definition has
    // to cope with a null handle.
    ASSERT_EQ(host.input().globalData, nullptr);
    EXPECT_EQ(session.defineParameters(), 0);
    EXPECT_EQ(host.addedParams().size(), 43u);
    EXPECT_EQ(host.output().paramCount, 44);
    const std::vector<HostCall> lookups = host.log().of(HostFunction::LookupString);
    // As many lookups as in a complete run: getting no text back does not shorten the sequence or
    // end the definition.
    EXPECT_EQ(lookups.size(), std::size(kExpectedLookups));
    for (const HostCall& call : lookups) EXPECT_EQ(call.args[0], 0);
    // The host flags each lookup of an unregistered table; nothing else may be wrong.
    for (const std::string& violation : host.takeViolations()) {
        EXPECT_NE(violation.find("lookupString"), std::string::npos) << violation;
    }
}

}  // namespace
}  // namespace ovfx::test
