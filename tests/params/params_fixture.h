// Every parameter test drives the built module through the test host, on a fresh host
// and session over the one loaded module, and ends with the host's record of protocol
// violations empty.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostkit/module_loader.h"
#include "hostkit/session.h"
#include "hostkit/test_host.h"
#include "tests/common/float_bits.h"

namespace ovfx::test {

// The module of this build, loaded once per test program.
host::Module& module();

// A host and its session, for tests that need a fresh host per table row.
struct HostRig {
    host::TestHost host{module().entryPoint()};
    host::Session session{host};
};

inline void expectNoViolations(const host::TestHost& host) {
    EXPECT_TRUE(host.violations().empty()) << host.describeViolations() << "calls:\n" << host.log().describe();
}

class ParamsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module().loaded()) << module().error(); }
    void TearDown() override { expectNoViolations(host); }

    host::TestHost host{module().entryPoint()};
    host::Session session{host};
};

// How often the module called `function` during the latest call of main.
inline std::size_t callsInLastCommand(const host::TestHost& host, host::HostFunction function) {
    std::size_t count = 0;
    for (const host::HostCall& call : host.log().sinceLastMain()) count += call.function == function ? 1 : 0;
    return count;
}

inline constexpr std::uint32_t kShowMessage = 0x100;
inline constexpr const char* kAcquireFailed = "Not able to acquire OVFX Suite.";

template <typename T>
std::vector<unsigned char> bytesOf(const T& value) {
    std::vector<unsigned char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// " 0xOFF (expected EE, got GG)" for the first bytes that differ; empty when all agree.
inline std::string differingBytes(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& actual) {
    if (expected.size() != actual.size()) return "sizes differ";
    std::string offsets;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == actual[i] || ++differing > 12) continue;
        char text[48];
        std::snprintf(text, sizeof text, " 0x%02zX (expected %02X, got %02X)", i, expected[i], actual[i]);
        offsets += text;
    }
    if (differing > 12) offsets += " and " + std::to_string(differing - 12) + " more";
    return offsets;
}

template <typename T>
std::string differingBytes(const T& expected, const T& actual) {
    return differingBytes(bytesOf(expected), bytesOf(actual));
}

using ovfx::test_bits::bitsOf;

}  // namespace ovfx::test
