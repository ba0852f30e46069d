/*
 * Gives the program one process-wide settings store and forwards each call to it. A write first
 * checks its keys, then stores, then tells the trace hooks, so a refused write reaches neither the
 * store nor the observers.
 */
#include "Prefs.h"

#include <string>
#include <utility>

#include "MemoryPrefsStore.h"
#include "platform/core/Log.h"
#include "platform/core/TraceHooks.h"

namespace {
// Built on first use, so settings can be used even while other static objects are being
// initialised.
std::unique_ptr<PrefsStore>& StoreSlot() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    return store;
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more. E2 82
// AC runs through 0x2 and 0x82 to 0x20AC, which is above the minimum 0x800 for two extra bytes and
// so passes.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The remaining count includes the lead byte, so extra = 2 needs at least 3 bytes left.
        if (s.size() - i <= extra) return false;  // truncated sequence
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the minimum 0x80 for one extra byte, and is refused.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}
}  // namespace

namespace Prefs {
int GetInt(std::string_view key, int defaultValue) {
    std::optional<int> v = StoreSlot()->Get(key);
    return v ? *v : defaultValue;
}

void SetInt(std::string_view key, int value) {
    if (!IsValidUtf8(key)) {
        Log::Error("A setting key that is not valid UTF-8 was not stored.");
        return;
    }
    StoreSlot()->Set(key, value);
    TraceHooks::Setting(key, value);
}

void SetInts(std::span<const std::pair<std::string_view, int>> values) {
    // The keys are all checked before the store is touched, so one bad key refuses the whole
    // batch.
    for (auto& [key, value] : values)
        if (!IsValidUtf8(key)) {
            Log::Error("A setting key that is not valid UTF-8 was not stored.");
            return;
        }
    StoreSlot()->SetMany(values);
    for (auto& [key, value] : values) TraceHooks::Setting(key, value);
}

bool HasKey(std::string_view key) { return StoreSlot()->Get(key).has_value(); }
std::vector<std::pair<std::string, int>> Entries() { return StoreSlot()->Entries(); }

void DeleteAll() { StoreSlot()->DeleteAll(); }

void SetStore(std::unique_ptr<PrefsStore> store) {
    StoreSlot() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}
}  // namespace Prefs
