// GlobalSetup and GlobalShutdown: the string-table registration kept in a 4-byte handle.
#include <cstdint>

#include "entry/commands.h"
#include "params/host_suites.h"
#include "pixels/pixel_formats.h"
#include "params/string_table.h"
#include "resources/module_identity.h"

namespace ovfx {

namespace {

constexpr const char* kSetupFailed = "ThreeWayColorCorrector could not be initialized.";

// The common way out of a failed setup: it gives back a nonzero registration, has the host show
// the message and returns the caller's code, so that globalSetup can return this call's result
// directly.
std::int32_t failGlobalSetup(InputRecord* input, OutputRecord* output, StringRegistration registration,
                             std::int32_t code) {
    if (registration != 0) input->releaseStrings(&registration);
    // Added with OR, so flags that are already set stay set.
    output->outFlags |= kOutFlagShowMessage;
    input->utilities->copyText(output->message, kSetupFailed);
    return code;
}

// A host without the pixel format suite does not fail the setup: this returns early and
// globalSetup still reports success.
void registerPixelFormats(InputRecord* input, OutputRecord* output) {
    const PixelFormatSuite* suite = nullptr;
    acquireHostSuite(input, output, kPixelFormatSuiteName, kPixelFormatSuiteVersion, &suite);
    if (suite == nullptr) return;
    // Clearing first leaves the host with just the formats added below, in the order of the table.
    suite->clearSupportedPixelFormats(input->effectRef);
    for (const ovfx::pixels::PixelFormat format : pixels::kRegisteredPixelFormats) {
        suite->addSupportedPixelFormat(input->effectRef, format);
    }
    // Pairs with the acquire above; the early return skips it because no suite was obtained there.
    releaseHostSuite(input, output, kPixelFormatSuiteName, kPixelFormatSuiteVersion);
}

}  // namespace

std::int32_t globalSetup(InputRecord* input, OutputRecord* output) {
    // The host replaces the descriptor's address with its registration value.
    StringRegistration registration =
        static_cast<StringRegistration>(reinterpret_cast<std::uintptr_t>(&kStringTableDescriptor));
    const std::int32_t registered = input->registerStrings(&registration, kRegisterStringsMagic);
    if (registered != 0) return failGlobalSetup(input, output, registration, registered);

    const Handle global = input->utilities->newHandle(sizeof(StringRegistration));
    if (global == nullptr) return failGlobalSetup(input, output, registration, kErrorOutOfMemory);

    *static_cast<StringRegistration*>(*global) = registration;
    // Both records get the handle; globalShutdown later looks for it in the input record.
    output->globalData = global;
    input->globalData = global;

    output->version = OVFX_EFFECT_VERSION;
    output->outFlags |= kOutFlagsAtGlobalSetup;

    registerPixelFormats(input, output);
    return 0;
}

std::int32_t globalShutdown(InputRecord* input, OutputRecord* output) {
    // A host that never completed GlobalSetup has nothing for us to release.
    if (input->globalData == nullptr || *input->globalData == nullptr) return 0;

    // Copied out because releaseStrings takes the address of a registration value, and the
    // handle's block is disposed of further down.
    StringRegistration registration = *static_cast<const StringRegistration*>(*input->globalData);
    input->releaseStrings(&registration);
    // This has to come before disposeHandle: globalSetup puts the same handle in both records, so
    // this may be the very block that is about to go.
    if (output->globalData != nullptr && *output->globalData != nullptr) {
        *static_cast<StringRegistration*>(*output->globalData) = 0;
    }
    input->utilities->disposeHandle(input->globalData);
    output->globalData = nullptr;
    input->globalData = nullptr;
    return 0;
}

}  // namespace ovfx
