#pragma once
// Writes the registered fields of a component, data asset or struct as a JSON object, in
// the form the loader reads. References and assets are named by the caller.
#include <memory>

#include "Json.h"
#include "platform/core/Reflection.h"

class FieldNamer {
public:
    virtual ~FieldNamer() = default;
    virtual Json NameRef(Object* target) = 0;                       // null target: write null
    virtual Json NameAsset(const std::shared_ptr<Asset>& asset) = 0;  // null asset: write null
};

namespace FieldWriter {
// obj is the erased object of FieldOwner (Reflection.h): a component's Component part,
// an asset's Asset part, or a plain struct.
Json Write(const TypeInfo& type, void* obj, FieldNamer& namer);
}  // namespace FieldWriter
