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
#include "tests/common/float_bits.h"
#include "tests/test_host/protocol_fixture.h"
#include "tests/test_host/test_host.h"

namespace ovfx::test {

// A host and its session, for tests that need a fresh host per table row.
struct HostRig {
    TestHost host{module().entryPoint()};
    host::Session session{host};
};

inline void expectNoViolations(const TestHost& host) {
    EXPECT_TRUE(host.violations().empty()) << host.describeViolations() << "calls:\n" << host.log().describe();
}

class ParamsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module().loaded()) << module().error(); }
    void TearDown() override { expectNoViolations(host); }

    TestHost host{module().entryPoint()};
    host::Session session{host};
};

// How often the module called `function` during the latest call of main.
inline std::size_t callsInLastCommand(const TestHost& host, HostFunction function) {
    std::size_t count = 0;
    for (const HostCall& call : host.log().sinceLastMain()) count += call.function == function ? 1 : 0;
    return count;
}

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
