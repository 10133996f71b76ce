/*
 * Calls the bound module's entry point under the host state a test asks for, then records
 * everything the module failed to hand back. bindCheckedEntry has to run first on the same thread,
 * because checkedMain takes both the module and the check from thread-local pointers and uses the
 * check at once. checkedMain fills a TrampolineFrame, the assembly loads its canaries from that
 * frame and writes its findings into it, and the comparisons run after the test's own
 * floating-point state is back. Each difference becomes one line in the check's problem list.
 */
#include "tests/robustness/caller_state.h"

#include <clocale>
#include <cstdio>
#include <cstring>

namespace ovfx::test {

namespace {

// The trampoline's frame; the offsets are the assembly's.
struct TrampolineFrame {
    host::EntryPoint entry;           // 0
    std::uint32_t args[6];            // 4
    std::uint32_t canaries[4];        // 28: ebx, esi, edi, ebp loaded before the call
    std::uint32_t stackAtCall;        // 44: esp at the call instruction
    std::uint32_t after[4];           // 48: ebx, esi, edi, ebp after the return
    std::uint32_t stackAfter;         // 64: esp after the return
    std::uint32_t flagsAfter;         // 68: EFLAGS after the return
    std::uint32_t misalignment;       // 72: bytes taken off the stack before the arguments
};
static_assert(sizeof(void*) == 4, "the trampoline is 32-bit code");
// The assembly reaches the fields by literal offsets, so a moved field has to stop the build here
// instead of sending a store to the wrong place at run time.
static_assert(offsetof(TrampolineFrame, canaries) == 28);
static_assert(offsetof(TrampolineFrame, stackAtCall) == 44);
static_assert(offsetof(TrampolineFrame, after) == 48);
static_assert(offsetof(TrampolineFrame, stackAfter) == 64);
static_assert(offsetof(TrampolineFrame, flagsAfter) == 68);
static_assert(offsetof(TrampolineFrame, misalignment) == 72);

// Four different values, so that two registers swapped by the callee are noticed as well as one
// that is lost.
constexpr std::uint32_t kCanaries[4] = {0xB0B0EB01u, 0x5E5E5E02u, 0xD1D1D103u, 0xEBEB0B04u};
constexpr std::uint32_t kDirectionFlag = 0x400;

thread_local host::EntryPoint tModule = nullptr;
thread_local CallerStateCheck* tCheck = nullptr;

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

}  // namespace

}  // namespace ovfx::test

#if defined(_WIN32)
#define OVFX_TRAMPOLINE_SYMBOL "_ovfxCallWithCanaries"
#define OVFX_TRAMPOLINE_TYPE ""
#else
#define OVFX_TRAMPOLINE_SYMBOL "ovfxCallWithCanaries"
#define OVFX_TRAMPOLINE_TYPE ".type ovfxCallWithCanaries, @function\n"
#endif

// int32_t ovfxCallWithCanaries(TrampolineFrame* frame), cdecl. Keeps the frame pointer on the
// stack above the arguments, so that nothing but esp has to survive the call.
extern "C" std::int32_t OVFX_CDECL ovfxCallWithCanaries(void* frame);
// On the way in, the return address and four saved registers take 20 bytes, the frame pointer and
// six arguments 28. That makes 48, so if the caller's stack was 16-byte aligned, misalignment 0
// keeps it aligned at the call and 4 puts it 4 bytes lower. The arguments fill 24 bytes, hence the
// frame pointer at 24(%esp) afterwards. Only ecx and edx are used as scratch then, which leaves
// the result in eax. The flags are stored before cld, since C++ code expects the direction flag
// clear.
__asm__(
    ".text\n"
    ".globl " OVFX_TRAMPOLINE_SYMBOL "\n"
    OVFX_TRAMPOLINE_TYPE
    OVFX_TRAMPOLINE_SYMBOL ":\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 8(%ebp), %eax\n"
    "  subl 72(%eax), %esp\n"
    "  pushl %eax\n"
    "  pushl 24(%eax)\n"
    "  pushl 20(%eax)\n"
    "  pushl 16(%eax)\n"
    "  pushl 12(%eax)\n"
    "  pushl 8(%eax)\n"
    "  pushl 4(%eax)\n"
    "  movl 28(%eax), %ebx\n"
    "  movl 32(%eax), %esi\n"
    "  movl 36(%eax), %edi\n"
    "  movl 40(%eax), %ebp\n"
    "  movl %esp, 44(%eax)\n"
    "  call *(%eax)\n"
    "  movl 24(%esp), %ecx\n"
    "  movl %ebx, 48(%ecx)\n"
    "  movl %esi, 52(%ecx)\n"
    "  movl %edi, 56(%ecx)\n"
    "  movl %ebp, 60(%ecx)\n"
    "  movl %esp, 64(%ecx)\n"
    "  pushfl\n"
    "  popl %edx\n"
    "  movl %edx, 68(%ecx)\n"
    "  cld\n"
    "  addl $28, %esp\n"
    "  addl 72(%ecx), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

namespace ovfx::test {

FpControl readFpControl() {
    FpControl control{};
    __asm__ __volatile__("stmxcsr %0" : "=m"(control.mxcsr));
    __asm__ __volatile__("fnstcw %0" : "=m"(control.x87));
    return control;
}

// The memory clobber keeps the compiler from moving memory accesses across the mode change.
// ldmxcsr faults on reserved bits, so the value has to come from readFpControl or from defined
// bits.
void writeFpControl(const FpControl& control) {
    __asm__ __volatile__("ldmxcsr %0" : : "m"(control.mxcsr) : "memory");
    __asm__ __volatile__("fldcw %0" : : "m"(control.x87) : "memory");
}

std::string CallerStateCheck::describe() const {
    std::string text = std::to_string(calls) + " checked call(s)";
    for (const std::string& problem : problems) text += "\n  " + problem;
    return text;
}

// Passing the returned pair back in restores an outer binding. Neither pointer is owned, so both
// targets have to outlive the binding.
CheckedEntryBinding bindCheckedEntry(host::EntryPoint module, CallerStateCheck* check) {
    const CheckedEntryBinding previous{tModule, tCheck};
    tModule = module;
    tCheck = check;
    return previous;
}

std::int32_t OVFX_CDECL checkedMain(std::int32_t command, InputRecord* input, OutputRecord* output,
                                    ParamRecord** params, ImageRecord* outputImage, void* extra) {
    CallerStateCheck& check = *tCheck;
    ++check.calls;
    const std::string prefix = "command " + std::to_string(command) + ": ";

    TrampolineFrame frame{};
    frame.entry = tModule;
    frame.args[0] = static_cast<std::uint32_t>(command);
    frame.args[1] = reinterpret_cast<std::uintptr_t>(input);
    frame.args[2] = reinterpret_cast<std::uintptr_t>(output);
    frame.args[3] = reinterpret_cast<std::uintptr_t>(params);
    frame.args[4] = reinterpret_cast<std::uintptr_t>(outputImage);
    frame.args[5] = reinterpret_cast<std::uintptr_t>(extra);
    std::memcpy(frame.canaries, kCanaries, sizeof kCanaries);
    frame.misalignment = check.stackMisalignment;

    // Copied into a string, because a later setlocale call may overwrite the text that the C
    // library returns.
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    const std::string decimalPointBefore = std::localeconv()->decimal_point;

    // The host's state is in force for the trampoline call alone: it is read back at once and the
    // test's state restored before any string or comparison code runs.
    const FpControl testState = readFpControl();
    writeFpControl(check.hostFp);
    const std::int32_t result = ovfxCallWithCanaries(&frame);
    const FpControl after = readFpControl();
    writeFpControl(testState);

    static const char* const kRegisters[4] = {"ebx", "esi", "edi", "ebp"};
    for (int i = 0; i < 4; ++i) {
        if (frame.after[i] != kCanaries[i]) {
            check.problems.push_back(prefix + kRegisters[i] + " is " + hex(frame.after[i]) + ", was " + hex(kCanaries[i]));
        }
    }
    if (frame.stackAfter != frame.stackAtCall) {
        check.problems.push_back(prefix + "esp is " + hex(frame.stackAfter) + ", was " + hex(frame.stackAtCall));
    }
    if ((frame.flagsAfter & kDirectionFlag) != 0) check.problems.push_back(prefix + "the direction flag is set");
    // The whole register is compared, sticky exception flags included: a module called with 0x1F80
    // that leaves the inexact flag behind returns 0x1FA0 and is reported.
    if (after.mxcsr != check.hostFp.mxcsr) {
        check.problems.push_back(prefix + "MXCSR is " + hex(after.mxcsr) + ", was " + hex(check.hostFp.mxcsr));
    }
    if (after.x87 != check.hostFp.x87) {
        check.problems.push_back(prefix + "the x87 control word is " + hex(after.x87) + ", was " + hex(check.hostFp.x87));
    }
    const std::string localeAfter = std::setlocale(LC_ALL, nullptr);
    if (localeAfter != localeBefore) {
        check.problems.push_back(prefix + "the C locale is \"" + localeAfter + "\", was \"" + localeBefore + "\"");
    }
    // Where the C library has per-thread locales, localeconv follows them while the global name
    // compared above does not.
    if (std::localeconv()->decimal_point != decimalPointBefore) {
        check.problems.push_back(prefix + "the decimal point changed");
    }
    return result;
}

}  // namespace ovfx::test
