#pragma once
// Base of everything in the scene: a unique instance id, a name, and a slot in the
// handle table through which checked references (Ref<T>) reach it.
#include <cstdint>
#include <string>

#include "HandleTable.h"

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    const std::string& GetName() const;
    void SetName(std::string name);
    // False from the moment the object is destroyed (it is freed later).
    bool IsAlive() const { return !_destroyed; }

    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }

protected:
    Object();
    // Called once by the scene when the object is destroyed: every Ref reads none from now.
    void MarkDestroyed();
    std::string _name;

private:
    friend class Scene;
    int _instanceId;
    uint32_t _slot;
    uint32_t _generation;
    bool _destroyed = false;
};

// The table of scene objects' handles (see HandleTable.h for reuse and wrap-around).
namespace ObjectTable {
inline HandleTable<Object*>& Handles() {
    static HandleTable<Object*> table;
    return table;
}
inline Object* Lookup(uint32_t slot, uint32_t generation) {
    Object* const* o = Handles().Find({slot, generation});
    return o ? *o : nullptr;
}
size_t LiveCount();
}  // namespace ObjectTable
