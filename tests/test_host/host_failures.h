// The host failures that a test can inject, through the host kit's observer. Every field's
// default is a host that works.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "protocol/host_interface.h"

namespace ovfx::test {

// Fails the k-th call counted from the moment it is set (1: the next call), once.
struct CallCountdown {
    int remaining = 0;  // 0: never
    std::int32_t code = 0;

    static CallCountdown at(int k, std::int32_t code = 0) { return CallCountdown{k, code}; }
    bool fires() {
        if (remaining <= 0) return false;
        return --remaining == 0;
    }
};

enum class SuiteAvailability {
    Available,
    Missing,           // host::kSuiteMissingCode, no suite
    FailWithSuite,     // a non-zero code, and the suite handed out all the same
    FailWithoutSuite,  // a non-zero code, no suite
};

struct SuiteBehaviour {
    SuiteAvailability availability = SuiteAvailability::Available;
    std::int32_t code = 0;  // for the two Fail rows
};

struct HostFailures {
    // InputRecord.suiteRegistry is null at every call of main.
    bool noSuiteRegistry = false;
    // By suite name; a suite not named here is available.
    std::map<std::string, SuiteBehaviour> suites;
    // The registry disappears from the InputRecord as soon as a suite was handed out; the
    // host puts it back after the call of main.
    bool registryVanishesAfterAcquire = false;

    // registerStrings returns this code; it writes `registerStringsLeaves` into the
    // module's variable, or leaves the variable as the module set it.
    std::optional<std::int32_t> registerStringsCode;
    std::optional<StringRegistration> registerStringsLeaves;

    CallCountdown newHandle;                       // code unused: the handle is null
    std::optional<std::uint64_t> newHandleForSize;  // every request of this size fails
    CallCountdown addParam;
    CallCountdown configureGroup;

    bool lookupReturnsNull = false;           // for every entry
    std::set<std::int32_t> nullLookupEntries;  // for these entries only
};

}  // namespace ovfx::test
