#pragma once
// Settings held in memory: for the life of the process (tests, and the default store), and
// as the working copy of the stores that persist, which write it out after every change.
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "PrefsStore.h"
#include "SettingsText.h"

class MemoryPrefsStore : public PrefsStore {
public:
    std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, int>> Entries() const override;
    void SetMany(std::span<const std::pair<std::string_view, int>> values) override;

protected:
    // Called once after every change (once for all the values of a SetMany).
    virtual void Persist() {}
    SettingsValues& Values() { return _values; }

private:
    SettingsValues _values;
};
