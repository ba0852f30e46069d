#include "Object.h"

namespace {
int g_nextInstanceId = 1;
}

namespace ObjectTable {
size_t LiveCount() { return static_cast<size_t>(Handles().LiveCount()); }
}  // namespace ObjectTable

Object::Object() {
    _instanceId = g_nextInstanceId++;
    Handle h = ObjectTable::Handles().Create();
    *ObjectTable::Handles().Find(h) = this;
    _slot = h.index;
    _generation = h.generation;
}

// Freed without being destroyed first (an object outside any scene): its handles die now.
Object::~Object() { ObjectTable::Handles().Destroy({_slot, _generation}); }

void Object::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    // Handles stop matching now and the slot can be reused; the memory is freed later.
    ObjectTable::Handles().Destroy({_slot, _generation});
}

const std::string& Object::GetName() const { return _name; }
void Object::SetName(std::string name) { _name = std::move(name); }
