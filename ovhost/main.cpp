// ovhost: the command-line host of the Three-Way Color Corrector. Every failure ends as one
// line on standard error and a non-zero exit code.
#include <cstdio>
#include <exception>
#include <new>

#include "ovhost/command_line.h"
#include "ovhost/demo_command.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/guide_pictures_command.h"
#include "ovhost/look_command.h"
#include "ovhost/lut_command.h"
#include "ovhost/match_command.h"
#include "ovhost/media/output_file.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/params_command.h"
#include "ovhost/render_command.h"
#include "ovhost/scopes_command.h"
#include "ovhost/usage_text.h"

namespace {

// Parses first, then hands over to one command, whose return value becomes the exit code. Failures
// that are thrown pass through here to main().
int run(int argc, char** argv) {
    using namespace ovhost;
    const Invocation invocation = parseCommandLine(argc, argv);
    // A module named on the command line replaces the default path.
    const std::string modulePath = invocation.modulePath.empty() ? defaultModulePath() : invocation.modulePath;
    switch (invocation.command) {
        case Invocation::Help: std::fputs(usageText(), stdout); return kExitOk;
        case Invocation::Params: {
            ModuleSession session(modulePath);
            printParams(session, stdout);
            // The list may still sit in stdio's buffer, so only the flush tells whether it was
            // written.
            return std::fflush(stdout) == 0 ? kExitOk : kExitOutput;
        }
        case Invocation::Render: return runRender(invocation.render, modulePath);
        case Invocation::Demo: return runDemo(invocation.demoFolder, modulePath);
        case Invocation::Look: return runLook(invocation.render, modulePath);
        case Invocation::Lut: return runLut(invocation, modulePath);
        case Invocation::Match: return runMatch(invocation, modulePath);
        case Invocation::Scopes: return runScopes(invocation, modulePath);
        case Invocation::GuidePictures: return runGuidePictures(invocation.guideFolder, modulePath);
    }
    // Reached only if the command has a value without a case above.
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // Installed before any command can open an output.
    ovhost::installOutputSignalHandlers();
    try {
        return run(argc, argv);
    } catch (const ovhost::OvhostError& error) {
        // This error carries its exit code itself; a LooksError has only a kind, which
        // exitCodeOf() turns into one.
        std::fprintf(stderr, "ovhost: %s\n", error.what());
        return error.code();
    } catch (const looks::LooksError& error) {
        std::fprintf(stderr, "ovhost: %s\n", error.what());
        return ovhost::exitCodeOf(error.kind());
    } catch (const std::bad_alloc&) {
        // This handler and the next must stand before the one for std::exception, their base,
        // which would otherwise take them and return 1.
        std::fprintf(stderr, "ovhost: out of memory\n");
        return ovhost::kExitMemory;
    } catch (const std::length_error&) {
        // Standard containers throw this when asked for more elements than they can ever hold, so
        // a huge size ends like a failed allocation.
        std::fprintf(stderr, "ovhost: out of memory\n");
        return ovhost::kExitMemory;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovhost: %s\n", error.what());
        return 1;
    }
}
