#pragma once
// Settings held only for the life of the process (tests, and the default store).
#include <functional>
#include <map>
#include <string>

#include "PrefsStore.h"

class MemoryPrefsStore : public PrefsStore {
public:
    std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void DeleteAll() override;

private:
    std::map<std::string, int, std::less<>> _values;
};
