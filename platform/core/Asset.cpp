/*
 * Numbers assets upward from 16777216 as they are constructed and describes the root type.
 */
#include "Asset.h"

namespace {
int g_nextAssetId = 1 << 24;  // apart from scene objects' ids
}

Asset::Asset() : _instanceId(g_nextAssetId++) {}

const TypeInfo& Asset::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = "Asset";
        return i;
    }();
    return info;
}
