#include "MemoryPrefsStore.h"

std::optional<int> MemoryPrefsStore::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::Set(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
}

void MemoryPrefsStore::DeleteAll() { _values.clear(); }
