#pragma once
// The stored form of the settings, shared by every store that keeps them as text: one flat
// JSON object of integer values, a key a line, in key order.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

using SettingsValues = std::map<std::string, int, std::less<>>;

// Longer texts are damaged unread: a handful of integers never comes near it.
inline constexpr size_t kMaxSettingsBytes = 1024 * 1024;

// Reads exactly one flat object whose members are distinct keys with integer values in int
// range into `out`; anything else is damaged rather than half-read: false, with `reason`
// saying why in a few words.
bool ParseSettingsText(const std::string& text, SettingsValues& out, std::string& reason);

std::string SettingsText(const SettingsValues& values);
