// Makes one call of one host function fail during a command: the k-th call of that function
// after arm(). The injector sits between the module and a TestHost: it replaces the
// callbacks in the host's records and, when a suite is handed out, the suite's table, and
// passes every call that is not to fail on to the host, so the host's log, handle tracking
// and suite accounting stay what they are.
//
// registerStrings is failed through the host's own HostFailures, which knows what a failing
// host leaves in the module's variable.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "protocol/host_records.h"
#include "tests/test_host/call_log.h"
#include "tests/test_host/test_host.h"

namespace ovfx::test {

enum class FaultMode {
    ReturnCode,         // the function returns `code` and does nothing
    NullResult,         // newHandle, lookupString: null; handleSize: 0
    CodeWithoutSuite,   // acquireSuite: `code`, no suite
    CodeWithSuite,      // acquireSuite: `code`, and the suite handed out all the same
    ZeroWithoutSuite,   // acquireSuite: 0, and no suite
    LeavesVariable,     // registerStrings: `code`, the module's variable left as it set it
    LeavesZero,         // registerStrings: `code`, 0 in the variable
    LeavesOther,        // registerStrings: `code`, an unrelated non-zero value in the variable
    // Failures of the whole host rather than of one call (function Main, occurrence 1):
    NoSuiteRegistry,    // InputRecord.suiteRegistry is null
    RegistryVanishes,   // the registry leaves the InputRecord once a suite was handed out
};

const char* modeName(FaultMode mode);

struct Fault {
    HostFunction function;
    FaultMode mode;
    int occurrence;  // 1: the first call of `function` after arm()
    std::int32_t code;
};

std::string describe(const Fault& fault);

class FaultInjector {
public:
    // Installs the injector into `host`'s records. Injectors nest like their hosts: the
    // latest one on a thread serves the calls until it goes.
    explicit FaultInjector(TestHost& host);
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    void arm(const Fault& fault);
    void disarm();
    // True once the armed fault has been injected.
    bool fired() const { return fired_; }

    // Called by the wrappers: whether this call of `function` is the one to fail.
    bool shouldFail(HostFunction function);
    const Fault& fault() const { return fault_; }
    // The suite table to hand to the module in place of the host's.
    const void* wrapSuite(const char* name, const void* hostTable);

    struct Originals {
        AddParamFn addParam;
        LookupStringFn lookupString;
        NewHandleFn newHandle;
        HandleSizeFn handleSize;
        AcquireSuiteFn acquireSuite;
        ReleaseSuiteFn releaseSuite;
        PixelFormatSuite pixelFormat{};
        GroupParamSuite groupParam{};
        ParamUtilsSuite paramUtils{};
    };
    const Originals& originals() const { return originals_; }

private:
    TestHost& host_;
    FaultInjector* previous_;  // the injector of an enclosing host on this thread
    Originals originals_{};
    PixelFormatSuite pixelFormat_{};
    GroupParamSuite groupParam_{};
    ParamUtilsSuite paramUtils_{};
    bool armed_ = false;
    bool fired_ = false;
    Fault fault_{};
    std::map<HostFunction, int> counts_;
};

}  // namespace ovfx::test
