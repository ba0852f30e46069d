/*
 * Turns node trees in JSON into game objects in two stages. Expand starts each node from its
 * template or an empty NodeSpec, Apply lays the node's own keys over it, and Bind ties references
 * to the specs they name. Build then creates all objects and components with Make, and only
 * afterwards lets SetFields read the values, so a reference may point anywhere in the tree; the
 * added authoring steps run last. Specs point into the session's parsed files, so the session must
 * live until Build returns.
 */
#include "NodeReader.h"

#include <algorithm>

#include "JsonValues.h"
#include "ResourcePath.h"
#include "platform/physics/Physics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {
using FieldReader::Child;
using FieldReader::Describe;

// Follows a path one child level per part; an empty path is s itself. "Arm/Hand" takes the first
// child named Arm, then its first child named Hand. It never goes back to try a second Arm, so
// among siblings with equal names only the first can be reached. A trailing "/" adds an empty
// part, which matches only a child with an empty name.
NodeSpec* FindDescendant(NodeSpec& s, std::string_view path) {
    NodeSpec* cur = &s;
    if (path.empty()) return cur;
    while (cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        NodeSpec* next = nullptr;
        for (auto& c : cur->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur;
}

const char* const kNodeKeys =
    "a node has name, active, layer, position, rotation or euler, scale, components and children, or a template "
    "with fields and overrides";
}  // namespace

// The null root makes the template's own top the starting point for its reference paths.
std::unique_ptr<NodeSpec> NodeReader::ReadTemplate(const LoadSession::File& file) {
    return Expand(file.root, file, "", 0, nullptr);
}

std::unique_ptr<NodeSpec> NodeReader::ReadScene(const LoadSession::File& file) {
    const Json& j = file.root;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Fail(file.name, "", "expected a scene {\"objects\": [...]}");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") {
            Fail(file.name, "", "unknown key " + LoadSession::Quote(it.key()) + " (a scene has objects)");
            return nullptr;
        }
    // A scene has no top node of its own, so one is made at depth 0 and the listed objects start
    // at depth 1. Their reference paths begin here, which lets "Player/Camera" be reached from any
    // of them.
    auto root = std::make_unique<NodeSpec>();
    root->name = "[Loading " + file.key + "]";
    const Json& objects = j["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        auto child = Expand(objects[i], file, Child("/objects", i), 1, root.get());
        if (!child) return nullptr;
        root->children.push_back(std::move(child));
    }
    // Binding waits until the whole list is expanded, so an object may refer to one further down.
    // Expand did not bind these children itself, because it was given a root.
    Bind(*root, file.name, *root);
    return root;
}

// root is the spec at which reference paths written in this file start. Null means the node is the
// top of its own tree, which is then bound before returning. depth carries on through templates,
// so nesting cannot escape the limit by being split over files.
std::unique_ptr<NodeSpec> NodeReader::Expand(const Json& j, const LoadSession::File& f, const std::string& place,
                                             int depth, const NodeSpec* root) {
    if (Failed()) return nullptr;
    if (depth > kMaxDepth) {
        Fail(f.name, place, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // Counted before the comparison, so exactly kMaxObjects objects are allowed. The count runs on
    // through nested templates, which stops small files that multiply each other from growing
    // without bound.
    if (++_objects > kMaxObjects) {
        Fail(f.name, place, "more than " + std::to_string(kMaxObjects) + " objects");
        return nullptr;
    }
    if (!j.is_object()) {
        Fail(f.name, place, "expected an object node, found " + Describe(j));
        return nullptr;
    }
    std::unique_ptr<NodeSpec> tree;
    if (auto t = j.find("template"); t != j.end()) {
        std::string at = Child(place, "template");
        if (!t->is_string()) {
            Fail(f.name, at, "expected a resource path, found " + Describe(*t));
            return nullptr;
        }
        const LoadSession::File* tf = _session.Read(t->get<std::string>(), &f.name, at);
        if (!tf || !_session.EnterTemplate(*tf, &f.name, at)) return nullptr;
        // Expand below counts the template's top again. For a template of 3 objects the count goes
        // 1, 0, 3, and not 4.
        --_objects;  // the template's top is this node
        // The template is bound inside this call, before the node's own keys are applied. Its
        // references therefore keep their targets even if this node then renames one of them.
        tree = Expand(tf->root, *tf, "", depth, nullptr);
        // Done before tree is tested, so the chain is also restored after a failure.
        _session.LeaveTemplate();
        if (!tree) return nullptr;
    } else {
        tree = std::make_unique<NodeSpec>();
        tree->depth = depth;
    }
    // With no root given, the new tree's top serves as one, so values written at this node and
    // below share the base that Bind looks for.
    if (!Apply(*tree, j, f, place, root ? root : tree.get(), false)) return nullptr;
    if (!root) Bind(*tree, f.name, *tree);
    return tree;
}

// Binds only the values written in one file against one root. file is compared by address, so
// callers must pass the File's own name; an equal copy would match nothing. Without that test, a
// variant would look up its template's paths a second time, after its own renames.
void NodeReader::Bind(const NodeSpec& root, const std::string& file, const NodeSpec& node) {
    // A variant file's top is its template's top: tell their values apart by file.
    for (const ComponentSpec& cs : node.components)
        for (const FieldSpec& f : cs.fields)
            if (f.base == &root && f.file == &file) BindValue(root, *f.value);
    for (const auto& c : node.children) Bind(root, file, *c);
}

// Records targets under the pair of root and the address of the JSON value. Both are needed: two
// uses of one template share the same parsed JSON but have different roots, and each must reach
// its own copy. A path that finds nothing is simply not recorded, and ResolveRef reports it if the
// field turns out to be a reference.
void NodeReader::BindValue(const NodeSpec& root, const Json& v) {
    if (v.is_array()) {
        for (const Json& e : v) BindValue(root, e);
    } else if (v.is_object()) {
        // Anything shaped like a reference; whether the field is one is known when it is read.
        if (auto r = v.find("ref"); r != v.end() && r->is_string())
            if (const NodeSpec* target = FindDescendant(const_cast<NodeSpec&>(root), r->get_ref<const std::string&>()))
                _bound[{&root, &v}] = target;
        for (const Json& e : v) BindValue(root, e);
    }
}

// Lays one JSON node over a spec that may already hold a template's content. A missing key leaves
// the spec's value alone, a given one replaces it whole, and components and children are added to
// those present. isOverride marks an entry of "overrides", where "template" is not accepted. On
// false the spec may be partly changed and must be dropped.
bool NodeReader::Apply(NodeSpec& s, const Json& j, const LoadSession::File& f, const std::string& place,
                       const NodeSpec* root, bool isOverride) {
    const Json *name = nullptr, *active = nullptr, *layer = nullptr, *position = nullptr, *rotation = nullptr,
               *euler = nullptr, *scale = nullptr, *components = nullptr, *children = nullptr, *fields = nullptr,
               *overrides = nullptr;
    struct Key {
        const char* name;
        const Json** slot;
    };
    const Key keys[] = {{"name", &name},         {"active", &active},         {"layer", &layer},
                        {"position", &position}, {"rotation", &rotation},     {"euler", &euler},
                        {"scale", &scale},       {"components", &components}, {"children", &children},
                        {"fields", &fields},     {"overrides", &overrides}};
    // Keys are only sorted into slots here, so the order in which they are applied below does not
    // depend on their order in the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Expand has already dealt with the template of a node. In an override the key falls
        // through and is reported as unknown.
        if (k == "template" && !isOverride) continue;
        bool known = false;
        for (const Key& key : keys)
            if (k == key.name) {
                *key.slot = &it.value();
                known = true;
            }
        if (!known && AuthoringSteps::IsKey(k)) {
            // A later layer's step replaces an earlier one with the same key but keeps its
            // position, so a variant can change a step without changing the order.
            auto same = std::find_if(s.added.begin(), s.added.end(), [&](const auto& w) { return w.key == k; });
            AuthoringSteps::Written w{k, &it.value(), f.name, Child(place, k)};
            if (same != s.added.end())
                *same = std::move(w);
            else
                s.added.push_back(std::move(w));
            known = true;
        }
        // Lists each key once, over all layers that wrote it. CollectAdded passes the list on to
        // the authoring steps.
        if (known && std::find(s.keys.begin(), s.keys.end(), k) == s.keys.end()) s.keys.push_back(k);
        if (!known) {
            Fail(f.name, place,
                 "unknown key " + LoadSession::Quote(k) + (isOverride ? " (an override has no template)" : "") + " (" +
                     kNodeKeys + ")");
            return false;
        }
    }
    auto wrong = [&](const char* key, const char* expected, const Json& v) {
        Fail(f.name, Child(place, key), std::string("expected ") + expected + ", found " + Describe(v));
        return false;
    };
    if (name) {
        // "/" separates the parts of a reference's path: a name holding one could not be reached.
        if (!name->is_string()) return wrong("name", "a string", *name);
        if (name->get_ref<const std::string&>().find('/') != std::string::npos)
            return wrong("name", "a name without \"/\"", *name);
        s.name = name->get<std::string>();
    }
    if (active && !JsonValues::Read(*active, s.active)) return wrong("active", "true or false", *active);
    if (layer) {
        // -1 stands for no layer found. An unknown name and a value that is not an integer both
        // leave it there, so the range test below reports them all.
        int l = -1;
        if (layer->is_string()) {
            // A layer by the name the project's physics settings give it ("Static").
            for (int i = 0; i < PhysicsLayers::kCount && l < 0; ++i)
                if (Physics::Layers().LayerToName(i) == layer->get_ref<const std::string&>()) l = i;
        } else if (!JsonValues::Read(*layer, l)) {
            l = -1;
        }
        if (l < 0 || l > 31) return wrong("layer", "an integer from 0 to 31 or a layer's name", *layer);
        s.layer = l;
    }
    if (position && !JsonValues::Read(*position, s.position))
        return wrong("position", JsonValues::Expected(&s.position), *position);
    // The two exclude each other only within one node. A node giving euler over a template that
    // gave rotation just replaces it, since both end up in s.rotation.
    if (rotation && euler) {
        Fail(f.name, place, "give either rotation or euler, not both");
        return false;
    }
    if (rotation && !JsonValues::Read(*rotation, s.rotation))
        return wrong("rotation", JsonValues::Expected(&s.rotation), *rotation);
    if (euler) {
        Vector3 e;
        if (!JsonValues::Read(*euler, e)) return wrong("euler", "an array of 3 angles in degrees", *euler);
        s.rotation = Quaternion::Euler(e);
    }
    if (scale && !JsonValues::Read(*scale, s.scale)) return wrong("scale", JsonValues::Expected(&s.scale), *scale);
    // Components and children are added before fields and overrides are applied, so those two can
    // also address what this same node has just added.
    if (components && !AddComponents(s, *components, f, Child(place, "components"), root)) return false;
    if (children) {
        if (!children->is_array()) return wrong("children", "a list of nodes", *children);
        for (size_t i = 0; i < children->size(); ++i) {
            // The children get the same root, so their reference paths start at the top of the
            // tree and not at their parent.
            auto c = Expand((*children)[i], f, Child(Child(place, "children"), i), s.depth + 1, root);
            if (!c) return false;
            s.children.push_back(std::move(c));
        }
    }
    if (fields && !OverrideFields(s, *fields, f, Child(place, "fields"), root)) return false;
    if (overrides) {
        if (!overrides->is_object()) return wrong("overrides", "an object of child paths", *overrides);
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            std::string at = Child(Child(place, "overrides"), it.key());
            // An empty path would mean the node itself, whose keys can be written directly, so it
            // is refused instead of resolved.
            NodeSpec* d = it.key().empty() ? nullptr : FindDescendant(s, it.key());
            if (!d) {
                Fail(f.name, at, "there is no object " + LoadSession::Quote(it.key()) + " under " +
                                     LoadSession::Quote(s.name));
                return false;
            }
            if (!it->is_object()) return wrong("overrides", "an object", *it);
            // The entry may hold overrides of its own, with paths that start at d. root is
            // unchanged, so references written in it still start at the top of the overriding
            // tree.
            if (!Apply(*d, *it, f, at, root, true)) return false;
        }
    }
    return !Failed();
}

// Appends in every case: listing a type the template already has gives the object a second one.
// Changing an existing component is the work of OverrideFields.
bool NodeReader::AddComponents(NodeSpec& s, const Json& list, const LoadSession::File& f, const std::string& place,
                               const NodeSpec* root) {
    if (!list.is_array()) {
        Fail(f.name, place, "expected a list of components, found " + Describe(list));
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string at = Child(place, i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Fail(f.name, at, "expected a component {\"type\": ..., \"fields\": {...}}");
            return false;
        }
        ComponentSpec cs;
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        cs.type = TypeRegistry::Find(typeName);
        // Tested before the general check so that the message can say where a Transform's values
        // belong.
        if (typeName == "Transform") {
            Fail(f.name, Child(at, "type"), "every object has its Transform: give position, rotation and scale");
            return false;
        }
        if (!cs.type || !cs.type->createComponent) {
            Fail(f.name, Child(at, "type"), "unknown component type " + LoadSession::Quote(typeName));
            return false;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") continue;
            if (k == "enabled") {
                if (!JsonValues::Read(*it, cs.enabled)) {
                    Fail(f.name, Child(at, k), "expected true or false, found " + Describe(*it));
                    return false;
                }
            } else if (k == "fields") {
                if (!it->is_object()) {
                    Fail(f.name, Child(at, k), "expected an object of fields, found " + Describe(*it));
                    return false;
                }
                // Values are stored unread, each with its file, place and root. Their types are
                // checked only in SetFields, when an error can still name the file that wrote
                // them.
                for (auto fi = it->begin(); fi != it->end(); ++fi)
                    cs.fields.push_back({fi.key(), &fi.value(), &f.name, Child(Child(at, "fields"), fi.key()), root});
            } else {
                Fail(f.name, at, "unknown key " + LoadSession::Quote(k) + " (a component has type, enabled and fields)");
                return false;
            }
        }
        s.components.push_back(std::move(cs));
    }
    return true;
}

// Changes field values of components already on the spec, keyed by component type. It never adds a
// component, so a type that the object lacks is an error.
bool NodeReader::OverrideFields(NodeSpec& s, const Json& byType, const LoadSession::File& f, const std::string& place,
                                const NodeSpec* root) {
    if (!byType.is_object()) {
        Fail(f.name, place, "expected an object of component types, found " + Describe(byType));
        return false;
    }
    for (auto it = byType.begin(); it != byType.end(); ++it) {
        std::string at = Child(place, it.key());
        const TypeInfo* type = TypeRegistry::Find(it.key());
        if (!type || !type->createComponent) {
            Fail(f.name, at, "unknown component type " + LoadSession::Quote(it.key()));
            return false;
        }
        ComponentSpec* target = nullptr;
        // IsA also accepts derived types, so a base type's name reaches the first component
        // derived from it. The search stops at the first match, so a second component of the same
        // type cannot be addressed this way.
        for (ComponentSpec& cs : s.components)
            if (cs.type->IsA(*type)) {
                target = &cs;
                break;
            }
        if (!target) {
            Fail(f.name, at, LoadSession::Quote(s.name) + " has no " + it.key() + " to override");
            return false;
        }
        if (!it->is_object()) {
            Fail(f.name, at, "expected an object of fields, found " + Describe(*it));
            return false;
        }
        for (auto fi = it->begin(); fi != it->end(); ++fi) {
            // The new value brings its own file and root along. A reference in it starts from the
            // tree that overrides, while untouched fields keep the template's root.
            FieldSpec value{fi.key(), &fi.value(), &f.name, Child(at, fi.key()), root};
            bool replaced = false;
            // A field is replaced as a whole: overriding a list of five with a list of two leaves
            // two elements, with no merging.
            for (FieldSpec& old : target->fields)
                if (old.name == value.name) {
                    old = value;
                    replaced = true;
                }
            if (!replaced) target->fields.push_back(std::move(value));
        }
    }
    return true;
}

// Returns the finished top object, or null with the failure recorded in the session. Each stage
// needs the one before it: fields refer to built objects, and the authoring steps run on objects
// whose fields are set.
GameObject* NodeReader::Build(NodeSpec& root, Transform* inactiveParent) {
    if (Failed()) return nullptr;
    GameObject* top = Make(root, inactiveParent);
    if (top && !Failed()) SetFields(root);
    if (top && !Failed()) {
        std::vector<AuthoringSteps::Node> nodes;
        CollectAdded(root, nodes);
        // Lets the authoring steps report through the session, so their errors name file and place
        // like the others and obey the same rule of logging only the first.
        struct SessionPass final : AuthoringSteps::Pass {
            explicit SessionPass(LoadSession& session) : session(session) {}
            void Fail(const AuthoringSteps::Written& where, std::string_view what) override {
                session.Fail(where.file, where.place, what);
            }
            bool Failed() const override { return session.Failed(); }
            LoadSession& session;
        } pass(_session);
        AuthoringSteps::Run(*top, nodes, pass);
    }
    if (Failed()) {
        // top can be set although the load failed, because Make returns what it created so far. It
        // is destroyed here so that no half-built tree stays in the scene.
        if (top)
            if (Scene* scene = Scene::Current()) scene->Destroy(top);
        return nullptr;
    }
    return top;
}

// Lists parents before their children, and only nodes that have added steps. It must run after
// Make, which fills in s.built.
void NodeReader::CollectAdded(NodeSpec& s, std::vector<AuthoringSteps::Node>& out) const {
    if (!s.added.empty()) out.push_back({s.built, s.added, s.keys});
    for (auto& c : s.children) CollectAdded(*c, out);
}

// Returns null only when this object itself could not be created. After a later failure it still
// returns the object, to give Build something to destroy, so a non-null result does not mean
// success; Failed() does.
GameObject* NodeReader::Make(NodeSpec& s, Transform* parent) {
    GameObject* go = GameObject::Create(s.name, parent);
    if (!go) {
        _session.FailLine("Resources: there is no current scene to load into");
        return nullptr;
    }
    // Stored in the spec because ResolveRef gets from a bound spec to its live object through this
    // pointer.
    s.built = go;
    go->SetLayer(s.layer);
    Transform* t = go->GetTransform();
    t->SetLocalPosition(s.position);
    t->SetLocalRotation(s.rotation);
    t->SetLocalScale(s.scale);
    for (ComponentSpec& cs : s.components) {
        cs.built = go->AddComponent(*cs.type);
        if (!cs.built) {
            _session.FailLine("Resources: cannot add a " + cs.type->name + " to " + LoadSession::Quote(s.name));
            return go;
        }
        cs.built->SetEnabled(cs.enabled);
    }
    if (!s.active) go->SetActive(false);
    for (auto& c : s.children)
        if (!Make(*c, t)) return go;
    return go;
}

// Reads the stored values into the components, parents first, and stops at the first failure. The
// whole tree must have been made already, since any value may refer to any object in it.
void NodeReader::SetFields(NodeSpec& s) {
    for (ComponentSpec& cs : s.components) {
        std::vector<FieldValue> values;
        values.reserve(cs.fields.size());
        // base travels with the value so that ResolveRef, which sees only the FieldValue, knows
        // which tree the path belongs to.
        for (const FieldSpec& f : cs.fields) values.push_back({f.name, f.value, f.file, f.place, f.base});
        FieldReader::ReadInto(*cs.type, static_cast<Component*>(cs.built), values, *this);
        if (Failed()) return;
    }
    for (auto& c : s.children) {
        SetFields(*c);
        if (Failed()) return;
    }
}

// Resolves one reference to an object or a component. The object was already chosen by Bind, so
// the path is used here only in messages; what remains is to pick the part of the object that the
// field accepts.
bool NodeReader::ResolveRef(const FieldValue& v, RefAccess& field) {
    const Json& j = *v.value;
    if (j.is_null()) return field.Set(nullptr);
    const char* shape = "expected {\"ref\": \"Path/To/Object\"} with an optional \"component\" (and \"index\"), or null";
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        Fail(*v.file, v.place, std::string(shape) + ", found " + Describe(j));
        return false;
    }
    std::string componentName;
    int index = 0;
    // Any key other than these three is refused, so a misspelt "component" is reported and does
    // not quietly select something else.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "ref") continue;
        if (k == "component" && it->is_string()) componentName = it->get<std::string>();
        else if (k == "index" && JsonValues::Read(*it, index) && index >= 0) continue;
        else {
            Fail(*v.file, Child(v.place, k), shape);
            return false;
        }
    }
    const auto* base = static_cast<const NodeSpec*>(v.base);
    const std::string& path = j["ref"].get_ref<const std::string&>();
    // The lookup uses the address of the JSON value, so v.value must be the very value Bind
    // visited and not a copy.
    auto bound = _bound.find({base, &j});
    if (bound == _bound.end() || !bound->second->built) {
        Fail(*v.file, Child(v.place, "ref"),
             "there is no object " + LoadSession::Quote(path) + " under " + LoadSession::Quote(base ? base->name : ""));
        return false;
    }
    Transform* t = bound->second->built->GetTransform();
    GameObject* go = t->GetGameObject();
    // GameObject is handled by name before the registry is asked, because what is wanted is the
    // object itself and not one of its components.
    if (componentName == "GameObject") {
        if (field.Set(go)) return true;
        Fail(*v.file, v.place, "a GameObject does not fit this field");
        return false;
    }
    if (componentName.empty()) {
        // The first thing on the object that fits: the object, a component, else its Transform.
        if (field.Set(go)) return true;
        const auto& list = go->Components();
        // Entry 0 is passed over and the Transform is tried after the loop, so a field that
        // accepts several kinds of component gets another one first. "index" has no effect when no
        // component is named.
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i]->IsAlive() && field.Set(list[i].get())) return true;
        if (field.Set(t)) return true;
        Fail(*v.file, v.place, "nothing on " + LoadSession::Quote(path) + " fits this field");
        return false;
    }
    const TypeInfo* type = TypeRegistry::Find(componentName);
    // Transform is let in explicitly, so it can be referred to although AddComponents does not
    // allow it to be added.
    if (!type || !(type->createComponent || type == &Transform::StaticType())) {
        Fail(*v.file, Child(v.place, "component"), "unknown component type " + LoadSession::Quote(componentName));
        return false;
    }
    int seen = 0;
    for (const auto& c : go->Components()) {
        if (!c->IsAlive() || !c->GetType().IsA(*type)) continue;
        // index counts from 0 among the living components that match, derived types included. With
        // index 1 the first match is skipped, as 0 < 1, and the second is taken, as 1 is not.
        if (seen++ < index) continue;
        if (field.Set(c.get())) return true;
        // The component asked for was found but the field rejects it. Later matches are not tried,
        // since the reference named this one.
        Fail(*v.file, v.place, "a " + componentName + " does not fit this field");
        return false;
    }
    // Reached when fewer than index + 1 components match. The number is mentioned only above 0,
    // where a lower one may exist.
    Fail(*v.file, v.place,
         LoadSession::Quote(path) + " has no " + componentName + (index > 0 ? " number " + std::to_string(index) : ""));
    return false;
}
