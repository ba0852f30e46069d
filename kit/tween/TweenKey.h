#pragma once
// The tween key: what a tweener animates. Kind, run-time class of the animated object (or
// of the value callback) and an id (the object's instance id, or the callback tweener's own
// id). The scheduler's registry is a hash map on it.
#include "kit/tween/RefType.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Zestworks {

struct TweenKey {
    RefType kind = RefType::TransformPosition;
    const std::type_info* type = nullptr;
    int32_t id = 0;

    bool operator==(const TweenKey& o) const {
        return kind == o.kind && id == o.id && (type == o.type || (type && o.type && *type == *o.type));
    }
};

// Hashes the kind and id only: equal classes may in principle have distinct type_info
// objects, and the id alone already tells nearly every key apart.
struct TweenKeyHash {
    size_t operator()(const TweenKey& k) const noexcept {
        uint64_t h = (uint64_t(uint32_t(k.id)) << 8) ^ uint64_t(uint32_t(k.kind));
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<size_t>(h);
    }
};

}  // namespace Zestworks
