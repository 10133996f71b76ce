// ParamChanged: the preview exclusivity, the balance colour picks and the resets, each
// seen in the host's parameter records and the host's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "tests/params/params_fixture.h"

namespace ovfx::test {
namespace {

// Sets parameter records in a host session, reports one index as changed and compares the 44
// records with copies taken just before the call. A preview box must switch bit 0x20 on the
// records in kControlled, a picked colour must become a balance angle and a magnitude, and a reset
// button must copy defaults into values. The fixture starts one session; tests whose rows need
// fresh records or injected failures build a HostRig per row and check that host's violations
// themselves. Inputs are written before the copy is taken, so that only the call can account for a
// difference.
constexpr std::uint32_t kDisabled = 0x20;

// The controls that a running preview disables, in the order the host is told.
constexpr std::int32_t kControlled[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 12, 1,  17, 18, 19, 20, 21, 22,
                                        23, 24, 25, 27, 28, 26, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 40};
constexpr std::int32_t kPreviewBoxes[] = {1, 3, 17, 31};

bool contains(const std::int32_t* begin, const std::int32_t* end, std::int32_t index) {
    return std::find(begin, end, index) != end;
}

// Holds a started session on its own host. Tests that build a HostRig leave this session idle, yet
// it is still started before them and its host is still checked in TearDown.
class ParamChangedTest : public ParamsTest {
protected:
    void SetUp() override {
        ParamsTest::SetUp();
        ASSERT_EQ(session.start(), 0);
    }

    // The records as the next ParamChanged finds them: the session clears the change
    // flags before each call, so what is set afterwards is what that call marked.
    std::vector<ParamRecord> snapshot() {
        // These are copies, so clearing the flags leaves the session's own records as they are.
        // The 44 covers indices 0 to 43 and has to follow the module's parameter count, as do the
        // other loops over 44.
        std::vector<ParamRecord> records(44);
        for (std::int32_t i = 0; i < 44; ++i) {
            records[i] = session.param(i);
            records[i].changeFlags = 0;
        }
        return records;
    }

    // Every record but those in `changed` is byte for byte as it was.
    void expectUnchangedExcept(const std::vector<ParamRecord>& before, std::vector<std::int32_t> changed = {}) {
        for (std::int32_t i = 0; i < 44; ++i) {
            // A skipped record is not checked here at all; a caller that names one must compare it
            // itself, as the colour pick test does for the angle and the magnitude.
            if (std::find(changed.begin(), changed.end(), i) != changed.end()) continue;
            EXPECT_EQ(differingBytes(before[i], session.param(i)), "") << "record " << i << " changed";
        }
    }

    void expectNoHostCalls() {
        EXPECT_TRUE(host.log().sinceLastMain().empty()) << host.log().describe();
        EXPECT_EQ(host.output().outFlags & kShowMessage, 0u);
    }
};

// ----- preview exclusivity -----

struct PreviewCase {
    const char* name;
    std::int32_t preview, midtones, highlights, shadows;  // check box values of 1, 3, 17, 31
    // The index reported to the module. It need not be a box that is on: the first row reports 1
    // with all four off, because the flags must follow from the state of all four boxes.
    std::int32_t changed;
};

// uiFlags with bit 0x20 on every other record (the odd or the even ones) and an unrelated
// bit everywhere, so that setting, clearing and leaving alone all show.
void scatterUiFlags(host::Session& session, int disabledParity) {
    for (std::int32_t i = 0; i < 44; ++i) {
        session.param(i).uiFlags |= 0x400u | (i % 2 == disabledParity ? kDisabled : 0u);
    }
}

void expectExclusivity(const PreviewCase& c, int disabledParity) {
    SCOPED_TRACE(testing::Message() << c.name << ", bit 0x20 first on the " << (disabledParity ? "odd" : "even")
                                    << " records");
    HostRig r;
    ASSERT_EQ(r.session.start(), 0);
    scatterUiFlags(r.session, disabledParity);
    r.session.param(1).u.checkBox.value = c.preview;
    r.session.param(3).u.checkBox.value = c.midtones;
    r.session.param(17).u.checkBox.value = c.highlights;
    r.session.param(31).u.checkBox.value = c.shadows;
    // This is a plain copy, unlike snapshot(): the change flags are kept, so the comparison below
    // also expects them to be the same after the call.
    std::vector<ParamRecord> before(44);
    for (std::int32_t i = 0; i < 44; ++i) before[i] = r.session.param(i);
    const bool anyOn = c.preview != 0 || c.midtones != 0 || c.highlights != 0 || c.shadows != 0;

    EXPECT_EQ(r.session.paramChanged(c.changed), 0);

    for (std::int32_t i = 0; i < 44; ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        const bool controlled = contains(std::begin(kControlled), std::end(kControlled), i);
        const bool runningPreview = contains(std::begin(kPreviewBoxes), std::end(kPreviewBoxes), i) &&
                                    r.session.param(i).u.checkBox.value != 0;
        // With only box 17 on, record 3 gains the bit, record 18 ends with it, and record 17 keeps
        // whatever it had. Under parity 1 record 17 enters with the bit set and must leave with it
        // set, since a running preview is left alone, not enabled. Records 0, 2, 15, 16, 29, 30
        // and 43 are outside kControlled and keep their flags.
        std::uint32_t expected = before[i].uiFlags;
        if (controlled && !anyOn) expected &= ~kDisabled;
        if (controlled && anyOn && !runningPreview) expected |= kDisabled;
        EXPECT_EQ(r.session.param(i).uiFlags, expected);
        ParamRecord other = r.session.param(i);
        other.uiFlags = before[i].uiFlags;
        EXPECT_EQ(differingBytes(before[i], other), "") << "only uiFlags may change";
    }

    const auto& updates = r.host.paramUIUpdates();
    // Fatal, because kControlled is indexed by k below. The host gets all 37 updates in every
    // case, also for records whose flags stayed the same.
    ASSERT_EQ(updates.size(), std::size(kControlled));
    for (std::size_t k = 0; k < updates.size(); ++k) {
        const std::int32_t index = kControlled[k];
        SCOPED_TRACE(testing::Message() << "update " << k << " of index " << index);
        EXPECT_EQ(updates[k].index, index);
        // The host must be handed the session's own record with the flags already written, so the
        // module has to change the flags before it reports the record.
        EXPECT_EQ(updates[k].address, r.session.params()[index]);
        EXPECT_EQ(updates[k].record.uiFlags, r.session.param(index).uiFlags) << "the host sees the new flags";
    }
    const auto calls = r.host.log().sinceLastMain();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().function, HostFunction::AcquireSuite);
    EXPECT_EQ(calls.front().text, "PF Param Utils Suite");
    EXPECT_EQ(calls.front().args[0], 2);
    EXPECT_EQ(calls.back().function, HostFunction::ReleaseSuite);
    EXPECT_EQ(calls.back().text, "PF Param Utils Suite");
    EXPECT_EQ(r.host.output().outFlags & kShowMessage, 0u);
    expectNoViolations(r.host);
}

TEST_F(ParamChangedTest, PreviewsKeepEveryOtherControlDisabled) {
    const PreviewCase cases[] = {
        {"all four off", 0, 0, 0, 0, 1},
        {"only the highlights box on", 0, 0, 1, 0, 17},
        {"preview tonal ranges on", 1, 0, 0, 0, 1},
        {"two impact boxes on, one with value 2", 0, 2, 0, 1, 31},
        {"all four on, the midtones box changed", 1, 1, 1, 1, 3},
        {"a negative value counts as on", 0, 0, 0, -5, 31},
    };
    for (const PreviewCase& c : cases) {
        // Both parities are needed: with one alone, about half of the records would enter with the
        // bit already where the call should put it, and a write left out would go unseen.
        expectExclusivity(c, 0);
        expectExclusivity(c, 1);
    }
}

struct RegistryCase {
    const char* name;
    bool noRegistry;
    SuiteAvailability availability;
    // What the host's acquire returns under FailWithoutSuite. It becomes the result of the command
    // as it stands: 7 gives 7, and 0 gives 0 even though no suite came back.
    std::int32_t code;
    std::int32_t expectedResult;
    bool acquires;
};

// The flags change in every case; only telling the host depends on the registry.
TEST_F(ParamChangedTest, WithoutTheParamUtilsSuiteTheHostIsNotTold) {
    const RegistryCase cases[] = {
        {"no suite registry", true, SuiteAvailability::Available, 0, 0, false},
        {"acquireSuite fails", false, SuiteAvailability::FailWithoutSuite, 7, 7, true},
        {"acquireSuite succeeds without a suite", false, SuiteAvailability::FailWithoutSuite, 0, 0, true},
        {"suite missing", false, SuiteAvailability::Missing, 0, host::kSuiteMissingCode, true},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostRig r;
        ASSERT_EQ(r.session.start(), 0);
        // The failures are injected after start, so that the start itself runs on a host with
        // everything available.
        r.host.failures().noSuiteRegistry = c.noRegistry;
        r.host.failures().suites["PF Param Utils Suite"] = {c.availability, c.code};
        r.session.param(17).u.checkBox.value = 1;

        EXPECT_EQ(r.session.paramChanged(17), c.expectedResult);
        // Box 17 is on and keeps its clear bit. Record 1 is a preview that is off and 40 is the
        // last entry of kControlled, so the flags are written to the end of the list whether or
        // not a suite is obtained.
        EXPECT_EQ(r.session.param(17).uiFlags & kDisabled, 0u);
        EXPECT_NE(r.session.param(1).uiFlags & kDisabled, 0u);
        EXPECT_NE(r.session.param(40).uiFlags & kDisabled, 0u);
        EXPECT_TRUE(r.host.paramUIUpdates().empty());
        const auto calls = r.host.log().sinceLastMain();
        // One acquire and nothing after it: no suite was obtained, so none may be released. The
        // assertion is fatal because calls[0] is read next.
        ASSERT_EQ(calls.size(), c.acquires ? 1u : 0u) << r.host.log().describe();
        if (c.acquires) {
            EXPECT_EQ(calls[0].function, HostFunction::AcquireSuite);
        }
        EXPECT_EQ(r.host.output().outFlags & kShowMessage, 0u) << "no message: the suite is asked for directly";
        expectNoViolations(r.host);
    }
}

// ----- balance colour picks -----

struct PickCase {
    const char* name;
    std::uint8_t alpha, red, green, blue;
    std::int32_t angleValue;  // degrees x 65536
    double magnitude;
};

struct PickTarget {
    const char* range;
    std::int32_t color, angle, magnitude;
};

// From one range to the next each index grows by 14. The angle is the balance angle, 10 for the
// midtones, not the hue angle at 7. It stands before the magnitude although its index is higher.
constexpr PickTarget kPickTargets[] = {
    {"midtones", 4, 10, 8},
    {"highlights", 18, 24, 22},
    {"shadows", 32, 38, 36},
};

TEST_F(ParamChangedTest, APickedColourBecomesTheOppositeBalanceAngleAndItsMagnitude) {
    // The angles follow 540 degrees minus atan2(V, U) and are not reduced below 360. In the dark
    // blue row atan2(-7, 27) is about -14.53 degrees, which gives about 554.53 degrees, or
    // 36341968 in units of 1/65536; the magnitude is the square root of 27 * 27 + 7 * 7 = 778,
    // about 27.89. A neutral colour has U = V = 0 and lands on 540 with magnitude 0.
    const PickCase cases[] = {
        {"mid grey", 255, 128, 128, 128, 35389440, 0.0},       // 540 degrees
        {"white", 255, 255, 255, 255, 35389440, 0.0},
        {"black", 255, 0, 0, 0, 35389440, 0.0},
        {"grey 3, cb just below 128", 255, 3, 3, 3, 23592960, 1.0},  // 360 degrees
        {"pure red", 255, 255, 0, 0, 28252684, 117.32433319091797},  // above validMax, unclamped
        {"pure blue", 255, 0, 0, 255, 36026008, 112.61438751220703},
        {"pure red, alpha unused", 0, 255, 0, 0, 28252684, 117.32433319091797},
        // U = 27, V = -7: the product with 180/pi taken in single precision would give 36341972.
        {"dark blue, degrees need the double product", 255, 0, 4, 65, 36341968, 27.892650604248047},
    };
    for (const PickTarget& t : kPickTargets) {
        for (const PickCase& c : cases) {
            SCOPED_TRACE(testing::Message() << t.range << ": " << c.name);
            ParamRecord& color = session.param(t.color);
            color.u.color.value = ColorValue{c.alpha, c.red, c.green, c.blue};
            // No row expects these values. The session is shared by all rows, and white expects
            // the same result as the mid grey before it, so without them a call that writes
            // nothing could pass.
            session.param(t.angle).u.angle.value = 0x12345;
            session.param(t.magnitude).u.slider.value = 55.5;
            const std::vector<ParamRecord> before = snapshot();

            EXPECT_EQ(session.paramChanged(t.color), 0);

            EXPECT_EQ(session.param(t.angle).u.angle.value, c.angleValue);
            EXPECT_EQ(bitsOf(session.param(t.magnitude).u.slider.value), bitsOf(c.magnitude))
                << session.param(t.magnitude).u.slider.value;
            EXPECT_EQ(session.param(t.angle).changeFlags, 0x1u);
            EXPECT_EQ(session.param(t.magnitude).changeFlags, 0x1u);
            for (const std::int32_t index : {t.angle, t.magnitude}) {
                // The expected changes are undone in a copy, so that one byte comparison covers
                // the rest of the record. Each branch restores the union member that its kind of
                // record uses.
                ParamRecord rest = session.param(index);
                rest.changeFlags = before[index].changeFlags;
                if (index == t.angle) rest.u.angle.value = before[index].u.angle.value;
                if (index == t.magnitude) rest.u.slider.value = before[index].u.slider.value;
                EXPECT_EQ(differingBytes(before[index], rest), "") << "record " << index << " beyond its value";
            }
            expectUnchangedExcept(before, {t.angle, t.magnitude});
            expectNoHostCalls();
        }
    }
}

// Through the truncation of cb and cr, 76 of the 256 greys land one chroma step below
// neutral: U = -1 (360 degrees), V = -1 (630 degrees) or both (675 degrees, magnitude
// the square root of 2 in single precision).
TEST_F(ParamChangedTest, GreysFallAtMostOneChromaStepBelowNeutral) {
    struct Outcome {
        const char* name;
        std::int32_t angleValue;
        double magnitude;
    };
    // The formula is the one for the picks: U = V = -1 has an atan2 of -135 degrees, and 540 + 135
    // = 675. Neutral has to stay first, since the count below compares with outcomes[0].
    const Outcome outcomes[] = {
        {"neutral", 540 * 65536, 0.0},
        {"U = -1", 360 * 65536, 1.0},
        {"V = -1", 630 * 65536, 1.0},
        {"U = V = -1", 675 * 65536, static_cast<double>(1.41421353816986083984375f)},
    };
    int offNeutral = 0;
    for (int g = 0; g < 256; ++g) {
        SCOPED_TRACE(testing::Message() << "grey " << g);
        const auto level = static_cast<std::uint8_t>(g);
        session.param(4).u.color.value = ColorValue{255, level, level, level};
        ASSERT_EQ(session.paramChanged(4), 0);
        const std::int32_t angle = session.param(10).u.angle.value;
        const double magnitude = session.param(8).u.slider.value;
        const Outcome* found = nullptr;
        for (const Outcome& o : outcomes) {
            if (o.angleValue == angle && bitsOf(o.magnitude) == bitsOf(magnitude)) found = &o;
        }
        ASSERT_NE(found, nullptr) << "angle value " << angle << ", magnitude " << magnitude;
        if (found != &outcomes[0]) ++offNeutral;
    }
    // The exact count ties the test to truncation: rounding to nearest would bring a grey such as
    // 3, whose cb is just below 128, back to neutral.
    EXPECT_EQ(offNeutral, 76);
}

// ----- resets -----

struct ResetTarget {
    const char* range;
    // The button is the index that is reported; the other six are the records that the reset
    // writes. Each index grows by 14 from one range to the next.
    std::int32_t button, color, hueAngle, magnitude, gain, balanceAngle, saturation;
};

constexpr ResetTarget kResetTargets[] = {
    {"midtones", 14, 4, 7, 8, 9, 10, 13},
    {"highlights", 28, 18, 21, 22, 23, 24, 27},
    {"shadows", 42, 32, 35, 36, 37, 38, 41},
};

struct ResetCase {
    const char* name;
    bool changeValues;    // values away from the defaults before the reset
    bool changeDefaults;  // defaults other than those defined, to show they are read
};

TEST_F(ParamChangedTest, AResetWritesTheRecordsOwnDefaultsAndMarksAllSix) {
    const ResetCase cases[] = {
        {"values changed", true, false},
        {"values already at their defaults", false, false},
        {"defaults changed by the host", true, true},
    };
    for (const ResetTarget& t : kResetTargets) {
        for (const ResetCase& c : cases) {
            SCOPED_TRACE(testing::Message() << t.range << ": " << c.name);
            HostRig r;
            ASSERT_EQ(r.session.start(), 0);
            auto& p = r.session;
            const std::int32_t six[] = {t.color, t.hueAngle, t.magnitude, t.gain, t.balanceAngle, t.saturation};
            // A running preview sets this bit on the same controls. A reset must still write them
            // and must leave the bit in place.
            for (const std::int32_t index : six) p.param(index).uiFlags |= kDisabled;
            // 0.1f and 33.3f have no exact binary form. Widened to double, 0.1f is about
            // 0.1000000015 and not the double 0.1, so a default taken from elsewhere or converted
            // through another precision fails the bit comparison.
            if (c.changeDefaults) {
                p.param(t.color).u.color.defaultValue = ColorValue{200, 10, 20, 30};
                p.param(t.hueAngle).u.angle.defaultValue = -5 * 65536;
                p.param(t.magnitude).u.slider.defaultValue = 0.1f;
                p.param(t.gain).u.slider.defaultValue = 33.3f;
                p.param(t.balanceAngle).u.angle.defaultValue = 7;
                p.param(t.saturation).u.slider.defaultValue = 150.25f;
            }
            if (c.changeValues) {
                p.param(t.color).u.color.value = ColorValue{1, 2, 3, 4};
                p.param(t.hueAngle).u.angle.value = 0x123456;
                p.param(t.magnitude).u.slider.value = 77.0;
                p.param(t.gain).u.slider.value = 3.5;
                p.param(t.balanceAngle).u.angle.value = -9;
                p.param(t.saturation).u.slider.value = 199.0;
            }
            std::vector<ParamRecord> before(44);
            for (std::int32_t i = 0; i < 44; ++i) before[i] = p.param(i);

            EXPECT_EQ(p.paramChanged(t.button), 0);

            const ParamRecord& color = p.param(t.color);
            EXPECT_EQ(bytesOf(color.u.color.value), bytesOf(color.u.color.defaultValue));
            for (const std::int32_t index : {t.hueAngle, t.balanceAngle}) {
                EXPECT_EQ(p.param(index).u.angle.value, p.param(index).u.angle.defaultValue) << "angle " << index;
            }
            for (const std::int32_t index : {t.magnitude, t.gain, t.saturation}) {
                const ParamRecord& slider = p.param(index);
                EXPECT_EQ(bitsOf(slider.u.slider.value), bitsOf(static_cast<double>(slider.u.slider.defaultValue)))
                    << "slider " << index << " holds " << slider.u.slider.value;
            }
            for (const std::int32_t index : six) {
                SCOPED_TRACE(testing::Message() << "record " << index);
                // The mark is also required in the row where the values already equal their
                // defaults.
                EXPECT_EQ(p.param(index).changeFlags, 0x1u);
                EXPECT_EQ(p.param(index).uiFlags, before[index].uiFlags);
            }
            for (std::int32_t i = 0; i < 44; ++i) {
                if (contains(std::begin(six), std::end(six), i)) continue;
                EXPECT_EQ(differingBytes(before[i], p.param(i)), "") << "record " << i << " changed";
            }
            EXPECT_TRUE(r.host.log().sinceLastMain().empty());
            expectNoViolations(r.host);
        }
    }
}

// ----- everything else -----

TEST_F(ParamChangedTest, OtherIndicesChangeNothing) {
    // A state in which every reaction would change something.
    session.param(17).u.checkBox.value = 1;
    session.param(4).u.color.value = ColorValue{255, 255, 0, 0};
    session.param(7).u.angle.value = 0x10000;
    session.param(13).u.slider.value = 42.0;
    // The list includes records that picks and resets write, such as 7, 8, 10 and 13: reporting
    // those sets off nothing. -1 and 44 lie just outside the 44 records, and the two extremes of
    // the type probe arithmetic on an unchecked index.
    const std::int32_t indices[] = {0,  2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 19,
                                    20, 29, 30, 33, 43, -1, 44, 1000, INT32_MIN, INT32_MAX};
    for (const std::int32_t index : indices) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        const std::vector<ParamRecord> before = snapshot();
        EXPECT_EQ(session.paramChanged(index), 0);
        // The session cleared the change flags before the call; nothing may set them.
        for (std::int32_t i = 0; i < 44; ++i) {
            ParamRecord expected = before[i];
            expected.changeFlags = 0;
            EXPECT_EQ(differingBytes(expected, session.param(i)), "") << "record " << i << " changed";
        }
        expectNoHostCalls();
    }
}

// Calls the module through the host directly, because session.paramChanged takes an index and here
// the last argument is null. Box 17 is on, so treating the call as a report of that box would
// change flags and be noticed.
TEST_F(ParamChangedTest, WithoutChangedParamInfoNothingChanges) {
    session.param(17).u.checkBox.value = 1;
    const std::vector<ParamRecord> before = snapshot();
    host.clearReport();
    EXPECT_EQ(host.call(ParamChanged, session.params(), &host.outputImage(), nullptr), 0);
    expectUnchangedExcept(before);
    expectNoHostCalls();
}

}  // namespace
}  // namespace ovfx::test
