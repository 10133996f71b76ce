// `cmake --install` puts the plug-in where frei0r hosts look for it: <prefix>/lib/frei0r-1/,
// as a file that a host loads and finds the effect in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/frei0r/external_tools.h"
#include "tests/frei0r/frei0r_plugin.h"

namespace ovfx_test {
namespace {

TEST(Frei0rInstall, PutsThePluginInThePrefixsFrei0rFolder) {
    ScratchFolder prefix("frei0r-install");
    ASSERT_TRUE(prefix.valid());
    const std::vector<std::string> command = {OVFX_CMAKE, "--install", OVFX_BUILD_TREE, "--prefix", prefix.path()};
    const CommandResult installed = runCommand(command);
    ASSERT_EQ(installed.exitCode, 0) << commandText(command) << "\n" << installed.output;

    const std::string placed = prefix.file("lib/frei0r-1/ovfx_three_way.so");
    ASSERT_TRUE(std::filesystem::is_regular_file(placed)) << placed << " is missing; installed:\n" << installed.output;
    const Frei0rPlugin plugin(placed);
    ASSERT_TRUE(plugin.error().empty()) << plugin.error();
    f0r_plugin_info_t info{};
    plugin.getPluginInfo(&info);
    EXPECT_STREQ(info.name, "Three-Way Color Corrector");
    if (HasFailure()) prefix.keep();
}

}  // namespace
}  // namespace ovfx_test
