/*
 * Turns live objects, scenes and assets into JSON by walking them recursively, with one TreeNamer
 * per dump. NodeJson and AssetJson write what they know themselves and hand the registered fields
 * to FieldWriter, which gets the same namer and calls it back for references and assets. The
 * finished value goes to DataFile::Format for its text.
 */
#include "Dump.h"

#include <typeinfo>
#include <vector>

#include "AssetCache.h"
#include "DataFile.h"
#include "FieldWriter.h"
#include "JsonValues.h"
#include "Resources.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {
// A name as the data format can hold it: "/" separates the parts of a reference's path.
std::string StoredName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '/') c = '_';
    return out;
}

// Names references relative to one top object, or (root null) to the scene's top level.
class TreeNamer final : public FieldNamer {
public:
    // A root makes paths start below it; without one they start at the scene's top level. The
    // skipped object is a top object that no path may pass through, and the scene is needed only
    // to look for namesakes among the top objects.
    TreeNamer(const GameObject* root, const GameObject* skipped, const Scene* scene = nullptr)
        : _root(root), _skipped(skipped), _scene(scene) {}

    Json NameRef(Object* target) override {
        if (!target) return nullptr;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            std::string path;
            if (!PathOf(go, path)) return nullptr;
            return Json{{"ref", path}};
        }
        auto* c = dynamic_cast<Component*>(target);
        if (!c || !c->GetGameObject()) return nullptr;
        std::string path;
        if (!PathOf(c->GetGameObject(), path)) return nullptr;
        const TypeInfo& type = c->GetType();
        // Counts the live components ahead of the target whose type IsA the target's type. With
        // two of one type on an object, the first is written without an index and the second with
        // "index": 1.
        int index = 0;
        for (const auto& other : c->GetGameObject()->Components()) {
            if (other.get() == c) break;
            if (other->IsAlive() && other->GetType().IsA(type)) ++index;
        }
        Json ref{{"ref", path}, {"component", type.name}};
        if (index > 0) ref["index"] = index;
        return ref;
    }

    Json NameAsset(const std::shared_ptr<Asset>& asset) override {
        if (!asset) return nullptr;
        std::string key = AssetCache::KeyOf(*asset);
        if (!key.empty()) return Json{{"asset", key}};
        // Inline assets nest through FieldWriter calling back here, so the depth is kept in the
        // namer. Assets with a key end the recursion above; two keyless ones that hold each other
        // are written 16 levels deep, then as null.
        if (_assetDepth >= 16) return nullptr;  // assets made in code that contain each other
        ++_assetDepth;
        Json inline_ = AssetJson(*asset);
        --_assetDepth;
        return Json{{"asset", std::move(inline_)}};
    }

    Json AssetJson(const Asset& asset) {
        Json j{{"type", asset.GetType().name}, {"name", asset.name}};
        Json fields = FieldWriter::Write(asset.GetType(), static_cast<Asset*>(const_cast<Asset*>(&asset)), *this);
        if (!fields.empty()) j["fields"] = std::move(fields);
        return j;
    }

    Json NodeJson(const GameObject& go) {
        Json j{{"name", StoredName(go.GetName())}};
        // Values equal to a default are left out: active, layer 0, position zero, the identity
        // rotation, scale one. The comparisons are exact, so even a tiny offset is written. The
        // loader has to start from the same defaults for a dump to load back unchanged.
        if (!go.ActiveSelf()) j["active"] = false;
        if (go.GetLayer() != 0) j["layer"] = go.GetLayer();
        const Transform* t = go.GetTransform();
        Vector3 p = t->localPosition(), s = t->localScale();
        Quaternion r = t->localRotation();
        if (p.x != 0 || p.y != 0 || p.z != 0) j["position"] = JsonValues::Write(p);
        if (r.x != 0 || r.y != 0 || r.z != 0 || r.w != 1) j["rotation"] = JsonValues::Write(r);
        if (s.x != 1 || s.y != 1 || s.z != 1) j["scale"] = JsonValues::Write(s);
        Json components = Json::array();
        const auto& list = go.Components();
        // Starts at 1, which relies on slot 0 holding the Transform: its pose is already written
        // above, and it gets no entry under "components".
        for (size_t i = 1; i < list.size(); ++i) {
            Component* c = list[i].get();
            const TypeInfo& type = c->GetType();
            // A component of a type that never registered itself cannot be loaded back.
            if (!c->IsAlive() || !type.cppType || *type.cppType != typeid(*c)) continue;
            Json cj{{"type", type.name}};
            if (!c->IsEnabled()) cj["enabled"] = false;
            Json fields = FieldWriter::Write(type, static_cast<Component*>(c), *this);
            if (!fields.empty()) cj["fields"] = std::move(fields);
            components.push_back(std::move(cj));
        }
        if (!components.empty()) j["components"] = std::move(components);
        Json children = Json::array();
        for (size_t i = 0; i < go.ChildCount(); ++i)
            if (GameObject* child = go.ChildAt(i); child->IsAlive()) children.push_back(NodeJson(*child));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

private:
    // Climbs from the object to the root, collecting the chain innermost first, then joins the
    // names from the outer end. For Handle under Door under the root the chain is Handle, Door and
    // the path "Door/Handle". The root itself has an empty chain and so the empty path, which is
    // valid.
    bool PathOf(const GameObject* go, std::string& path) const {
        std::vector<const GameObject*> chain;
        const GameObject* o = go;
        for (; o && o != _root; o = o->ParentObject()) chain.push_back(o);
        // With a root, ending anywhere else means the object lies outside the written tree.
        // Without one, the last link is the top object, and it must not be the skipped one.
        if (_root ? o != _root : (chain.empty() || chain.back() == _skipped)) return false;
        path.clear();
        for (size_t i = chain.size(); i-- > 0;) {
            // A path reaches the first sibling of a name: a later namesake has none that
            // loads back to it, so the reference is written as null.
            if (FirstNamesake(*chain[i]) != chain[i]) return false;
            path += StoredName(chain[i]->GetName());
            if (i > 0) path += '/';
        }
        return true;
    }

    // Compares names as they are stored, not as they are held: siblings "a/b" and "a_b" both
    // become "a_b" in the file, so the second counts as a namesake of the first. Dead and skipped
    // objects are not written and so do not take a name.
    const GameObject* FirstNamesake(const GameObject& go) const {
        const std::string name = StoredName(go.GetName());
        auto same = [&](const GameObject* o) { return o->IsAlive() && o != _skipped && StoredName(o->GetName()) == name; };
        if (const GameObject* parent = go.ParentObject()) {
            for (size_t i = 0; i < parent->ChildCount(); ++i)
                if (const GameObject* o = parent->ChildAt(i); same(o)) return o;
        } else if (_scene) {
            for (const Transform* t : _scene->RootObjects())
                if (const GameObject* o = t->GetGameObject(); same(o)) return o;
        }
        // Reached for a top object when no scene was given, or when no live sibling has the name;
        // the object then counts as the first.
        return &go;
    }

    const GameObject* _root;
    const GameObject* _skipped;
    const Scene* _scene;
    int _assetDepth = 0;
};
}  // namespace

namespace Dump {
std::string Object(const GameObject& root) {
    TreeNamer namer(&root, nullptr);
    return DataFile::Format(namer.NodeJson(root));
}

std::string SceneFile(const Scene& scene) {
    // The holder is both left out of the list and given to the namer, so a reference to a
    // prototype under it becomes null instead of a path to something the file lacks.
    const GameObject* holder = Resources::PrototypeHolder();
    TreeNamer namer(nullptr, holder, &scene);
    Json objects = Json::array();
    for (Transform* t : scene.RootObjects()) {
        GameObject* go = t->GetGameObject();
        if (go != holder && go->IsAlive()) objects.push_back(namer.NodeJson(*go));
    }
    return DataFile::Format(Json{{"objects", std::move(objects)}});
}

std::string AssetFile(const Asset& asset) {
    TreeNamer namer(nullptr, nullptr);
    return DataFile::Format(namer.AssetJson(asset));
}
}  // namespace Dump
