/*
 * Two maps in one function-local static: key to shared asset, which owns it, and asset address
 * back to key. Add writes both, so an address is listed only while its asset is held.
 */
#include "AssetCache.h"

#include <map>
#include <unordered_map>

namespace {
struct Cache {
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> byKey;
    std::unordered_map<const Asset*, std::string> keyOf;
};
Cache& Get() {
    static Cache c;
    return c;
}
}  // namespace

namespace AssetCache {
std::shared_ptr<Asset> Find(std::string_view key) {
    auto& c = Get();
    auto it = c.byKey.find(key);
    return it == c.byKey.end() ? nullptr : it->second;
}

void Add(const std::string& key, std::shared_ptr<Asset> asset) {
    auto& c = Get();
    // Without this, a later asset at the freed address could get the old key from KeyOf.
    if (auto it = c.byKey.find(key); it != c.byKey.end()) c.keyOf.erase(it->second.get());
    c.keyOf[asset.get()] = key;
    c.byKey[key] = std::move(asset);
}

std::string KeyOf(const Asset& asset) {
    auto& c = Get();
    auto it = c.keyOf.find(&asset);
    return it == c.keyOf.end() ? std::string() : it->second;
}

void Clear() {
    auto& c = Get();
    c.keyOf.clear();
    c.byKey.clear();
}
}  // namespace AssetCache
