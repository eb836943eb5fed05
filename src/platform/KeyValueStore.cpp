/*
 * Keeps texts and integers in two separate maps, so one key can hold a value of each kind and
 * setting one leaves the other alone.
 */
#include "platform/KeyValueStore.h"

namespace spades {

std::string MemoryKeyValueStore::GetText(std::string_view key, std::string_view fallback) const {
    const auto it = texts_.find(key);
    return it != texts_.end() ? it->second : std::string(fallback);
}

void MemoryKeyValueStore::SetText(std::string_view key, std::string_view value) {
    texts_.insert_or_assign(std::string(key), std::string(value));
}

std::int32_t MemoryKeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = ints_.find(key);
    return it != ints_.end() ? it->second : fallback;
}

void MemoryKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    ints_.insert_or_assign(std::string(key), value);
}

// True for either kind: after SetInt("a", 1) this holds, yet GetText("a") still gives its
// fallback.
bool MemoryKeyValueStore::Has(std::string_view key) const {
    return texts_.count(key) != 0 || ints_.count(key) != 0;
}

}  // namespace spades
