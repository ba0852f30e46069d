#pragma once
// Data assets loaded from files, kept by resource key so every user shares one instance,
// and the way back from an asset to its key (for dumps).
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"

namespace AssetCache {
std::shared_ptr<Asset> Find(std::string_view key);
void Add(const std::string& key, std::shared_ptr<Asset> asset);
// The key an asset was loaded under, or empty for one made in code or written inline.
std::string KeyOf(const Asset& asset);
void Clear();
}  // namespace AssetCache
