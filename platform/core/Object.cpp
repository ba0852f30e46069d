#include "Object.h"

#include <vector>

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;  // 0 never matches a handle: handles start at 1
};
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
    int nextInstanceId = 1;
};
Table& GetTable() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = GetTable();
    _instanceId = t.nextInstanceId++;
    if (!t.free.empty()) {
        _slot = t.free.back();
        t.free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[_slot];
    s.generation += 1;
    if (s.generation == 0) s.generation = 1;
    s.object = this;
    _generation = s.generation;
    ++t.live;
}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.slots[_slot];
    if (s.object == this) {
        if (!_destroyed) s.generation += 1;
        s.object = nullptr;
        t.free.push_back(_slot);
        --t.live;
    }
}

void Object::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    Slot& s = GetTable().slots[_slot];
    s.generation += 1;  // handles stop matching now; memory is freed later
}

const std::string& Object::GetName() const { return _name; }
void Object::SetName(std::string name) { _name = std::move(name); }

namespace ObjectTable {
Object* Lookup(uint32_t slot, uint32_t generation) {
    Table& t = GetTable();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
size_t LiveCount() { return GetTable().live; }
}  // namespace ObjectTable
