#pragma once
// Persisted integer settings under string keys, over a pluggable store. The store is kept
// in memory until the program installs a persistent one.
#include <functional>
#include <memory>
#include <string_view>

#include "PrefsStore.h"

namespace Prefs {
// The stored value, or defaultValue when the key was never written.
int GetInt(std::string_view key, int defaultValue = 0);
// Writes through to the store. A key that is not valid UTF-8 is refused with an error
// line, since no store could write it back faithfully.
void SetInt(std::string_view key, int value);
// Several values as one write: after a crash either all of them or none are stored.
void SetInts(std::span<const std::pair<std::string_view, int>> values);
bool HasKey(std::string_view key);
// Every stored key with its value, in key order.
std::vector<std::pair<std::string, int>> Entries();
void DeleteAll();

// Replaces the store; null installs a fresh memory store.
void SetStore(std::unique_ptr<PrefsStore> store);
// Every accepted write is reported to the trace observers (TraceHooks::Setting).
}  // namespace Prefs
