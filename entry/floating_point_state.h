// The caller's floating-point control state, set aside for the length of one command.
//
// A host may call with any rounding mode, with flush-to-zero and denormals-are-zero set in
// MXCSR, or with a reduced x87 precision; the colour math is fixed operation by operation in
// IEEE single precision with round-to-nearest and gradual underflow, so every command runs
// with the CPU's defaults and gives the caller's state back on every way out,
// an exception passing through included. The saved MXCSR holds the caller's sticky
// exception flags too, so they come back unchanged.
#pragma once

#include <cstdint>

namespace ovfx {

#if defined(__i386__) || defined(__x86_64__)

// All exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero.
inline constexpr std::uint32_t kDefaultMxcsr = 0x1F80;
// All exceptions masked, 64-bit significand, round to nearest.
inline constexpr std::uint16_t kDefaultX87ControlWord = 0x037F;

class FloatingPointStateGuard {
public:
    FloatingPointStateGuard() {
        __asm__ __volatile__("stmxcsr %0" : "=m"(savedMxcsr_));
        __asm__ __volatile__("fnstcw %0" : "=m"(savedControlWord_));
        const std::uint32_t mxcsr = kDefaultMxcsr;
        const std::uint16_t controlWord = kDefaultX87ControlWord;
        __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
        __asm__ __volatile__("fldcw %0" : : "m"(controlWord) : "memory");
    }
    ~FloatingPointStateGuard() {
        __asm__ __volatile__("ldmxcsr %0" : : "m"(savedMxcsr_) : "memory");
        __asm__ __volatile__("fldcw %0" : : "m"(savedControlWord_) : "memory");
    }
    FloatingPointStateGuard(const FloatingPointStateGuard&) = delete;
    FloatingPointStateGuard& operator=(const FloatingPointStateGuard&) = delete;

private:
    std::uint32_t savedMxcsr_ = 0;
    std::uint16_t savedControlWord_ = 0;
};

#else
#error "the floating-point state guard knows x86 only"
#endif

}  // namespace ovfx
