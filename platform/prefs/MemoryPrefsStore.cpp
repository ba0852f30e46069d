/*
 * Keeps the settings in an ordered map and calls Persist after the map has changed, so a derived
 * store writes out the complete new state.
 */
#include "MemoryPrefsStore.h"

#include <string>

std::optional<int> MemoryPrefsStore::Get(std::string_view key) const {
    // The map's std::less<> comparator lets find take the string_view without building a string.
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::Set(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), value);
    Persist();
}

void MemoryPrefsStore::SetMany(std::span<const std::pair<std::string_view, int>> values) {
    for (auto& [key, value] : values) _values.insert_or_assign(std::string(key), value);
    Persist();
}

void MemoryPrefsStore::DeleteAll() {
    _values.clear();
    Persist();
}

std::vector<std::pair<std::string, int>> MemoryPrefsStore::Entries() const {
    return {_values.begin(), _values.end()};
}
