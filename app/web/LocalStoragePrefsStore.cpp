/*
 * Reads the settings item once, at construction, into the inherited in-memory values, and writes
 * all of them back on each Persist. _canSave governs Persist: it turns false when storage is
 * unavailable or a damaged item could not be moved, and stays false for the object's lifetime.
 */
#include "LocalStoragePrefsStore.h"

#include "BrowserStorage.h"
#include "platform/core/Log.h"
#include "platform/prefs/SettingsText.h"

LocalStoragePrefsStore::LocalStoragePrefsStore() {
    if (!BrowserStorage::Available()) {
        Log::Warning("This browser keeps no local storage for the page; progress lasts only until it closes.");
        _canSave = false;
        return;
    }
    Load();
}

void LocalStoragePrefsStore::Load() {
    std::optional<std::string> text = BrowserStorage::Get(Key);
    if (!text) return;  // never written: a fresh start
    std::string reason;
    if (!ParseSettingsText(*text, Values(), reason)) SetAside(*text, reason);
}

void LocalStoragePrefsStore::SetAside(const std::string& text, const std::string& reason) {
    const std::string from = Key;
    // Takes the first free number: with ".damaged-1" present, the text goes to ".damaged-2". The
    // copy is stored before the original is removed, so a refused write leaves the original in
    // place. A refusal ends the search and, like running out of numbers, turns saving off.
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

void LocalStoragePrefsStore::Persist() {
    if (!_canSave) return;
    if (BrowserStorage::Set(Key, SettingsText(Values()))) {
        _saveFailing = false;
        return;
    }
    if (!_saveFailing)
        Log::Error("The browser refused to store the settings; changes are kept only until the page closes.");
    _saveFailing = true;
}
