#pragma once
// Callbacks and conditions: an owner (checked reference) plus a callable that may carry
// values. Two delegates made from the same owner and the same operation compare equal,
// whatever values they carry: that identity is what subscriber lists remove by.
// A delegate whose owner is destroyed does nothing (a condition reads false).
#include "Ref.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
    // The callable itself when it is small, trivially copyable and callable as const (a
    // lambda capturing a few pointers or values: any copy of it behaves the same), else a
    // pointer to a copy of its own on the heap, which _manage copies and frees.
    struct alignas(8) Storage {
        unsigned char bytes[16];
    };
    using Invoker = R (*)(const Storage&, Args...);
    using Manager = void (*)(Storage& to, const Storage* from);  // from: make a copy; none: free `to`

public:
    // What one call needs, copied out of a delegate: the call, the callable's bytes (or the
    // pointer to it) and the owner's handle. A caller that makes many calls a frame keeps
    // these in a compact array instead of reaching into each delegate. It calls exactly as
    // the delegate does, and stays valid while that delegate lives unchanged.
    class Target {
    public:
        explicit operator bool() const { return _invoke != nullptr; }
        R operator()(Args... a) const {
            if (!_invoke || (_ownerGeneration != 0 && !ObjectTable::Lookup(_ownerSlot, _ownerGeneration))) return R();
            return _invoke(_callable, std::forward<Args>(a)...);
        }

    private:
        friend class Delegate;
        Invoker _invoke = nullptr;
        Storage _callable{};
        uint32_t _ownerSlot = 0;
        uint32_t _ownerGeneration = 0;  // 0: no owner to check
    };

    Delegate() = default;
    Delegate(const Delegate& o) : Delegate(o, Identity{}) { CopyCallable(o); }
    Delegate(Delegate&& o) noexcept : Delegate(o, Identity{}) { TakeCallable(o); }
    Delegate& operator=(const Delegate& o) {
        if (this != &o) {
            Delegate copy(o);  // first: o may live inside the callable freed below
            *this = std::move(copy);
        }
        return *this;
    }
    Delegate& operator=(Delegate&& o) noexcept {
        if (this != &o) {
            FreeCallable();
            CopyIdentity(o);
            TakeCallable(o);
        }
        return *this;
    }
    ~Delegate() { FreeCallable(); }

    // owner->op(args...)
    template <class T, class Op>
    static Delegate Member(T* owner, Op op) {
        Delegate d;
        d._owner = Ref<Object>(static_cast<Object*>(owner));
        d._hasOwner = true;
        d.SetKey(op);
        d.SetCallable([owner, op](Args... a) -> R { return (owner->*op)(std::forward<Args>(a)...); });
        return d;
    }
    // owner->op(bound..., args...): the operation carries values (a level number, a colour).
    template <class T, class Op, class... Bound>
    static Delegate Bind(T* owner, Op op, Bound... bound) {
        Delegate d;
        d._owner = Ref<Object>(static_cast<Object*>(owner));
        d._hasOwner = true;
        d.SetKey(op);
        d.SetCallable([owner, op, bound...](Args... a) -> R { return (owner->*op)(bound..., std::forward<Args>(a)...); });
        return d;
    }
    // Any callable, kept alive only while owner is. Identity: owner plus the callable's type.
    template <class F>
    static Delegate Lambda(const Object* owner, F f) {
        Delegate d;
        d._owner = Ref<Object>(const_cast<Object*>(owner));
        d._hasOwner = owner != nullptr;
        d._type = &typeid(F);
        d.SetCallable(std::move(f));
        return d;
    }
    // No owner: always alive.
    template <class F>
    static Delegate Free(F f) { return Lambda(nullptr, std::move(f)); }

    explicit operator bool() const { return _invoke != nullptr; }
    bool IsOwnerAlive() const { return !_hasOwner || _owner.Get() != nullptr; }
    Object* Owner() const { return _owner.Get(); }

    R operator()(Args... a) const {
        if (!_invoke || !IsOwnerAlive()) return R();
        return _invoke(_storage, std::forward<Args>(a)...);
    }

    Target CallTarget() const {
        Target t;
        // An owner already gone when the delegate was made has no handle: never called.
        if (!_invoke || (_hasOwner && _owner.RawGeneration() == 0)) return t;
        t._invoke = _invoke;
        t._callable = _storage;
        if (_hasOwner) {
            t._ownerSlot = _owner.RawSlot();
            t._ownerGeneration = _owner.RawGeneration();
        }
        return t;
    }

    bool operator==(const Delegate& o) const {
        return _hasOwner == o._hasOwner && _owner.SameTarget(o._owner) && _type == o._type &&
               _keySize == o._keySize && std::memcmp(_key.data(), o._key.data(), _keySize) == 0;
    }

private:
    struct Identity {};
    Delegate(const Delegate& o, Identity) { CopyIdentity(o); }
    void CopyIdentity(const Delegate& o) {
        _owner = o._owner;
        _hasOwner = o._hasOwner;
        _keySize = o._keySize;
        _type = o._type;
        _key = o._key;
    }

    template <class F>
    static constexpr bool kInPlace = sizeof(F) <= sizeof(Storage) && alignof(F) <= alignof(Storage) &&
                                     std::is_trivially_copyable_v<F> && std::is_invocable_r_v<R, const F&, Args...>;

    template <class F>
    static F* HeapCallable(const Storage& s) {
        F* p;
        std::memcpy(&p, s.bytes, sizeof(p));
        return p;
    }
    template <class F>
    static R InvokeInPlace(const Storage& s, Args... a) {
        return (*std::launder(reinterpret_cast<const F*>(s.bytes)))(std::forward<Args>(a)...);
    }
    template <class F>
    static R InvokeOnHeap(const Storage& s, Args... a) {
        return (*HeapCallable<F>(s))(std::forward<Args>(a)...);
    }
    template <class F>
    static void ManageOnHeap(Storage& to, const Storage* from) {
        if (!from) {
            delete HeapCallable<F>(to);
            return;
        }
        F* copy = new F(*HeapCallable<F>(*from));
        std::memcpy(to.bytes, &copy, sizeof(copy));
    }

    template <class F>
    void SetCallable(F f) {
        // A null function pointer or an empty function object (one with an explicit test,
        // as std::function has) stays an empty delegate.
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> ||
                      (std::is_constructible_v<bool, const F&> && !std::is_convertible_v<const F&, bool>)) {
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (kInPlace<F>) {
            ::new (static_cast<void*>(_storage.bytes)) F(std::move(f));
            _invoke = &InvokeInPlace<F>;
        } else {
            F* p = new F(std::move(f));
            std::memcpy(_storage.bytes, &p, sizeof(p));
            _invoke = &InvokeOnHeap<F>;
            _manage = &ManageOnHeap<F>;
        }
    }
    void CopyCallable(const Delegate& o) {
        _invoke = o._invoke;
        _manage = o._manage;
        if (_manage) _manage(_storage, &o._storage);
        else _storage = o._storage;
    }
    void TakeCallable(Delegate& o) {
        _invoke = o._invoke;
        _manage = o._manage;
        _storage = o._storage;
        o._invoke = nullptr;
        o._manage = nullptr;
    }
    void FreeCallable() {
        if (_manage) _manage(_storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

    template <class Op>
    void SetKey(Op op) {
        static_assert(sizeof(Op) <= 16, "operation pointer too large");
        _type = &typeid(Op);
        _keySize = sizeof(Op);
        std::memcpy(_key.data(), &op, sizeof(Op));
    }

    // What a call reads comes first, together: tweens call thousands of these a frame.
    Invoker _invoke = nullptr;
    Manager _manage = nullptr;
    Storage _storage{};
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
