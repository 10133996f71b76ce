/*
 * Takes a snapshot of the process's memory through one function with two bodies, chosen at compile
 * time. The Windows body walks the process's heaps and adds up their busy blocks, while the other
 * reads glibc's allocator counters and the kernel's page count. Neither keeps state between calls,
 * and a process figure that can't be read stays 0.
 */
#include "tests/robustness/process_memory.h"

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>

#include <vector>
#else
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace ovfx::test {

#if defined(_WIN32)

ProcessMemory measureProcessMemory() {
    ProcessMemory memory;
    const DWORD count = GetProcessHeaps(0, nullptr);
    std::vector<HANDLE> heaps(count + 8);
    const DWORD got = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    for (DWORD i = 0; i < got && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i])) continue;
        // The zeroed entry makes HeapWalk start at the heap's first block; each later call
        // continues from the entry it filled last.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) memory.heapInUse += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        // Wine leaves the private bytes at 0; the working set is the figure it keeps.
        memory.processBytes = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.WorkingSetSize;
    }
    return memory;
}

#else

ProcessMemory measureProcessMemory() {
    ProcessMemory memory;
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps directly are missing from uordblks, so hblkhd is added.
    memory.heapInUse = info.uordblks + info.hblkhd;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2) {
            // statm counts in pages: 512 resident pages of 4096 bytes give 2 MiB.
            memory.processBytes = static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        }
        std::fclose(statm);
    }
    return memory;
}

#endif

}  // namespace ovfx::test
