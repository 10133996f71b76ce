// How much memory the process holds: the bytes allocated from the C library's heaps and in use,
// and the process's resident (Linux) or private (Windows) memory. The heap figure is exact and
// repeatable, so small growth shows in it; the process figure also counts what the loader and
// the libraries hold.
#pragma once

#include <cstdint>

namespace ovfx::test {

struct ProcessMemory {
    std::uint64_t heapInUse = 0;   // glibc: mallinfo2 uordblks + hblkhd; Windows: busy blocks of every heap
    std::uint64_t processBytes = 0;  // Linux: resident set; Windows: private bytes (wine: working set)
};

ProcessMemory measureProcessMemory();

// Under AddressSanitizer freed memory waits in a quarantine and the allocator is its own, so
// the figures say nothing about leaks; LeakSanitizer checks those at exit instead.
constexpr bool kMemoryFiguresMeaningful =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

}  // namespace ovfx::test
