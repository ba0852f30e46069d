#pragma once
// A checked reference to a scene object or component. It reads as none from the moment
// its target is destroyed; operations through it must check (if (auto* p = ref.Get())).
#include "Object.h"

#include <cstdint>
#include <type_traits>

class RefBase {
public:
    Object* GetObject() const { return _gen ? ObjectTable::Lookup(_slot, _gen) : nullptr; }
    bool IsNone() const { return GetObject() == nullptr; }
    // Identity of the target, alive or not.
    bool SameTarget(const RefBase& o) const { return _slot == o._slot && _gen == o._gen; }
    uint64_t Key() const { return (uint64_t(_gen) << 32) | _slot; }

protected:
    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o && o->IsAlive()) {
            _slot = o->SlotIndex();
            _gen = o->SlotGeneration();
        }
    }
    uint32_t _slot = 0;
    uint32_t _gen = 0;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(static_cast<const Object*>(p)) {}
    Ref(const T* p) : RefBase(static_cast<const Object*>(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {
        if (!o.Get()) {  // keep the dead identity so that SameTarget still works
            _slot = o.RawSlot();
            _gen = o.RawGeneration();
        }
    }

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return SameTarget(o); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    uint32_t RawSlot() const { return _slot; }
    uint32_t RawGeneration() const { return _gen; }
};
