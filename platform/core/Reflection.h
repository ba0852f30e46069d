#pragma once
// The field registration: each component and data-asset type registers its fields once
// (name, type, construction default) and its button-callable operations. The same
// registration serves copying (with references inside a copied tree remapped), loading
// from data files and debug dumps.
#include "Color.h"
#include "Quaternion.h"
#include "Ref.h"
#include "Vector2.h"
#include "Vector3.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Component;
class GameObject;
class Transform;
class Asset;
class AnimationCurve;
struct TypeInfo;

// Access to a reference field whatever the target type.
struct RefAccess {
    virtual ~RefAccess() = default;
    virtual Object* Get() const = 0;
    virtual bool Set(Object* o) = 0;  // false when o is not of the field's type
    virtual const char* TargetTypeName() const = 0;
};
struct AssetAccess {
    virtual ~AssetAccess() = default;
    virtual std::shared_ptr<Asset> Get() const = 0;
    virtual bool Set(std::shared_ptr<Asset> a) = 0;  // false on a type mismatch
};
class FieldVisitor;
// A list field: its elements are visited with an empty name.
struct ListAccess {
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};
// A nested plain struct that registers its own fields.
struct StructAccess {
    virtual ~StructAccess() = default;
    virtual const TypeInfo& Type() const = 0;
    virtual void* Data() = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, double& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vector2& v) = 0;
    virtual void Visit(const char* name, Vector3& v) = 0;
    virtual void Visit(const char* name, Quaternion& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void Visit(const char* name, AnimationCurve& v) = 0;
    // lo..hi is the range of the enum's underlying type: a value outside it cannot be stored.
    virtual void VisitEnum(const char* name, int& v, int lo, int hi) = 0;
    virtual void Visit(const char* name, RefAccess& v) = 0;
    virtual void Visit(const char* name, AssetAccess& v) = 0;
    virtual void Visit(const char* name, ListAccess& v) = 0;
    virtual void Visit(const char* name, StructAccess& v) = 0;
};

// Maps references from a source tree to its copy.
using RefRemap = std::function<Object*(Object*)>;

// Field operations take the erased object described at FieldOwner below.
struct FieldInfo {
    std::string name;
    virtual ~FieldInfo() = default;
    virtual void Copy(const void* src, void* dst) const = 0;
    virtual void Remap(void* obj, const RefRemap& remap) const = 0;
    virtual void Visit(void* obj, FieldVisitor& v) const = 0;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields;   // own fields, declaration order
    std::vector<OperationInfo> operations;
    std::function<std::unique_ptr<Component>()> createComponent;  // components
    std::function<std::shared_ptr<Asset>()> createAsset;          // data assets
    uint32_t phases = 0;                                           // components: overridden phases
    const std::type_info* cppType = nullptr;                       // the registered C++ type

    // Fields of the base first, then our own.
    void VisitAll(void* obj, FieldVisitor& v) const;
    void CopyAll(const void* src, void* dst) const;
    void RemapAll(void* obj, const RefRemap& remap) const;
    const OperationInfo* FindOperation(const std::string& op) const;
    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

// The types that loading can name. A type's description exists from its first use
// (T::StaticType()); it is found by name only once a program registered it, which each
// program does at start through its layers' RegisterXTypes() calls, before any load.
namespace TypeRegistry {
const TypeInfo* Find(const std::string& name);
// Registering the same type again does nothing; a different type under a name already
// taken is refused with an error line, and false tells the program not to start.
bool Register(const TypeInfo& type);
const std::vector<const TypeInfo*>& All();
}  // namespace TypeRegistry

// Registers every type given; false when any was refused (all are still tried, so
// every clash is reported at once).
template <class... T>
bool RegisterTypes() {
    return (static_cast<int>(TypeRegistry::Register(T::StaticType())) & ... & 1) != 0;
}

namespace reflection_detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T, class = void> struct HasReflect : std::false_type {};
template <class T> struct HasReflect<T, std::void_t<decltype(&T::StaticType)>> : std::true_type {};

template <class T>
struct RefAccessT final : RefAccess {
    Ref<T>& ref;
    explicit RefAccessT(Ref<T>& r) : ref(r) {}
    Object* Get() const override { return ref.Get(); }
    bool Set(Object* o) override {
        if (!o) { ref = Ref<T>(); return true; }
        T* t = dynamic_cast<T*>(o);
        if (!t) return false;
        ref = Ref<T>(t);
        return true;
    }
    const char* TargetTypeName() const override { return typeid(T).name(); }
};
template <class T>
struct AssetAccessT final : AssetAccess {
    std::shared_ptr<T>& ptr;
    explicit AssetAccessT(std::shared_ptr<T>& p) : ptr(p) {}
    std::shared_ptr<Asset> Get() const override { return ptr; }
    bool Set(std::shared_ptr<Asset> a) override {
        if (!a) { ptr.reset(); return true; }
        auto t = std::dynamic_pointer_cast<T>(a);
        if (!t) return false;
        ptr = std::move(t);
        return true;
    }
};
template <class T>
void VisitValue(FieldVisitor& v, const char* name, T& value);

template <class E>
struct ListAccessT final : ListAccess {
    std::vector<E>& list;
    explicit ListAccessT(std::vector<E>& l) : list(l) {}
    size_t Size() const override { return list.size(); }
    void Resize(size_t n) override { list.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override { VisitValue(v, "", list[i]); }
};
template <class S>
struct StructAccessT final : StructAccess {
    S& s;
    explicit StructAccessT(S& x) : s(x) {}
    const TypeInfo& Type() const override { return S::StaticType(); }
    void* Data() override { return &s; }
};

template <class T>
void VisitValue(FieldVisitor& v, const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        constexpr long long lo = std::max<long long>(std::numeric_limits<U>::min(), INT_MIN);
        constexpr long long hi = std::min<long long>(std::numeric_limits<U>::max(), INT_MAX);
        int i = static_cast<int>(value);
        v.VisitEnum(name, i, static_cast<int>(lo), static_cast<int>(hi));
        value = static_cast<T>(i);
    } else if constexpr (IsRef<T>::value) {
        RefAccessT<typename IsRef<T>::Target> a(value);
        v.Visit(name, a);
    } else if constexpr (IsShared<T>::value) {
        AssetAccessT<typename IsShared<T>::Target> a(value);
        v.Visit(name, a);
    } else if constexpr (IsVector<T>::value) {
        ListAccessT<typename IsVector<T>::Element> a(value);
        v.Visit(name, a);
    } else if constexpr (HasReflect<T>::value) {
        StructAccessT<T> a(value);
        v.Visit(name, a);
    } else {
        v.Visit(name, value);
    }
}

template <class T>
void RemapValue(T& value, const RefRemap& remap) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (Object* o = value.Get()) {
            Object* m = remap(o);
            if (m != o) value = Ref<Target>(dynamic_cast<Target*>(m));
        }
    } else if constexpr (IsVector<T>::value) {
        for (auto& e : value) RemapValue(e, remap);
    } else if constexpr (HasReflect<T>::value) {
        T::StaticType().RemapAll(&value, remap);
    }
}

// The erased object a field list works on: for a component the address of its Component
// part, for a data asset that of its Asset part, for a plain struct the struct itself.
// Going down from that part with static_cast finds each class's own fields wherever the
// class sits in the object, a mixin base before Component included.
template <class C>
C* FieldOwner(void* obj) {
    if constexpr (std::is_base_of_v<Component, C>) {
        return static_cast<C*>(static_cast<Component*>(obj));
    } else if constexpr (std::is_base_of_v<Asset, C>) {
        return static_cast<C*>(static_cast<Asset*>(obj));
    } else {
        return static_cast<C*>(obj);
    }
}

template <class C, class M>
struct FieldInfoT final : FieldInfo {
    M C::*member;
    explicit FieldInfoT(M C::*m) : member(m) {}
    void Copy(const void* src, void* dst) const override {
        FieldOwner<C>(dst)->*member = FieldOwner<C>(const_cast<void*>(src))->*member;
    }
    void Remap(void* obj, const RefRemap& remap) const override { RemapValue(FieldOwner<C>(obj)->*member, remap); }
    void Visit(void* obj, FieldVisitor& v) const override { VisitValue(v, name.c_str(), FieldOwner<C>(obj)->*member); }
};
}  // namespace reflection_detail

// Passed to a type's Reflect(TypeBuilder<T>&).
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}
    template <class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        auto f = std::make_unique<reflection_detail::FieldInfoT<C, M>>(member);
        f->name = name;
        _info.fields.push_back(std::move(f));
        return *this;
    }
    // An operation buttons may call by name.
    TypeBuilder& Operation(const char* name, void (C::*op)()) {
        _info.operations.push_back({name, [op](Component& c) {
                                        if (auto* t = dynamic_cast<C*>(&c)) (t->*op)();
                                    }});
        return *this;
    }
    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};
