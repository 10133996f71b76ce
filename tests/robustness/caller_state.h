// What a host leaves in the CPU and the C library when it calls `main`, and a checked
// entry point that verifies the module hands all of it back.
//
// The checked entry calls the real `main` through a small assembly trampoline that loads canary
// values into every callee-saved register (ebx, esi, edi, ebp), can misalign the stack to any
// multiple of 4 (a 32-bit Windows host guarantees no more), and records the registers, the
// stack pointer and the direction flag when `main` returns. Around that call it sets the
// host's floating-point control state and compares it, and the C locale, afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/entry_point.h"

namespace ovfx::test {

// MXCSR and the x87 control word.
struct FpControl {
    std::uint32_t mxcsr;
    std::uint16_t x87;
};

inline constexpr FpControl kDefaultFpControl{0x1F80, 0x037F};

// MXCSR bits.
inline constexpr std::uint32_t kMxcsrFlushToZero = 0x8000;
inline constexpr std::uint32_t kMxcsrDenormalsAreZero = 0x0040;
inline constexpr std::uint32_t kMxcsrRoundDown = 0x2000;
inline constexpr std::uint32_t kMxcsrRoundUp = 0x4000;
inline constexpr std::uint32_t kMxcsrRoundTowardZero = 0x6000;
inline constexpr std::uint32_t kMxcsrStickyFlags = 0x003F;
// x87 control word: precision control (bits 8-9) and rounding control (bits 10-11).
inline constexpr std::uint16_t kX87Precision24 = 0x0000;
inline constexpr std::uint16_t kX87Precision53 = 0x0200;
inline constexpr std::uint16_t kX87Precision64 = 0x0300;
inline constexpr std::uint16_t kX87RoundTowardZero = 0x0C00;

FpControl readFpControl();
void writeFpControl(const FpControl& control);

// The state in which the checked entry calls the module, and what it found wrong.
struct CallerStateCheck {
    FpControl hostFp = kDefaultFpControl;
    std::uint32_t stackMisalignment = 0;  // 0, 4, 8 or 12 bytes below 16-byte alignment
    std::size_t calls = 0;
    std::vector<std::string> problems;

    std::string describe() const;
};

struct CheckedEntryBinding {
    host::EntryPoint module = nullptr;
    CallerStateCheck* check = nullptr;
};

// Routes the checked entry of this thread to `module`, checking into `check`, and returns the
// binding it replaces; the binding is per thread, so every thread's host can have its own.
CheckedEntryBinding bindCheckedEntry(host::EntryPoint module, CallerStateCheck* check);

// An entry point for a TestHost: the module's `main`, called and checked as above.
std::int32_t OVFX_CDECL checkedMain(std::int32_t command, InputRecord* input, OutputRecord* output,
                                    ParamRecord** params, ImageRecord* outputImage, void* extra);

}  // namespace ovfx::test
