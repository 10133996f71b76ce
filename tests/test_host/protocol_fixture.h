// The fixture of the tests that drive the built module through main (entry/, params/, the
// host kit's session): every test gets a fresh test host and session over the one loaded
// module, and ends with the host's record of protocol violations empty.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "hostkit/module_loader.h"
#include "hostkit/session.h"
#include "tests/test_host/test_host.h"

namespace ovfx::test {

// The module of this build, loaded once per test program.
host::Module& module();

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module().loaded()) << module().error(); }
    void TearDown() override {
        EXPECT_TRUE(host.violations().empty()) << host.describeViolations() << "calls:\n" << host.log().describe();
    }

    // The 32-bit word at the start of a handle's block.
    static std::uint32_t firstWord(Handle handle) {
        std::uint32_t word;
        std::memcpy(&word, *handle, sizeof word);
        return word;
    }

    TestHost host{module().entryPoint()};
    host::Session session{host};
};

inline constexpr std::uint32_t kShowMessage = 0x100;
inline constexpr std::uint32_t kSetupFlags = 0x10 | 0x40;
inline constexpr const char* kInitFailed = "ThreeWayColorCorrector could not be initialized.";
inline constexpr const char* kAcquireFailed = "Not able to acquire OVFX Suite.";
inline constexpr const char* kReleaseFailed = "Not able to release OVFX Suite.";

}  // namespace ovfx::test
