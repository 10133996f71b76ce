// Every form of the global operator new and delete of a test program, routed to the program's
// own `allocate` (null when the allocation is refused) and `release`, which it defines in an
// unnamed namespace before including this. Include it in one file of the program only.
#pragma once

#include <cstddef>
#include <new>

void* operator new(std::size_t bytes) {
    if (void* p = allocate(bytes)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
