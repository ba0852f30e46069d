#pragma once
// The browser's local storage for this page's origin: text items under string keys.
// Storage can be missing or refuse a write (private browsing, a full quota, storage
// switched off); every operation then fails quietly and says so by its result.
#include <optional>
#include <string>
#include <string_view>

namespace BrowserStorage {
// The item, or none when it is absent or storage cannot be read.
std::optional<std::string> Get(std::string_view key);
// False when the browser refused the write; the old item is then unchanged.
bool Set(std::string_view key, std::string_view value);
void Remove(std::string_view key);
bool Available();
}  // namespace BrowserStorage
