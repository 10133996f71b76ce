// The module's only export. C++ allows no other function called main, so the function
// has its own name and is exported as "main" (module-definition file on Windows,
// assembler name on Linux).
#include <cstdint>

#include "entry/commands.h"
#include "entry/floating_point_state.h"
#include "params/host_suites.h"

#if defined(_WIN32)
#define OVFX_ENTRY_NAME
#define OVFX_EXPORT
#else
#define OVFX_ENTRY_NAME __asm__("main")
#define OVFX_EXPORT __attribute__((visibility("default")))
#endif

// A 32-bit Windows host guarantees only 4-byte stack alignment at this call.
#if defined(__i386__)
#define OVFX_ENTRY_ALIGN __attribute__((force_align_arg_pointer))
#else
#define OVFX_ENTRY_ALIGN
#endif

extern "C" OVFX_EXPORT std::int32_t OVFX_CDECL
ovfxMain(std::int32_t command, ovfx::InputRecord* input, ovfx::OutputRecord* output, ovfx::ParamRecord** params,
         ovfx::ImageRecord* outputImage, void* extra) OVFX_ENTRY_NAME;

extern "C" OVFX_ENTRY_ALIGN std::int32_t OVFX_CDECL ovfxMain(std::int32_t command, ovfx::InputRecord* input,
                                                             ovfx::OutputRecord* output, ovfx::ParamRecord** params,
                                                             ovfx::ImageRecord* outputImage, void* extra) {
    // Declared outside the try block: the caller's state is back before main returns, on
    // the exception path as on every other.
    const ovfx::FloatingPointStateGuard floatingPointState;
    // An exception unwinding into the host's frames would end the host process; every
    // local object has been released by the time it reaches this boundary.
    try {
        return ovfx::dispatchCommand(command, input, output, params, outputImage, extra);
    } catch (...) {
        return ovfx::kErrorOutOfMemory;
    }
}
