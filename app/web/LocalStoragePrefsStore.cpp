#include "LocalStoragePrefsStore.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "BrowserStorage.h"
#include "platform/core/Log.h"

namespace {
// Only a flat object of integers in int range is settings; anything else is damaged rather
// than half-read.
bool ParseSettings(const std::string& text, std::map<std::string, int, std::less<>>& out, std::string& reason) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reason = "it is not JSON";
        return false;
    }
    if (!json.is_object()) {
        reason = "it is not a settings object";
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto& v = it.value();
        bool inRange = false;
        if (v.is_number_unsigned())
            inRange = v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
        else if (v.is_number_integer())
            inRange = v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
        if (!inRange) {
            reason = "the value of \"" + it.key() + "\" is not an integer";
            return false;
        }
        out.emplace(it.key(), v.get<int>());
    }
    return true;
}

std::string Serialize(const std::map<std::string, int, std::less<>>& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) j[key] = value;
    // Keys reach here as valid UTF-8 (Prefs refuses others); the handler only rules out a throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

LocalStoragePrefsStore::LocalStoragePrefsStore() {
    if (!BrowserStorage::Available()) {
        Log::Warning("This browser keeps no local storage for the page; progress lasts only until it closes.");
        _canSave = false;
        return;
    }
    Load();
}

std::optional<int> LocalStoragePrefsStore::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void LocalStoragePrefsStore::Set(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
    Save();
}

void LocalStoragePrefsStore::SetMany(std::span<const std::pair<std::string_view, int>> values) {
    for (auto& [key, value] : values) {
        auto it = _values.find(key);
        if (it != _values.end())
            it->second = value;
        else
            _values.emplace(std::string(key), value);
    }
    Save();  // one item replaced: all of them or none
}

void LocalStoragePrefsStore::DeleteAll() {
    _values.clear();
    Save();
}

void LocalStoragePrefsStore::Load() {
    std::optional<std::string> text = BrowserStorage::Get(Key);
    if (!text) return;  // never written: a fresh start
    std::map<std::string, int, std::less<>> parsed;
    std::string reason;
    if (!ParseSettings(*text, parsed, reason)) {
        SetAside(*text, reason);
        return;
    }
    _values = std::move(parsed);
}

void LocalStoragePrefsStore::SetAside(const std::string& text, const std::string& reason) {
    const std::string from = Key;
    for (int n = 1; n <= 1000; ++n) {
        std::string to = from + ".damaged-" + std::to_string(n);
        if (BrowserStorage::Get(to)) continue;
        if (BrowserStorage::Set(to, text)) {
            BrowserStorage::Remove(from);
            Log::Warning("The stored settings are damaged (" + reason + "); kept them as " + to +
                         " and continuing from the defaults.");
            return;
        }
        break;
    }
    // Overwriting the item would lose what the player had; leave it for a later visit.
    Log::Warning("The stored settings are damaged (" + reason +
                 ") and cannot be kept aside; continuing from the defaults without saving.");
    _canSave = false;
}

void LocalStoragePrefsStore::Save() {
    if (!_canSave) return;
    if (BrowserStorage::Set(Key, Serialize(_values))) {
        _saveFailing = false;
        return;
    }
    if (!_saveFailing)
        Log::Error("The browser refused to store the settings; changes are kept only until the page closes.");
    _saveFailing = true;
}
