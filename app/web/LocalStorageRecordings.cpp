/*
 * Numbers each session from a stored counter, clears out expired recordings and returns a sink
 * that keeps the session's whole text in memory, rewriting its item on every write.
 */
#include "LocalStorageRecordings.h"

#include <charconv>
#include <string>

#include "BrowserStorage.h"
#include "platform/core/Log.h"

namespace {
std::string KeyOf(long long session) { return LocalStorageRecordings::KeyPrefix + std::to_string(session); }

class StorageSink final : public RecordingSink {
public:
    explicit StorageSink(long long session) : _session(session), _key(KeyOf(session)) {
        _text.reserve(kMaxRecordingBytes);
    }
    // Local storage replaces an item whole: the session's text so far goes in each time.
    bool Write(std::string_view bytes) override {
        _text.append(bytes);
        // Each refused write costs one older recording, oldest first, before the next try. Session
        // 9 starts at 5 and may drop 5, 6, 7 and 8; when older reaches 9 it gives up, never
        // removing its own item.
        for (long long older = _session - LocalStorageRecordings::Kept + 1;; ++older) {
            if (BrowserStorage::Set(_key, _text)) return true;
            if (older >= _session) return false;
            BrowserStorage::Remove(KeyOf(older));
        }
    }

private:
    long long _session;
    std::string _key;
    std::string _text;
};
}  // namespace

namespace LocalStorageRecordings {
std::unique_ptr<RecordingSink> OpenNewSession() {
    if (!BrowserStorage::Available()) return nullptr;
    long long last = 0;
    if (auto stored = BrowserStorage::Get(CounterKey)) {
        auto [end, ec] = std::from_chars(stored->data(), stored->data() + stored->size(), last);
        // A counter that is not wholly a non-negative number, such as "12x", counts as 0.
        if (ec != std::errc() || end != stored->data() + stored->size() || last < 0) last = 0;
    }
    const long long session = last + 1;
    // Goes back over at most 50 numbers: session 100 removes 95 down to 46, session 7 removes 2
    // and 1.
    for (long long old = session - Kept; old > 0 && old > session - Kept - 50; --old) BrowserStorage::Remove(KeyOf(old));
    if (!BrowserStorage::Set(CounterKey, std::to_string(session)) || !BrowserStorage::Set(KeyOf(session), "")) {
        Log::Warning("This session is not recorded: the page's storage refused it.");
        return nullptr;
    }
    return std::make_unique<StorageSink>(session);
}
}  // namespace LocalStorageRecordings
