#pragma once
// Authored data by resource path: level templates, scenes and data assets, read from
// JSON files under the assets root ("Levels/Level1" is <root>/Levels/Level1.json).
//
// A template file is one node; a scene file is {"objects": [node, ...]}. A node:
//   {"name": "Arm", "active": true, "layer": 0,
//    "position": [x, y, z], "rotation": [x, y, z, w] or "euler": [x, y, z] (degrees),
//    "scale": [x, y, z],
//    "components": [{"type": "Turner", "enabled": true, "fields": {"speed": 2}}],
//    "children": [node, ...]}
// Every key may be left out (defaults: "GameObject", active, layer 0, the identity pose);
// a layer may also be given by its name in the physics settings ("Static").
// A node may instead name a template and change it:
//   {"template": "Blocks/Arm", "name": "Arm2", "position": [1, 0, 0],
//    "fields": {"Turner": {"speed": 3}},                        the top's first Turner
//    "overrides": {"Joint/Tip": {"active": false, "fields": {...}}},  a descendant
//    "components": [...], "children": [...]}                     appended
// Field values: numbers, strings, true/false; vectors, quaternions [x, y, z, w] and
// colours [r, g, b(, a)] as arrays; curves as lists of keys [time, value(, in, out)];
// lists as arrays; nested structs as objects; a reference as {"ref": "Path/From/Top",
// "component": "Turner"} (a path from the top of the file the value is written in: a
// template's own top for its values, the outer file's top for its overrides; "" is the top
// itself; in a scene file paths start with a top object's name), looked up once that
// file's tree stands with its overrides (so a block's references follow its objects when an
// outer file renames them, and an outer file reaches children it appended); an asset as
// {"asset": "Materials/Red"} (loaded once and shared) or inline {"asset": {"type":
// "Material", "fields": {...}}}; null for none.
// An asset file: {"type": "Material", "name": "Red", "fields": {"color": [1, 0, 0, 1]}}
// (the name defaults to the file's).
//
// A damaged file (malformed, nested too deep, an unknown key, component type or field, a
// value of the wrong kind, a missing reference or file, templates in a cycle) gives one
// error line naming the file and the place, and the load gives none. Names that would
// leave the assets root ("..", absolute, NUL) are refused with an error line.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"

namespace Resources {
// The folder resource paths start from. The default: the assets/ folder of the repository
// the program was built from; when that tree is gone, an "assets" folder beside the
// program or in ../share/rootswing/.
const std::filesystem::path& Root();
// Also drops every cached template and asset. Files that are links leading out of the root
// are refused, unless they lead into `linked` (a folder the root mirrors by links).
void SetRoot(std::filesystem::path root, std::filesystem::path linked = {});
std::filesystem::path DefaultRoot();

// Whether a file lies at the path (a refused name: false, after its error line).
bool Exists(std::string_view path);

// The template at the path, as an inactive prototype kept by the loader in the current
// scene: copy it with Scene::Instantiate, never change it. None when nothing lies at the
// path (no message) or the file is damaged (one error line).
GameObject* LoadTemplate(std::string_view path);
// The T on the template's top object (a warning when it has none).
template <class T>
T* Load(std::string_view path);

// A data asset, shared by every user of the path. None when nothing lies there (no
// message) or it is damaged (one error line).
std::shared_ptr<Asset> LoadAsset(std::string_view path);
// An asset of another type gives none, with an error line.
template <class T>
std::shared_ptr<T> LoadAsset(std::string_view path);

// Every top object of the scene file, copied into the current scene and set up together
// (during their set-up they still hang under one temporary top object, "[Loading
// Scenes/Main]"), then moved to the top level. False with an error line when the file is missing
// or damaged (then nothing is added).
bool LoadScene(std::string_view path, std::vector<GameObject*>* topObjects = nullptr);

// The inactive top object holding the current scene's prototypes, or none.
GameObject* PrototypeHolder();
// While LoadScene sets up a scene's objects: the temporary top object they hang under (so a
// trace can name their paths as they will be); none otherwise.
const GameObject* LoadingSceneRoot();
// Forgets every template and asset (prototypes are destroyed).
void ClearCache();

namespace detail {
void ReportMissingComponent(std::string_view path, const std::string& typeName);
void ReportAssetType(std::string_view path, const Asset& asset, const std::string& typeName);
}  // namespace detail

template <class T>
T* Load(std::string_view path) {
    GameObject* top = LoadTemplate(path);
    if (!top) return nullptr;
    if (T* t = top->GetComponent<T>()) return t;
    detail::ReportMissingComponent(path, T::StaticType().name);
    return nullptr;
}

template <class T>
std::shared_ptr<T> LoadAsset(std::string_view path) {
    std::shared_ptr<Asset> a = LoadAsset(path);
    if (!a) return nullptr;
    if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
    detail::ReportAssetType(path, *a, T::StaticType().name);
    return nullptr;
}
}  // namespace Resources
