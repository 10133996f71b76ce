/*
 * Puts replacements in front of a test host's callbacks, so that one chosen call can fail while
 * the others reach the host. The constructor stores the original pointers and installs the
 * replacements; functions inside suites are replaced when the suite is acquired. Each replacement
 * asks shouldFail, then either fails as the armed fault says or forwards the call. The callbacks
 * carry no context and find their injector through a thread-local pointer, so the injector has to
 * be built on the thread that runs the host. Faults in string registration and in the registry
 * itself are passed to the host's own failure settings instead.
 */
#include "tests/robustness/fault_injection.h"

#include <cstring>

namespace ovfx::test {

namespace {

thread_local FaultInjector* tInjector = nullptr;

// Requires a living injector on the calling thread; the replacements do not test for null.
FaultInjector& injector() { return *tInjector; }

// An injected failure returns before the host is reached, so the host never learns of the
// parameter.
std::int32_t OVFX_CDECL addParam(EffectRef effect, std::int32_t index, ParamRecord* param) {
    if (injector().shouldFail(HostFunction::AddParam)) return injector().fault().code;
    return injector().originals().addParam(effect, index, param);
}

const char* OVFX_CDECL lookupString(StringRegistration registration, std::int32_t entry, std::int32_t reserved1,
                                    std::int32_t reserved2) {
    if (injector().shouldFail(HostFunction::LookupString)) return nullptr;
    return injector().originals().lookupString(registration, entry, reserved1, reserved2);
}

Handle OVFX_CDECL newHandle(std::uint64_t size) {
    if (injector().shouldFail(HostFunction::NewHandle)) return nullptr;
    return injector().originals().newHandle(size);
}

std::uint64_t OVFX_CDECL handleSize(Handle handle) {
    if (injector().shouldFail(HostFunction::HandleSize)) return 0;
    return injector().originals().handleSize(handle);
}

// A failing acquisition takes one of three forms, chosen by the fault's mode. By default it
// returns the code without calling the host and leaves *suite as the module set it.
std::int32_t OVFX_CDECL acquireSuite(const char* name, std::int32_t version, const void** suite) {
    FaultInjector& self = injector();
    if (self.shouldFail(HostFunction::AcquireSuite)) {
        switch (self.fault().mode) {
            // Reports success while *suite keeps its old value, which tests whether the module
            // looks at the pointer as well as the code.
            case FaultMode::ZeroWithoutSuite: return 0;
            case FaultMode::CodeWithSuite: {
                // The acquisition really takes place, so the host counts it although the module is
                // told that it failed.
                self.originals().acquireSuite(name, version, suite);
                if (*suite != nullptr) *suite = self.wrapSuite(name, *suite);
                return self.fault().code;
            }
            default: return self.fault().code;
        }
    }
    const std::int32_t result = self.originals().acquireSuite(name, version, suite);
    // Wrapped whether or not a fault is armed, so that a suite acquired now can still fail in a
    // function armed later.
    if (suite != nullptr && *suite != nullptr) *suite = self.wrapSuite(name, *suite);
    return result;
}

std::int32_t OVFX_CDECL releaseSuite(const char* name, std::int32_t version) {
    // The host's accounting sees the release; the module sees the failure.
    const std::int32_t result = injector().originals().releaseSuite(name, version);
    if (injector().shouldFail(HostFunction::ReleaseSuite)) return injector().fault().code;
    return result;
}

// This and the other suite functions are reached through a table from wrapSuite, which has stored
// the host's table in the originals by then.
std::int32_t OVFX_CDECL addSupportedPixelFormat(EffectRef effect, std::uint32_t format) {
    if (injector().shouldFail(HostFunction::AddSupportedPixelFormat)) return injector().fault().code;
    return injector().originals().pixelFormat.addSupportedPixelFormat(effect, format);
}

std::int32_t OVFX_CDECL clearSupportedPixelFormats(EffectRef effect) {
    if (injector().shouldFail(HostFunction::ClearSupportedPixelFormats)) return injector().fault().code;
    return injector().originals().pixelFormat.clearSupportedPixelFormats(effect);
}

std::int32_t OVFX_CDECL getPixelFormat(const ImageRecord* image, std::uint32_t* format) {
    if (injector().shouldFail(HostFunction::GetPixelFormat)) return injector().fault().code;
    return injector().originals().pixelFormat.getPixelFormat(image, format);
}

std::int32_t OVFX_CDECL configureGroup(EffectRef effect, std::int32_t index, std::int32_t value) {
    if (injector().shouldFail(HostFunction::ConfigureGroup)) return injector().fault().code;
    return injector().originals().groupParam.configureGroup(effect, index, value);
}

std::int32_t OVFX_CDECL updateParamUI(EffectRef effect, std::int32_t index, const ParamRecord* param) {
    if (injector().shouldFail(HostFunction::UpdateParamUI)) return injector().fault().code;
    return injector().originals().paramUtils.updateParamUI(effect, index, param);
}

}  // namespace

const char* modeName(FaultMode mode) {
    switch (mode) {
        case FaultMode::ReturnCode: return "returns an error code";
        case FaultMode::NullResult: return "returns null";
        case FaultMode::CodeWithoutSuite: return "returns an error code and no suite";
        case FaultMode::CodeWithSuite: return "returns an error code with the suite";
        case FaultMode::ZeroWithoutSuite: return "returns 0 and no suite";
        case FaultMode::LeavesVariable: return "fails, the variable as the module set it";
        case FaultMode::LeavesZero: return "fails, 0 in the variable";
        case FaultMode::LeavesOther: return "fails, another value in the variable";
        case FaultMode::NoSuiteRegistry: return "the host has no suite registry";
        case FaultMode::RegistryVanishes: return "the suite registry vanishes after an acquisition";
    }
    // Reached just for a value that matches no case; leaving out a default lets compilers warn
    // about a mode without a text.
    return "?";
}

std::string describe(const Fault& fault) {
    // Faults of this kind are described by their mode alone; the others add function, occurrence
    // and code, as in "#2 returns an error code (5)".
    if (fault.function == HostFunction::Main) return modeName(fault.mode);
    return std::string(functionName(fault.function)) + " #" + std::to_string(fault.occurrence) + " " +
           modeName(fault.mode) + " (" + std::to_string(fault.code) + ")";
}

// previous_ takes the old pointer before the body overwrites it. All originals are read before any
// replacement is installed, otherwise a replacement would end up forwarding to itself.
FaultInjector::FaultInjector(TestHost& host) : host_(host), previous_(tInjector) {
    tInjector = this;
    InputRecord& input = host.input();
    originals_.addParam = input.addParam;
    originals_.lookupString = input.lookupString;
    originals_.newHandle = input.utilities->newHandle;
    originals_.handleSize = input.utilities->handleSize;
    originals_.acquireSuite = input.suiteRegistry->acquireSuite;
    originals_.releaseSuite = input.suiteRegistry->releaseSuite;
    input.addParam = test::addParam;
    input.lookupString = test::lookupString;
    input.utilities->newHandle = test::newHandle;
    input.utilities->handleSize = test::handleSize;
    input.suiteRegistry->acquireSuite = test::acquireSuite;
    input.suiteRegistry->releaseSuite = test::releaseSuite;
}

FaultInjector::~FaultInjector() {
    // Restores the outer injector only if this one is still current, so destruction out of order
    // does not displace a newer one.
    if (tInjector == this) tInjector = previous_;
}

// Clearing the counts makes occurrences run from this call on. Host failure settings are added but
// not cleared here, so disarm has to come between two faults.
void FaultInjector::arm(const Fault& fault) {
    fault_ = fault;
    armed_ = true;
    fired_ = false;
    counts_.clear();
    if (fault.function == HostFunction::RegisterStrings) {
        HostFailures& failures = host_.failures();
        failures.registerStringsCode = fault.code;
        // With LeavesVariable neither line applies, and registerStringsLeaves stays empty after a
        // disarm.
        if (fault.mode == FaultMode::LeavesZero) failures.registerStringsLeaves = 0;
        if (fault.mode == FaultMode::LeavesOther) failures.registerStringsLeaves = 0x5EED0001u;
        // The module calls registerStrings once per GlobalSetup.
        fired_ = true;
    }
    if (fault.mode == FaultMode::NoSuiteRegistry) host_.failures().noSuiteRegistry = true;
    if (fault.mode == FaultMode::RegistryVanishes) host_.failures().registryVanishesAfterAcquire = true;
}

// Takes back each host setting that arm can make; fired_ keeps its value, so it still tells
// whether the fault happened.
void FaultInjector::disarm() {
    armed_ = false;
    host_.failures().registerStringsCode.reset();
    host_.failures().registerStringsLeaves.reset();
    host_.failures().noSuiteRegistry = false;
    host_.failures().registryVanishesAfterAcquire = false;
}

// Counts only calls of the armed function, starting at 1, and fires once. With occurrence 2 the
// first call passes at count 1, the second fails at count 2, and the third passes because fired_
// is set.
bool FaultInjector::shouldFail(HostFunction function) {
    if (!armed_ || fired_ || function != fault_.function) return false;
    if (++counts_[function] != fault_.occurrence) return false;
    fired_ = true;
    return true;
}

// The returned tables are members of this injector, so the module may use them only while it
// lives. An unknown suite name gets the host's table back unchanged.
const void* FaultInjector::wrapSuite(const char* name, const void* hostTable) {
    if (std::strcmp(name, kPixelFormatSuiteName) == 0) {
        std::memcpy(&originals_.pixelFormat, hostTable, sizeof originals_.pixelFormat);
        // Starts from a full copy, so entries that are not replaced below still lead to the host.
        pixelFormat_ = originals_.pixelFormat;
        pixelFormat_.addSupportedPixelFormat = test::addSupportedPixelFormat;
        pixelFormat_.clearSupportedPixelFormats = test::clearSupportedPixelFormats;
        pixelFormat_.getPixelFormat = test::getPixelFormat;
        return &pixelFormat_;
    }
    if (std::strcmp(name, kGroupParamSuiteName) == 0) {
        std::memcpy(&originals_.groupParam, hostTable, sizeof originals_.groupParam);
        groupParam_.configureGroup = test::configureGroup;
        return &groupParam_;
    }
    if (std::strcmp(name, kParamUtilsSuiteName) == 0) {
        std::memcpy(&originals_.paramUtils, hostTable, sizeof originals_.paramUtils);
        paramUtils_.updateParamUI = test::updateParamUI;
        return &paramUtils_;
    }
    return hostTable;
}

}  // namespace ovfx::test
