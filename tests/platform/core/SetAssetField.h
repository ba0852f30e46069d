#pragma once
// Sets an authored asset field of a component the way loaded data does, through the
// component's registered fields, for fixtures that build their objects in code.
#include <memory>
#include <string>

#include "platform/core/Core.h"

inline void SetAssetField(Component* c, const char* field, std::shared_ptr<Asset> value) {
    struct Setter final : FieldVisitor {
        const char* name = nullptr;
        std::shared_ptr<Asset> value;
        void Visit(const char* n, AssetAccess& a) override {
            if (std::string(n) == name) a.Set(value);
        }
        void Visit(const char*, bool&) override {}
        void Visit(const char*, int&) override {}
        void Visit(const char*, float&) override {}
        void Visit(const char*, double&) override {}
        void Visit(const char*, std::string&) override {}
        void Visit(const char*, Vector2&) override {}
        void Visit(const char*, Vector3&) override {}
        void Visit(const char*, Quaternion&) override {}
        void Visit(const char*, Color&) override {}
        void Visit(const char*, AnimationCurve&) override {}
        void VisitEnum(const char*, int&, int, int) override {}
        void Visit(const char*, RefAccess&) override {}
        void Visit(const char*, ListAccess&) override {}
        void Visit(const char*, StructAccess&) override {}
    } setter;
    setter.name = field;
    setter.value = std::move(value);
    c->GetType().VisitAll(c, setter);
}
