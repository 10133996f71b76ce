// The string table as the module registers it with the host: one descriptor and its entries.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ovfx {

struct StringTableEntry {
    const char* text;  // "<localisation key>=<default text>"; null ends the table
    std::int32_t reserved[3];
};

struct StringTableDescriptor {
    const char* category;
    std::int32_t count;  // the terminating entry included
    const StringTableEntry* entries;
    std::int32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(StringTableEntry) == 16);
static_assert(sizeof(StringTableDescriptor) == 16);
static_assert(offsetof(StringTableDescriptor, count) == 4);
static_assert(offsetof(StringTableDescriptor, entries) == 8);
#endif

}  // namespace ovfx
