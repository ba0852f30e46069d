#pragma once
// Settings in the browser's local storage: one item, "rootswing.settings", holding a JSON
// object of integers (the same shape as the desktop's settings file). Every write replaces
// the item in one step, so several values written together are stored all or none.
// An item that cannot be read as settings is kept aside under a fresh name, reported once,
// and play continues from the defaults. Without storage the values live until the page
// closes.
#include <map>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SettingsText.h"

class LocalStoragePrefsStore : public PrefsStore {
public:
    static constexpr const char* Key = "rootswing.settings";

    LocalStoragePrefsStore();

    std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void DeleteAll() override;
    void SetMany(std::span<const std::pair<std::string_view, int>> values) override;

private:
    void Load();
    void SetAside(const std::string& text, const std::string& reason);
    void Save();

    SettingsValues _values;
    bool _canSave = true;       // false when a damaged item could not be kept aside
    bool _saveFailing = false;  // a failing save is reported once until one succeeds
};
