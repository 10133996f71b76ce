// ovhost_installed_texts: writes what the package installs beside ovhost, from ovhost's own
// tables, at build time: `man VERSION GUIDE_FOLDER` the manual page, `completion MODULE` the
// bash completion with the control names of that module.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ovhost/bash_completion.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/manual_page.h"

namespace {

std::vector<std::string> controlNames(const std::string& modulePath) {
    ovhost::ModuleSession session(modulePath);
    const looks::ParamCatalogue& catalogue = session.catalogue();
    std::vector<std::string> names;
    for (const looks::ParamEntry& entry : catalogue.entries()) {
        const bool hasValue = entry.type == ovfx::CheckBox || entry.type == ovfx::Color || entry.type == ovfx::Angle ||
                              entry.type == ovfx::FloatSlider;
        if (entry.settable && hasValue) names.push_back(catalogue.uniqueName(entry.index));
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        std::string text;
        if (args.size() == 3 && args[0] == "man") {
            text = ovhost::manualPageText(args[1], args[2]);
        } else if (args.size() == 2 && args[0] == "completion") {
            text = ovhost::bashCompletionText(controlNames(args[1]));
        } else {
            std::fprintf(stderr, "usage: ovhost_installed_texts man VERSION GUIDE_FOLDER | completion MODULE\n");
            return 2;
        }
        if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return 4;
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovhost_installed_texts: %s\n", error.what());
        return 1;
    }
}
