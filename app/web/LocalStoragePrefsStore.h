#pragma once
// Settings in the browser's local storage: one item, "rootswing.settings", holding a JSON
// object of integers (the same shape as the desktop's settings file). Every write replaces
// the item in one step, so several values written together are stored all or none.
// An item that cannot be read as settings is kept aside under a fresh name, reported once,
// and play continues from the defaults. Without storage the values live until the page
// closes.
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"

class LocalStoragePrefsStore : public MemoryPrefsStore {
public:
    static constexpr const char* Key = "rootswing.settings";

    LocalStoragePrefsStore();

private:
    void Load();
    void SetAside(const std::string& text, const std::string& reason);
    void Persist() override;

    bool _canSave = true;       // false when a damaged item could not be kept aside
    bool _saveFailing = false;  // a failing save is reported once until one succeeds
};
