/*
 * Reaches window.localStorage through small JavaScript functions that catch every exception and
 * hand back a number, which the C++ functions turn into an optional or a bool. The byte count from
 * the first read call sizes the buffer that the second one fills.
 */
#include "BrowserStorage.h"

#include <emscripten/emscripten.h>

// Strings cross as UTF-8 with explicit lengths, so any byte a key or value holds survives.
// A read is two calls (the length, then the copy) so that no memory changes hands.
EM_JS(int, JsStorageLength, (const char* key, int keyLength), {
    try {
        var item = window.localStorage.getItem(UTF8ToString(key, keyLength));
        // The -1 keeps an absent item apart from an empty one, whose length is 0.
        return item === null ? -1 : lengthBytesUTF8(item);
    } catch (e) {
        return -1;
    }
});

EM_JS(int, JsStorageCopy, (const char* key, int keyLength, char* out, int capacity), {
    try {
        var item = window.localStorage.getItem(UTF8ToString(key, keyLength));
        if (item === null) return -1;
        return stringToUTF8(item, out, capacity);
    } catch (e) {
        return -1;
    }
});

EM_JS(int, JsStorageSet, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        window.localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, JsStorageRemove, (const char* key, int keyLength), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyLength));
    } catch (e) {
    }
});

EM_JS(int, JsStorageAvailable, (), {
    try {
        // Storage can be present yet refuse writes, so a throwaway item is written and removed to
        // find out.
        var probe = "rootswing.probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace {
int Length(std::string_view s) { return static_cast<int>(s.size()); }
}  // namespace

namespace BrowserStorage {
std::optional<std::string> Get(std::string_view key) {
    int bytes = JsStorageLength(key.data(), Length(key));
    if (bytes < 0) return std::nullopt;
    // One byte more than the text, for the terminator stringToUTF8 writes: "abc" measures 3, gets
    // a buffer of 4, and is cut back to the 3 bytes copied.
    std::string text(static_cast<size_t>(bytes) + 1, '\0');
    int copied = JsStorageCopy(key.data(), Length(key), text.data(), Length(text));
    // The item is looked up afresh, so it can be gone by now, for instance removed by another tab.
    if (copied < 0) return std::nullopt;
    text.resize(static_cast<size_t>(copied));
    return text;
}

bool Set(std::string_view key, std::string_view value) {
    return JsStorageSet(key.data(), Length(key), value.data(), Length(value)) != 0;
}

void Remove(std::string_view key) { JsStorageRemove(key.data(), Length(key)); }

bool Available() { return JsStorageAvailable() != 0; }
}  // namespace BrowserStorage
