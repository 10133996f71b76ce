/*
 * Keeps deep copies of registered string tables under increasing registration numbers and answers
 * lookups from them. add() copies a table, lookup() picks a translation or the default text, and
 * release() only marks the table, so that table() can still return it afterwards. Translations are
 * stored apart from the tables.
 */
#include "hostkit/string_registry.h"

namespace ovfx::host {

StringRegistration StringRegistry::add(const StringTableDescriptor* descriptor) {
    auto table = std::make_unique<KeptStringTable>();
    table->descriptorAddress = descriptor;
    if (descriptor != nullptr) {
        table->hasCategory = descriptor->category != nullptr;
        if (table->hasCategory) table->category = descriptor->category;
        table->count = descriptor->count;
        table->hasEntries = descriptor->entries != nullptr;
        table->descriptorReserved = descriptor->reserved;
        // With a count outside 1 to 4096 the count itself is still kept, but entries stays empty,
        // so each lookup in that table answers null.
        if (table->hasEntries && table->count > 0 && table->count <= kMaxEntries) {
            for (std::int32_t i = 0; i < table->count; ++i) {
                const StringTableEntry& source = descriptor->entries[i];
                KeptStringEntry& kept = table->entries.emplace_back();
                kept.hasText = source.text != nullptr;
                if (kept.hasText) {
                    kept.text = source.text;
                    // Only the first equals sign splits the text: "a=b=c" gives "b=c", and "a="
                    // gives an empty default.
                    const std::size_t equals = kept.text.find('=');
                    kept.defaultText = equals == std::string::npos ? kept.text : kept.text.substr(equals + 1);
                }
                for (int w = 0; w < 3; ++w) kept.reserved[w] = source.reserved[w];
            }
        }
    }
    // A released table keeps its number, so an old registration does not reach a newer table.
    const StringRegistration registration = next_++;
    tables_[registration] = std::move(table);
    return registration;
}

bool StringRegistry::release(StringRegistration registration) {
    const auto it = tables_.find(registration);
    if (it == tables_.end() || it->second->released) return false;
    it->second->released = true;
    return true;
}

const char* StringRegistry::lookup(StringRegistration registration, std::int32_t entry) const {
    const auto it = tables_.find(registration);
    if (it == tables_.end() || it->second->released) return nullptr;
    const KeptStringTable& table = *it->second;
    if (entry < 0 || static_cast<std::size_t>(entry) >= table.entries.size()) return nullptr;
    if (!table.entries[entry].hasText) return nullptr;
    // Reached only for an entry with text, so a translation cannot supply one that the module left
    // null. The registry owns the returned text; a later setTranslation() for the same entry may
    // invalidate the pointer.
    const auto translated = translations_.find(entry);
    if (translated != translations_.end()) return translated->second.c_str();
    return table.entries[entry].defaultText.c_str();
}

void StringRegistry::setTranslation(std::int32_t entry, std::string text) { translations_[entry] = std::move(text); }

const KeptStringTable* StringRegistry::table(StringRegistration registration) const {
    const auto it = tables_.find(registration);
    return it == tables_.end() ? nullptr : it->second.get();
}

std::size_t StringRegistry::registeredCount() const {
    std::size_t count = 0;
    for (const auto& [registration, table] : tables_) count += table->released ? 0 : 1;
    return count;
}

}  // namespace ovfx::host
