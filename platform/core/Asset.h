/*
 * Gives data objects an id, a name and a type description that can be followed from derived type
 * to base. One macro declares the description in the class body and the other defines it as a
 * function-local static, so it is built on the first StaticType call. DescribeAssetType does the
 * building and picks the optional parts at compile time.
 */
#pragma once
// A shared authored data object (material, sound description, audio library, curve set).
// Every user of one asset sees the same fields; it lives while something refers to it.
#include "Reflection.h"

#include <memory>
#include <string>

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    int GetInstanceID() const { return _instanceId; }
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

protected:
    Asset();

private:
    int _instanceId;
};

namespace asset_detail {
template <class T, class = void>
struct HasOwnReflect : std::false_type {};
// Matches when T::Reflect takes exactly TypeBuilder<T>&. An inherited Reflect that takes the
// base's builder fails the cast, so it is not run again for T.
template <class T>
struct HasOwnReflect<T, std::void_t<decltype(static_cast<void (*)(TypeBuilder<T>&)>(&T::Reflect))>> : std::true_type {};

template <class T, class Base>
void DescribeAssetType(TypeInfo& info, const char* name) {
    info.name = name;
    // Taking the address calls Base::StaticType(), so the base's description is complete before
    // this one. A type that is its own Base gets no link.
    if constexpr (!std::is_same_v<T, Base>) info.base = &Base::StaticType();
    info.cppType = &typeid(T);
    // An abstract type gets no factory.
    if constexpr (std::is_default_constructible_v<T>) {
        info.createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
    }
    if constexpr (HasOwnReflect<T>::value) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
}
}  // namespace asset_detail

// In the class body: RS_ASSET(Material). In one .cpp: RS_REGISTER_ASSET(Material, Asset).
#define RS_ASSET(T)                                                   \
public:                                                               \
    static const TypeInfo& StaticType();                              \
    const TypeInfo& GetType() const override { return StaticType(); } \
                                                                      \
private:

#define RS_REGISTER_ASSET(T, Base)                                                  \
    const TypeInfo& T::StaticType() {                                               \
        static const TypeInfo info = [] {                                           \
            TypeInfo i;                                                             \
            asset_detail::DescribeAssetType<T, Base>(i, #T);                        \
            return i;                                                               \
        }();                                                                        \
        return info;                                                                \
    }
