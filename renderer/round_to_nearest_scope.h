// Round to nearest for the length of one frame.
//
// The vector kernels round the histogram bins with the CPU's own conversion, which
// follows the MXCSR rounding mode; the scalar kernels round by truncation and an exact
// fraction and ignore it. A caller may have left another mode set (the module's entry sets
// the default for every command, but the renderer is also called directly), so the
// pixel processor selects round to nearest for the frame and gives the caller's mode back. Only
// the two rounding-control bits change: flush-to-zero, denormals-are-zero and the exception
// masks and flags stay the caller's.
//
// WebAssembly has no rounding modes: its arithmetic always rounds to nearest, so there the
// scope has nothing to do.
#pragma once

#include <cstdint>

namespace OvFilter {

#if defined(__wasm__)
class RoundToNearestScope {
public:
    RoundToNearestScope() {}
    RoundToNearestScope(const RoundToNearestScope&) = delete;
    RoundToNearestScope& operator=(const RoundToNearestScope&) = delete;
};
#else
class RoundToNearestScope {
public:
    RoundToNearestScope() {
        __asm__ __volatile__("stmxcsr %0" : "=m"(saved_));
        const std::uint32_t nearest = saved_ & ~kRoundingControl;
        if (nearest != saved_) {
            __asm__ __volatile__("ldmxcsr %0" : : "m"(nearest) : "memory");
        }
    }
    ~RoundToNearestScope() {
        std::uint32_t current;
        __asm__ __volatile__("stmxcsr %0" : "=m"(current));
        // The exception flags raised during the frame stay raised, as they would be without
        // the scope; only the rounding control goes back.
        const std::uint32_t restored = (current & ~kRoundingControl) | (saved_ & kRoundingControl);
        if (restored != current) {
            __asm__ __volatile__("ldmxcsr %0" : : "m"(restored) : "memory");
        }
    }
    RoundToNearestScope(const RoundToNearestScope&) = delete;
    RoundToNearestScope& operator=(const RoundToNearestScope&) = delete;

private:
    static constexpr std::uint32_t kRoundingControl = 0x6000;
    std::uint32_t saved_ = 0;
};
#endif

}  // namespace OvFilter
