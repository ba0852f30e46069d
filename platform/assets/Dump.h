#pragma once
// Debug dumps: any object tree, a whole scene or a data asset written back in the data
// format, so a dump loads again as it was. Everything is written out as it is now (no
// templates). References inside the written tree become paths; references to objects
// outside it are written as null, as are references that no path can reach again (to an
// object after a sibling of the same name). A "/" in a name is written as "_". An asset loaded from a file is written as its resource
// path, any other inline.
#include <string>

class Asset;
class GameObject;
class Scene;

namespace Dump {
// A template file whose top is root.
std::string Object(const GameObject& root);
// A scene file of every top object except the loader's prototypes.
std::string SceneFile(const Scene& scene);
// An asset file.
std::string AssetFile(const Asset& asset);
}  // namespace Dump
