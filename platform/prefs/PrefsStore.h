#pragma once
// Where persisted integer settings live: memory, a file, or (on the web) local storage.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    // The stored value, or none when the key was never written.
    virtual std::optional<int> Get(std::string_view key) const = 0;
    // Stores the value; a store that persists does so before returning.
    virtual void Set(std::string_view key, int value) = 0;
    virtual void DeleteAll() = 0;
    // Every stored key with its value, in key order (a session recording starts with them).
    virtual std::vector<std::pair<std::string, int>> Entries() const = 0;
    // Stores several values as one write: a store that persists keeps all or none of them.
    virtual void SetMany(std::span<const std::pair<std::string_view, int>> values) {
        for (auto& [k, v] : values) Set(k, v);
    }
};
