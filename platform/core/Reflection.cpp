/*
 * Walks a type's fields to visit, copy or remap them, recursing into the base first, and keeps the
 * process-wide table of types by name.
 */
#include "Reflection.h"

#include "Log.h"

#include <unordered_map>

void TypeInfo::VisitAll(void* obj, FieldVisitor& v) const {
    if (base) base->VisitAll(obj, v);
    for (auto& f : fields) f->Visit(obj, v);
}

void TypeInfo::CopyAll(const void* src, void* dst) const {
    if (base) base->CopyAll(src, dst);
    for (auto& f : fields) f->Copy(src, dst);
}

void TypeInfo::RemapAll(void* obj, const RefRemap& remap) const {
    if (base) base->RemapAll(obj, remap);
    for (auto& f : fields) f->Remap(obj, remap);
}

const OperationInfo* TypeInfo::FindOperation(const std::string& op) const {
    // Own operations are searched before the base's, so one with the same name hides the inherited
    // one.
    for (auto& o : operations)
        if (o.name == op) return &o;
    return base ? base->FindOperation(op) : nullptr;
}


namespace {
struct Registry {
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::vector<const TypeInfo*> all;
};
Registry& GetRegistry() {
    // Built on first use, so it is ready however early the first registration comes.
    static Registry r;
    return r;
}
}  // namespace

namespace TypeRegistry {
const TypeInfo* Find(const std::string& name) {
    auto& r = GetRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}
bool Register(const TypeInfo& type) {
    auto& r = GetRegistry();
    // The table keeps the address, so the TypeInfo must outlive it. A taken name leaves the
    // earlier entry untouched.
    auto [it, added] = r.byName.try_emplace(type.name, &type);
    if (added) {
        r.all.push_back(&type);
        return true;
    }
    if (it->second == &type) return true;
    Log::Error("Type \"" + type.name + "\" is registered twice: the second one is refused.");
    return false;
}
const std::vector<const TypeInfo*>& All() { return GetRegistry().all; }
}  // namespace TypeRegistry
