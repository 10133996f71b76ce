// The caller's state: whatever floating-point control state the host calls with, the
// module's output is the same to the bit, and after every command that state, the callee-saved
// registers, the stack pointer, the direction flag and the C locale are what they were.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/robustness/robustness_fixture.h"

namespace ovfx::test {
namespace {

using namespace ovfx::pixels;

// The name labels a failure in the test trace; the control state goes into the rig's check, from
// which checkedMain loads it before each call.
struct HostFpState {
    const char* name;
    FpControl control;
};

// Every rounding mode, flush-to-zero and denormals-are-zero alone and together, sticky
// exception flags left set by the host, and each x87 precision with two x87 rounding modes.
const HostFpState kHostStates[] = {
    {"defaults", kDefaultFpControl},
    {"SSE round down", {0x1F80 | kMxcsrRoundDown, 0x037F}},
    {"SSE round up", {0x1F80 | kMxcsrRoundUp, 0x037F}},
    {"SSE round toward zero", {0x1F80 | kMxcsrRoundTowardZero, 0x037F}},
    {"flush-to-zero", {0x1F80 | kMxcsrFlushToZero, 0x037F}},
    {"denormals-are-zero", {0x1F80 | kMxcsrDenormalsAreZero, 0x037F}},
    {"flush-to-zero, denormals-are-zero, round up",
     {0x1F80 | kMxcsrFlushToZero | kMxcsrDenormalsAreZero | kMxcsrRoundUp, 0x037F}},
    {"sticky exception flags set", {0x1F80 | kMxcsrStickyFlags, 0x037F}},
    {"x87 24-bit precision", {0x1F80, static_cast<std::uint16_t>(0x007F | kX87Precision24)}},
    {"x87 53-bit precision", {0x1F80, static_cast<std::uint16_t>(0x007F | kX87Precision53)}},
    {"x87 64-bit precision, round toward zero",
     {0x1F80, static_cast<std::uint16_t>(0x007F | kX87Precision64 | kX87RoundTowardZero)}},
    {"x87 24-bit round toward zero, SSE round down with FTZ and DAZ",
     {0x1F80 | kMxcsrRoundDown | kMxcsrFlushToZero | kMxcsrDenormalsAreZero,
      static_cast<std::uint16_t>(0x007F | kX87Precision24 | kX87RoundTowardZero)}},
};

// 64 pixels in all, so the sixteen-entry value table in sensitivePixels is walked four times while
// the every-third-pixel offset falls on different entries.
constexpr std::int32_t kWidth = 16;
constexpr std::int32_t kHeight = 4;

// Copies the bit pattern unchanged, which gives exact control over values near zero: 0x00000001 is
// the smallest positive denormal and 0x007FFFFF the largest.
float fromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Working-format pixels in which rounding and underflow show: denormal and tiny chroma,
// luma across every tonal range and its transitions, values that round differently by mode.
std::vector<unsigned char> sensitivePixels() {
    // 1e-39f lies below the smallest normal float, about 1.1754944e-38, so it is a denormal too
    // and can turn into zero under flush-to-zero or denormals-are-zero.
    const float values[] = {fromBits(0x00000001), fromBits(0x007FFFFF), 1e-39f, -1e-39f, 1.1754944e-38f, 1e-30f,
                            1.0f / 3.0f, 0.1f, 64.0f / 255.0f, 69.0f / 255.0f, 0.5f, 187.0f / 255.0f, 0.999999f,
                            -0.3f, 0.7f, 2.0f / 3.0f};
    std::vector<float> pixels;
    for (std::int32_t i = 0; i < kWidth * kHeight; ++i) {
        const float a = values[i % 16];
        // 7 and 5 share no factor with 16, so b and c also visit all sixteen values in every
        // sixteen pixels, each in its own order. Pixel 0 combines entries 0, 3 and 1, pixel 1
        // entries 1, 10 and 6.
        const float b = values[(i * 7 + 3) % 16];
        const float c = values[(i * 5 + 1) % 16];
        // Chroma needs both signs, because rounding up and rounding down treat them differently.
        // Each third V is shifted down by 0.25, and U changes its factor's sign from one pixel to
        // the next.
        pixels.push_back(a * 0.5f - (i % 3 == 0 ? 0.25f : 0.0f));  // V
        pixels.push_back(b * ((i & 1) ? -0.5f : 0.5f));            // U
        pixels.push_back(c);                                        // Y
        // 0x3F800000 is 1.0f, and adding i moves up by i representable values, to about 1.0000075
        // at pixel 63. Alpha is therefore different in each pixel, and losing even the last bit
        // shows.
        pixels.push_back(fromBits(0x3F800000u + i));                // alpha
    }
    // 64 pixels of four floats make 256 values, or 1024 bytes, copied without conversion.
    std::vector<unsigned char> bytes(pixels.size() * sizeof(float));
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    return bytes;
}

// Everything the module computes in one session: frames in several formats, the histogram
// blocks, and the values that colour picks write.
struct SessionResults {
    // Frames and histogram blocks alternate: entry 0 is the first pair's destination, entry 1 its
    // histogram, which gives twelve entries for the six format pairs.
    std::vector<std::vector<unsigned char>> outputs;
    std::vector<std::int32_t> pickedAngles;
    std::vector<double> pickedMagnitudes;
    // Magnitudes are compared as bytes, so 0.0 and -0.0 count as different and a NaN equals the
    // same NaN, as a test for identical bits needs. runSession adds one angle and one magnitude
    // per colour, so once the angles match both magnitude vectors have the same length.
    bool operator==(const SessionResults& other) const {
        return outputs == other.outputs && pickedAngles == other.pickedAngles &&
               std::memcmp(pickedMagnitudes.data(), other.pickedMagnitudes.data(),
                           pickedMagnitudes.size() * sizeof(double)) == 0 &&
               pickedMagnitudes.size() == other.pickedMagnitudes.size();
    }
};

struct FormatPair {
    PixelFormat source;
    PixelFormat destination;
};
// The source stays kFormat_VUya throughout, because sensitivePixels lays its floats out as V, U,
// Y, alpha; only the destination varies. Names that differ in letter case alone are separate
// constants.
const FormatPair kFormatPairs[] = {
    {kFormat_VUya, kFormat_VUya}, {kFormat_VUya, kFormat_bgra}, {kFormat_VUya, kFormat_Vuya},
    {kFormat_VUya, kFormat_ARgb}, {kFormat_VUya, kFormat_Bgra}, {kFormat_VUya, kFormat_vuya},
};

// Each word is copied into the colour parameter as it lies in memory, so on little-endian x86
// 0x5A9E21FF arrives as the bytes FF 21 9E 5A.
const std::uint32_t kPickedColours[] = {0x0000FFFFu, 0xFF0000FFu, 0x030303FFu, 0x5A9E21FFu, 0x00FF00FFu, 0x80808080u};

// Runs one fixed script, so two sessions can differ only through what the caller set in the rig
// beforehand. It uses EXPECT and not ASSERT, because the ASSERT macros return without a value and
// so do not compile in a function that returns results.
SessionResults runSession(Rig& rig) {
    SessionResults results;
    host::Session& session = rig.session;
    EXPECT_EQ(session.start(), 0);
    // Angles are written with 65536 as one whole unit, so this is 37 + 12345/65536, about 37.19.
    // Fractions here and in parameter 35 give rounding something to act on; parameter 21 adds a
    // negative angle.
    session.param(7).u.angle.value = 37 * 65536 + 12345;
    session.param(8).u.slider.value = 61.5;
    session.param(10).u.angle.value = 200 * 65536;
    session.param(13).u.slider.value = 133.0;
    session.param(21).u.angle.value = -95 * 65536;
    session.param(22).u.slider.value = 12.25;
    session.param(27).u.slider.value = 10.0;
    session.param(35).u.angle.value = 271 * 65536 + 1;
    session.param(36).u.slider.value = 99.0;
    session.param(37).u.slider.value = 3.0;
    session.param(41).u.slider.value = 57.0;
    const std::vector<unsigned char> pixels = sensitivePixels();
    for (const FormatPair& pair : kFormatPairs) {
        FrameBuffer source(pair.source, kWidth, kHeight);
        source.setPixels(pixels);
        FrameBuffer destination(pair.destination, kWidth, kHeight);
        EXPECT_EQ(session.render(source.frame(), destination.frame()), 0);
        results.outputs.push_back(destination.pixels());
        // Copied straight after its render, so that each format pair has its own block in the
        // results.
        const auto* block = reinterpret_cast<const unsigned char*>(session.histogram());
        results.outputs.emplace_back(block, block + sizeof(HistogramBlock));
    }
    // All picks share one session, so their order is part of the script. Parameter 22 held 12.25
    // until now, and each pick's angle and magnitude are read before the next colour is written.
    for (std::uint32_t colour : kPickedColours) {
        std::memcpy(&session.param(18).u.color.value, &colour, sizeof colour);
        EXPECT_EQ(session.paramChanged(18), 0);
        results.pickedAngles.push_back(session.param(24).u.angle.value);
        results.pickedMagnitudes.push_back(session.param(22).u.slider.value);
    }
    // From here on nothing is added to the results. The remaining calls count through their return
    // codes and through what the caller later finds in the rig's check.
    session.param(31).u.checkBox.value = 1;
    EXPECT_EQ(session.paramChanged(31), 0);
    session.param(31).u.checkBox.value = 0;
    EXPECT_EQ(session.paramChanged(31), 0);
    EXPECT_EQ(session.paramChanged(28), 0);
    EXPECT_EQ(session.sequenceRestore(), 0);
    EXPECT_EQ(session.globalShutdown(), 0);
    return results;
}

class CallerStateTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no session is started without
    // a loaded module.
    void SetUp() override { ASSERT_TRUE(module().loaded()) << module().error(); }
};

// The reference has to be free of problems before anything is compared with it. The first entry of
// kHostStates is the defaults again, so the loop also shows that two equal sessions repeat bit for
// bit. Each state gets a new Rig, so nothing carries over from the one before.
TEST_F(CallerStateTest, OutputDoesNotDependOnTheHostsFloatingPointState) {
    Rig reference;
    const SessionResults expected = runSession(reference);
    ASSERT_TRUE(reference.check.problems.empty()) << reference.check.describe();
    for (const HostFpState& state : kHostStates) {
        SCOPED_TRACE(state.name);
        Rig rig;
        rig.check.hostFp = state.control;
        const SessionResults results = runSession(rig);
        EXPECT_TRUE(results == expected) << "the session's results differ from those under the defaults";
        EXPECT_TRUE(rig.check.problems.empty()) << rig.check.describe();
        EXPECT_TRUE(rig.host.violations().empty()) << rig.host.describeViolations();
    }
}

// The state checks around every call, with the stack at every 4-byte misalignment and the
// C locale switched away from "C" where the platform has another one.
TEST_F(CallerStateTest, RegistersStackFlagsAndLocaleComeBackAfterEveryCommand) {
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    // On failure setlocale returns null and leaves the locale as it was, so the test then goes on
    // under the current one.
    const bool otherLocale = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    for (std::uint32_t misalignment : {0u, 4u, 8u, 12u}) {
        // Picked by position: the defaults, then flush-to-zero with denormals-are-zero and round
        // up, then the last entry, which changes both SSE and x87. Reordering kHostStates changes
        // what is tested here. With four misalignments this makes twelve sessions.
        for (const HostFpState& state : {kHostStates[0], kHostStates[6], kHostStates[11]}) {
            SCOPED_TRACE(std::string(state.name) + ", stack " + std::to_string(misalignment) +
                         " bytes off 16-byte alignment" + (otherLocale ? ", locale C.UTF-8" : ""));
            Rig rig;
            rig.check.hostFp = state.control;
            rig.check.stackMisalignment = misalignment;
            runSession(rig);
            // An empty problem list proves nothing unless the checks ran, so this demands a
            // minimum of calls through the checked entry.
            EXPECT_GE(rig.check.calls, 20u);
            EXPECT_TRUE(rig.check.problems.empty()) << rig.check.describe();
            EXPECT_TRUE(rig.host.violations().empty()) << rig.host.describeViolations();
        }
    }
    // The locale belongs to the whole process, so it has to be put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, localeBefore.c_str());
}

// ----- the checked entry itself -----

// Entry points that break one rule each, to show that the checked entry notices.
#if defined(_WIN32)
#define OVFX_TEST_SYMBOL(name) "_" #name
#else
#define OVFX_TEST_SYMBOL(name) #name
#endif
// Defines a bare function without a prologue, so nothing restores what the body changes. It then
// returns 0 and leaves the arguments to the caller, as cdecl requires, which keeps the stack check
// quiet and leaves one broken rule.
#define OVFX_BREAKING_ENTRY(name, body) \
    ".globl " OVFX_TEST_SYMBOL(name) "\n" OVFX_TEST_SYMBOL(name) ":\n" body "  xorl %eax, %eax\n  ret\n"

extern "C" {
// C linkage makes these names match the labels defined in the assembly below.
std::int32_t OVFX_CDECL ovfxTestClobbersEbx(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*);
std::int32_t OVFX_CDECL ovfxTestClobbersEsi(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*);
std::int32_t OVFX_CDECL ovfxTestClobbersEdi(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*);
std::int32_t OVFX_CDECL ovfxTestClobbersEbp(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*);
std::int32_t OVFX_CDECL ovfxTestSetsDirection(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*);
}
// 0x12345678 differs from all four canaries, so the comparison is sure to see the change.
__asm__(".text\n"
        OVFX_BREAKING_ENTRY(ovfxTestClobbersEbx, "  movl $0x12345678, %ebx\n")
        OVFX_BREAKING_ENTRY(ovfxTestClobbersEsi, "  movl $0x12345678, %esi\n")
        OVFX_BREAKING_ENTRY(ovfxTestClobbersEdi, "  movl $0x12345678, %edi\n")
        OVFX_BREAKING_ENTRY(ovfxTestClobbersEbp, "  movl $0x12345678, %ebp\n")
        OVFX_BREAKING_ENTRY(ovfxTestSetsDirection, "  std\n"));

// Writes the x87 word back as read, so MXCSR alone differs: 0x1F80 with round up is 0x5F80.
std::int32_t OVFX_CDECL changesRounding(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*) {
    writeFpControl({0x1F80 | kMxcsrRoundUp, readFpControl().x87});
    return 0;
}

// The reverse case: MXCSR is kept as read and the x87 word goes from the default 0x037F to 0x007F,
// which clears the two precision bits.
std::int32_t OVFX_CDECL changesPrecision(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*) {
    writeFpControl({readFpControl().mxcsr, static_cast<std::uint16_t>(0x007F | kX87Precision24)});
    return 0;
}

std::int32_t OVFX_CDECL changesLocale(std::int32_t, InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*) {
    // "C" when the test switched to another locale, else any other that the platform has.
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr || std::string(std::setlocale(LC_ALL, nullptr)) == "C") {
        std::setlocale(LC_ALL, "");
    }
    return 0;
}

TEST(CheckedEntry, NoticesEveryBrokenRule) {
    // `reported` is a piece of text that the problem line has to contain, so rewording the
    // messages in checkedMain can break this test.
    struct Breaking {
        const char* name;
        host::EntryPoint entry;
        const char* reported;
    };
    const Breaking entries[] = {
        {"ebx changed", &ovfxTestClobbersEbx, "ebx"},
        {"esi changed", &ovfxTestClobbersEsi, "esi"},
        {"edi changed", &ovfxTestClobbersEdi, "edi"},
        {"ebp changed", &ovfxTestClobbersEbp, "ebp"},
        {"direction flag left set", &ovfxTestSetsDirection, "direction flag"},
        {"rounding mode changed", &changesRounding, "MXCSR"},
        {"x87 precision changed", &changesPrecision, "x87 control word"},
    };
    for (const Breaking& b : entries) {
        SCOPED_TRACE(b.name);
        CallerStateCheck check;
        const CheckedEntryBinding previous = bindCheckedEntry(b.entry, &check);
        // Null records will do, because these entry points ignore their arguments.
        checkedMain(0, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Undone before the assertions: a failing ASSERT leaves the test, and the thread's binding
        // would still point at the local check.
        bindCheckedEntry(previous.module, previous.check);
        // Exactly one problem, so a broken rule is noticed and does not set off the other checks
        // as well.
        ASSERT_EQ(check.problems.size(), 1u) << check.describe();
        EXPECT_NE(check.problems[0].find(b.reported), std::string::npos) << check.problems[0];
    }
    // The locale check, where the platform has a second locale to switch to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    CallerStateCheck check;
    const CheckedEntryBinding previous = bindCheckedEntry(&changesLocale, &check);
    checkedMain(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    bindCheckedEntry(previous.module, previous.check);
    // Has to be read before the locale is restored. Where no switch took place there is nothing to
    // notice, and the test claims nothing.
    const bool changed = std::string(std::setlocale(LC_ALL, nullptr)) != before;
    std::setlocale(LC_ALL, before.c_str());
    if (changed) {
        // Not limited to one problem, since a new locale can change both its name and the decimal
        // point.
        EXPECT_FALSE(check.problems.empty()) << "a changed locale went unnoticed";
    }
}

}  // namespace
}  // namespace ovfx::test
