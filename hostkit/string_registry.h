// The string tables that modules register with the host. A table is copied when it is
// registered, so what the module handed over can be inspected after the fact, and
// lookups answer from the copy: the default text after the "=", or a translation that
// the host set for the entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/host_interface.h"
#include "protocol/string_table_descriptor.h"

namespace ovfx::host {

struct KeptStringEntry {
    bool hasText = false;  // false for a null text pointer
    std::string text;      // the whole text, key and "=" included
    std::int32_t reserved[3] = {0, 0, 0};
    // The text after the first "="; the whole text when it has none.
    std::string defaultText;
};

struct KeptStringTable {
    const void* descriptorAddress = nullptr;
    bool hasCategory = false;
    std::string category;
    std::int32_t count = 0;
    bool hasEntries = false;
    std::int32_t descriptorReserved = 0;
    std::vector<KeptStringEntry> entries;  // `count` entries, when count is plausible
    bool released = false;
};

class StringRegistry {
public:
    // A table count above this is taken as garbage and no entry is read.
    static constexpr std::int32_t kMaxEntries = 4096;

    // Copies the table behind `descriptor` and returns its registration value (never 0).
    StringRegistration add(const StringTableDescriptor* descriptor);
    // False when the registration is unknown or was already released.
    bool release(StringRegistration registration);

    // Null when the registration is unknown or the entry has no text.
    const char* lookup(StringRegistration registration, std::int32_t entry) const;
    // Answers lookups of `entry` with `text` instead of the default, for every table.
    void setTranslation(std::int32_t entry, std::string text);

    const KeptStringTable* table(StringRegistration registration) const;
    std::size_t registeredCount() const;  // not yet released

private:
    std::map<StringRegistration, std::unique_ptr<KeptStringTable>> tables_;
    std::map<std::int32_t, std::string> translations_;
    StringRegistration next_ = 0x57A10001;
};

}  // namespace ovfx::host
