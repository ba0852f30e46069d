#pragma once
// Callbacks and conditions: an owner (checked reference) plus a callable that may carry
// values. Two delegates made from the same owner and the same operation compare equal,
// whatever values they carry: that identity is what subscriber lists remove by.
// A delegate whose owner is destroyed does nothing (a condition reads false).
#include "Ref.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // owner->op(args...)
    template <class T, class Op>
    static Delegate Member(T* owner, Op op) {
        Delegate d;
        d._owner = Ref<Object>(static_cast<Object*>(owner));
        d._hasOwner = true;
        d.SetKey(op);
        d._fn = [owner, op](Args... a) -> R { return (owner->*op)(std::forward<Args>(a)...); };
        return d;
    }
    // owner->op(bound..., args...): the operation carries values (a level number, a colour).
    template <class T, class Op, class... Bound>
    static Delegate Bind(T* owner, Op op, Bound... bound) {
        Delegate d;
        d._owner = Ref<Object>(static_cast<Object*>(owner));
        d._hasOwner = true;
        d.SetKey(op);
        d._fn = [owner, op, bound...](Args... a) -> R { return (owner->*op)(bound..., std::forward<Args>(a)...); };
        return d;
    }
    // Any callable, kept alive only while owner is. Identity: owner plus the callable's type.
    template <class F>
    static Delegate Lambda(const Object* owner, F f) {
        Delegate d;
        d._owner = Ref<Object>(const_cast<Object*>(owner));
        d._hasOwner = owner != nullptr;
        d._type = &typeid(F);
        d._fn = std::move(f);
        return d;
    }
    // No owner: always alive.
    template <class F>
    static Delegate Free(F f) { return Lambda(nullptr, std::move(f)); }

    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool IsOwnerAlive() const { return !_hasOwner || _owner.Get() != nullptr; }
    Object* Owner() const { return _owner.Get(); }

    R operator()(Args... a) const {
        if (!_fn || !IsOwnerAlive()) return R();
        return _fn(std::forward<Args>(a)...);
    }

    bool operator==(const Delegate& o) const {
        return _hasOwner == o._hasOwner && _owner.SameTarget(o._owner) && _type == o._type &&
               _keySize == o._keySize && std::memcmp(_key.data(), o._key.data(), _keySize) == 0;
    }

private:
    template <class Op>
    void SetKey(Op op) {
        static_assert(sizeof(Op) <= 16, "operation pointer too large");
        _type = &typeid(Op);
        _keySize = sizeof(Op);
        std::memcpy(_key.data(), &op, sizeof(Op));
    }

    // What a call reads comes first, together: tweens call thousands of these a frame.
    std::function<R(Args...)> _fn;
    Ref<Object> _owner;
    bool _hasOwner = false;
    uint8_t _keySize = 0;
    const std::type_info* _type = nullptr;
    std::array<unsigned char, 16> _key{};
};

using Callback = Delegate<void()>;
using Condition = Delegate<bool()>;
template <class T>
using ValueCallback = Delegate<void(T)>;
