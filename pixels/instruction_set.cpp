#include "pixels/instruction_set.h"

// A benchmark build may cap the sets it reports as supported (0 scalar, 1 SSE2); see the
// top-level CMakeLists.txt. Without a cap every set that the CPU runs is used.
#ifndef OVFX_WIDEST_INSTRUCTION_SET
#define OVFX_WIDEST_INSTRUCTION_SET 2
#endif

namespace ovfx::pixels {

namespace {

bool overridden = false;
InstructionSet overrideSet = InstructionSet::Scalar;

}  // namespace

const char* instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::Scalar:
            return "scalar";
        case InstructionSet::Sse2:
            return "sse2";
        case InstructionSet::Avx2:
            return "avx2";
    }
    return "unknown";
}

// libgcc fills the CPU model in a constructor that runs when the module is loaded,
// before any command can reach the renderer, so the queries below only read it. AVX2 is
// reported only when the operating system saves the 256-bit registers (XGETBV).
bool instructionSetSupported(InstructionSet set) {
    if (static_cast<int>(set) > OVFX_WIDEST_INSTRUCTION_SET) {
        return false;
    }
    switch (set) {
        case InstructionSet::Scalar:
            return true;
#if defined(__i386__) || defined(__x86_64__)
        case InstructionSet::Sse2:
            return __builtin_cpu_supports("sse2");
        case InstructionSet::Avx2:
            return __builtin_cpu_supports("avx2");
#else
        // WebAssembly: the build has no vector units.
        case InstructionSet::Sse2:
        case InstructionSet::Avx2:
            return false;
#endif
    }
    return false;
}

InstructionSet bestInstructionSet() {
    if (instructionSetSupported(InstructionSet::Avx2)) {
        return InstructionSet::Avx2;
    }
    if (instructionSetSupported(InstructionSet::Sse2)) {
        return InstructionSet::Sse2;
    }
    return InstructionSet::Scalar;
}

InstructionSet activeInstructionSet() { return overridden ? overrideSet : bestInstructionSet(); }

bool setInstructionSetOverride(InstructionSet set) {
    if (!instructionSetSupported(set)) {
        return false;
    }
    overridden = true;
    overrideSet = set;
    return true;
}

void clearInstructionSetOverride() { overridden = false; }

}  // namespace ovfx::pixels
