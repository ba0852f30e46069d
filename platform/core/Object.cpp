#include "Object.h"

#include <vector>

namespace ObjectTable::detail {
Slot* slots = nullptr;
uint32_t slotCount = 0;
}  // namespace ObjectTable::detail

namespace {
using ObjectTable::Slot;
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
        ObjectTable::detail::slots = t.slots.data();
        ObjectTable::detail::slotCount = static_cast<uint32_t>(t.slots.size());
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
size_t LiveCount() { return GetTable().live; }
}  // namespace ObjectTable
