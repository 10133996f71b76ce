/*
 * Runs handleParamChanged through a test host on records made of arbitrary bytes, and compares the
 * outcome with what the changed index allows. The input picks the index, the host's behaviour and
 * the records. A copy taken before the call shows which bytes moved; the rules gathered after it
 * say which ones may. Then the written values and the host's own observations are checked. The
 * first mismatch is returned, or an empty string.
 */
#include "fuzz/param_changed_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "protocol/host_records.h"
#include "fuzz/fuzz_input.h"
#include "tests/test_host/test_host.h"
#include "params/param_changed.h"
#include "params/param_index.h"
#include "protocol/tonal_ranges.h"

namespace ovfx::fuzz {

namespace {

constexpr int kRecords = ParamCount;

// Other commands succeed without effect, so just the change handler runs.
std::int32_t OVFX_CDECL paramChangedOnly(std::int32_t command, InputRecord* input, OutputRecord* output,
                                         ParamRecord** params, ImageRecord* outputImage, void* extra) {
    if (command != ParamChanged) return 0;
    return handleParamChanged(input, output, params, outputImage, extra);
}

// The order is part of the input format: a byte modulo 6 is cast to this type, so moving a value
// changes what existing inputs mean.
enum class HostBehaviour { Normal, NoRegistry, SuiteMissing, FailWithSuite, FailWithoutSuite, RegistryVanishes };

// The records whose uiFlags a preview box may change. The list has 37 entries, which is also the
// number of UI updates expected at the end; the two must change together. Its order has no effect.
constexpr std::int32_t kControlled[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 12, 1,  17, 18, 19, 20, 21, 22,
                                        23, 24, 25, 27, 28, 26, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 40};

bool isPreviewBox(std::int32_t index) {
    if (index == PreviewTonalRanges) return true;
    for (const TonalRangeRow& row : kTonalRanges) {
        if (index == row.params.showImpactArea) return true;
    }
    return false;
}

// Byte ranges of a record that a reaction may write.
struct Allowed {
    // Half-open offsets from the start of a record; an empty list forbids any change.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    bool allows(std::size_t offset) const {
        for (const auto& [begin, end] : ranges) {
            if (offset >= begin && offset < end) return true;
        }
        return false;
    }
};

constexpr std::size_t kValue = offsetof(ParamRecord, u);

}  // namespace

std::string checkParamChanged(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t choice = in.byte();
    const std::int32_t word = in.int32();
    // Choices below 192 map to -2..45, four choices to each index, so that most inputs hit the
    // parameters or their near neighbours: 19 gives 17. The others take the raw word, which can be
    // any integer.
    const std::int32_t index = choice < 192 ? choice % 48 - 2 : word;
    const auto behaviour = static_cast<HostBehaviour>(in.byte() % 6);

    const std::vector<std::uint8_t> bytes = in.bytes(sizeof(ParamRecord) * kRecords);
    std::vector<ParamRecord> records(kRecords);
    // Raw bytes, so a value can be NaN and a flag word any pattern; the checks below must hold for
    // those too.
    std::memcpy(records.data(), bytes.data(), bytes.size());
    const std::vector<ParamRecord> before = records;
    std::vector<ParamRecord*> pointers(kRecords);
    for (int i = 0; i < kRecords; ++i) pointers[i] = &records[i];

    test::TestHost host(&paramChangedOnly);
    test::HostFailures& failures = host.failures();
    // Stays 0 also for NoRegistry and RegistryVanishes, which the handler must take without an
    // error.
    std::int32_t expectedResult = 0;
    switch (behaviour) {
        case HostBehaviour::Normal: break;
        case HostBehaviour::NoRegistry: failures.noSuiteRegistry = true; break;
        case HostBehaviour::SuiteMissing:
            failures.suites[kParamUtilsSuiteName] = {test::SuiteAvailability::Missing, 0};
            break;
        case HostBehaviour::FailWithSuite:
            failures.suites[kParamUtilsSuiteName] = {test::SuiteAvailability::FailWithSuite, 9};
            break;
        case HostBehaviour::FailWithoutSuite:
            failures.suites[kParamUtilsSuiteName] = {test::SuiteAvailability::FailWithoutSuite, 7};
            break;
        case HostBehaviour::RegistryVanishes: failures.registryVanishesAfterAcquire = true; break;
    }

    ChangedParamInfo info{index};
    const std::int32_t result = host.call(ParamChanged, pointers.data(), &host.outputImage(), &info);

    // What the reaction to this index may write, record by record.
    std::vector<Allowed> allowed(kRecords);
    const bool preview = isPreviewBox(index);
    bool handled = preview;
    if (preview) {
        // Bytes 4 to 7 are the uiFlags word; the value and the change flags stay out of reach.
        for (std::int32_t i : kControlled) allowed[i].ranges.push_back({4, 8});
        if (behaviour == HostBehaviour::SuiteMissing) expectedResult = host::kSuiteMissingCode;
        if (behaviour == HostBehaviour::FailWithSuite) expectedResult = 9;
        if (behaviour == HostBehaviour::FailWithoutSuite) expectedResult = 7;
    }
    for (const TonalRangeRow& row : kTonalRanges) {
        const RangeParamIndices& range = row.params;
        if (index == range.balanceColor) {
            handled = true;
            // The first range is the change flags, the second the value: four bytes for an angle,
            // eight for a slider's double.
            allowed[range.balanceAngle].ranges = {{0, 4}, {kValue, kValue + 4}};
            allowed[range.balanceMagnitude].ranges = {{0, 4}, {kValue, kValue + 8}};
        }
        if (index == range.reset) {
            handled = true;
            for (std::int32_t i : {range.balanceColor, range.hueAngle, range.balanceAngle}) {
                allowed[i].ranges = {{0, 4}, {kValue, kValue + 4}};
            }
            for (std::int32_t i : {range.balanceMagnitude, range.balanceGain, range.saturation}) {
                allowed[i].ranges = {{0, 4}, {kValue, kValue + 8}};
            }
        }
    }
    if (result != expectedResult) {
        return "index " + std::to_string(index) + ": result " + std::to_string(result) + ", expected " +
               std::to_string(expectedResult);
    }

    for (int i = 0; i < kRecords; ++i) {
        const auto* a = reinterpret_cast<const unsigned char*>(&before[i]);
        const auto* b = reinterpret_cast<const unsigned char*>(&records[i]);
        for (std::size_t offset = 0; offset < sizeof(ParamRecord); ++offset) {
            // Compared byte by byte, so that fields without a check of their own and padding count
            // too.
            if (a[offset] != b[offset] && !allowed[i].allows(offset)) {
                return "index " + std::to_string(index) + ": byte " + std::to_string(offset) + " of record " +
                       std::to_string(i) + " changed";
            }
        }
        // The preview exclusivity changes bit 0x20 of uiFlags and nothing else; a written value
        // is marked with bit 0x1 of the change flags, and no other bit of that word moves.
        if ((before[i].uiFlags ^ records[i].uiFlags) & ~0x20u) return "a uiFlags bit other than 0x20 changed";
        if ((before[i].changeFlags ^ records[i].changeFlags) & ~0x1u) return "a change flag other than 0x1 changed";
        // Eight bytes cover a slider's double, the widest value written here. A value rewritten
        // with the same bits needs no flag.
        if (std::memcmp(&before[i].u, &records[i].u, 8) != 0 && (records[i].changeFlags & 0x1u) == 0) {
            return "record " + std::to_string(i) + " has a new value without its change flag";
        }
    }

    for (const TonalRangeRow& row : kTonalRanges) {
        const RangeParamIndices& range = row.params;
        if (index == range.balanceColor) {
            const std::int32_t angle = records[range.balanceAngle].u.angle.value;
            const double magnitude = records[range.balanceMagnitude].u.slider.value;
            // A picked angle lies one full turn up, both ends included, in fixed point with
            // kAngleOne for a degree.
            if (angle < 360 * kAngleOne || angle > 720 * kAngleOne) {
                return "a picked balance angle outside 360..720 degrees";
            }
            // Negated so that NaN fails as well, as each comparison with it is false.
            if (!(magnitude >= 0.0 && magnitude <= 120.25389862060547)) return "a picked magnitude outside 0..120.25";
        }
        if (index == range.reset) {
            for (std::int32_t i : {range.balanceColor, range.hueAngle, range.balanceAngle}) {
                if (std::memcmp(&records[i].u.angle.value, &records[i].u.angle.defaultValue, 4) != 0) {
                    return "record " + std::to_string(i) + " not reset to its default";
                }
            }
            for (std::int32_t i : {range.balanceMagnitude, range.balanceGain, range.saturation}) {
                const double widened = static_cast<double>(records[i].u.slider.defaultValue);
                // The value is a double, so the default is converted to one before the bits are
                // compared. Two NaNs count as equal whatever their bits, since the conversion need
                // not keep them.
                if (std::memcmp(&records[i].u.slider.value, &widened, sizeof widened) != 0 &&
                    !(widened != widened && records[i].u.slider.value != records[i].u.slider.value)) {
                    return "slider " + std::to_string(i) + " not reset to its widened default";
                }
            }
        }
    }

    std::vector<std::string> violations = host.takeViolations();
    if (preview && behaviour == HostBehaviour::FailWithSuite) {
        // The host counts a suite handed out with an error code as acquired; the handler returns
        // the code and releases nothing.
        violations.erase(std::remove_if(violations.begin(), violations.end(),
                                        [](const std::string& v) { return v.find("left \"PF Param Utils") != std::string::npos; }),
                         violations.end());
    }
    if (!violations.empty()) return "index " + std::to_string(index) + ": " + violations.front();
    const std::size_t updates = host.paramUIUpdates().size();
    // Without a registry or a usable suite no update is expected, even where the result is 0. A
    // registry that vanishes after the acquire does not stop the updates.
    const bool told = preview && (behaviour == HostBehaviour::Normal || behaviour == HostBehaviour::RegistryVanishes);
    if (updates != (told ? 37u : 0u)) return "index " + std::to_string(index) + ": " + std::to_string(updates) + " UI updates";
    // An index that no rule covers must leave the host untouched, not just the records.
    if (!handled && !host.log().sinceLastMain().empty()) return "an index without a reaction called the host";
    return {};
}

}  // namespace ovfx::fuzz
