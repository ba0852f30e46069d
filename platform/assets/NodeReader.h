#pragma once
// The object trees of template and scene files. Reading expands every template a node
// names, with that node's overrides, into one tree of node descriptions. A reference path is looked up
// once the file it is written in has its whole tree, overrides included: a block's own
// references keep pointing at what the block meant even when an outer file renames it.
// Building makes the objects under an inactive parent (so nothing is set up), then sets
// every field.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AuthoringSteps.h"
#include "FieldReader.h"
#include "LoadSession.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class Component;
class GameObject;
class Transform;
struct TypeInfo;

struct NodeSpec;

struct FieldSpec {
    std::string name;
    const Json* value = nullptr;
    const std::string* file = nullptr;
    std::string place;
    const NodeSpec* base = nullptr;  // the root of the file the value was written in
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;  // later values (overrides) replace earlier ones by name
    Component* built = nullptr;
};

struct NodeSpec {
    std::string name = "GameObject";
    bool active = true;
    int layer = 0;
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale{1, 1, 1};
    int depth = 0;
    std::vector<ComponentSpec> components;
    std::vector<std::unique_ptr<NodeSpec>> children;
    std::vector<AuthoringSteps::Written> added;  // keys a game added to the format
    std::vector<std::string> keys;               // node keys written, for the game's steps
    GameObject* built = nullptr;
};

class NodeReader final : public FieldResolver {
public:
    static constexpr int kMaxDepth = 64;         // objects below objects
    static constexpr int kMaxObjects = 100000;   // in one expanded tree

    explicit NodeReader(LoadSession& session) : _session(session) {}

    // A template file: one node.
    std::unique_ptr<NodeSpec> ReadTemplate(const LoadSession::File& file);
    // A scene file, {"objects": [nodes]}: the nodes become children of one root,
    // "[Loading <key>]", from which the file's reference paths start.
    std::unique_ptr<NodeSpec> ReadScene(const LoadSession::File& file);
    // The objects under inactiveParent, fields set. None, with nothing left, on failure.
    GameObject* Build(NodeSpec& root, Transform* inactiveParent);

    void Fail(const std::string& file, const std::string& place, std::string_view what) override {
        _session.Fail(file, place, what);
    }
    bool Failed() const override { return _session.Failed(); }
    bool ResolveRef(const FieldValue& value, RefAccess& field) override;
    bool ResolveAsset(const FieldValue& value, AssetAccess& field) override {
        return _session.ResolveAsset(value, field);
    }

private:
    std::unique_ptr<NodeSpec> Expand(const Json& j, const LoadSession::File& f, const std::string& place, int depth,
                                     const NodeSpec* root);
    bool Apply(NodeSpec& s, const Json& j, const LoadSession::File& f, const std::string& place, const NodeSpec* root,
               bool isOverride);
    bool AddComponents(NodeSpec& s, const Json& list, const LoadSession::File& f, const std::string& place,
                       const NodeSpec* root);
    bool OverrideFields(NodeSpec& s, const Json& byType, const LoadSession::File& f, const std::string& place,
                        const NodeSpec* root);
    // Looks up every reference path written in root's file against root's finished tree.
    void Bind(const NodeSpec& root, const std::string& file, const NodeSpec& node);
    void BindValue(const NodeSpec& root, const Json& value);
    GameObject* Make(NodeSpec& s, Transform* parent);
    void SetFields(NodeSpec& s);
    void CollectAdded(NodeSpec& s, std::vector<AuthoringSteps::Node>& out) const;

    LoadSession& _session;
    int _objects = 0;
    // (file root, the {"ref": ...} value) -> the object it names.
    std::map<std::pair<const NodeSpec*, const Json*>, const NodeSpec*> _bound;
};
