/*
 * Holds the state of one load request and reads files and data assets for it. A path is checked by
 * Refuse, turned into a key, and Read maps the key to a file, checks where links lead and parses
 * it. LoadAsset wraps Read and ReadAsset with the shared cache and a cycle check; ReadAsset
 * creates the asset and passes this session to FieldReader as the resolver, so assets inside
 * assets come back through ResolveAsset. Once a failure is recorded, the reading methods return
 * null at once.
 */
#include "LoadSession.h"

#include <algorithm>

#include "AssetCache.h"
#include "DataFile.h"
#include "ResourcePath.h"
#include "platform/core/Log.h"

LoadSession::LoadSession(std::filesystem::path root, std::filesystem::path linked)
    : _root(std::move(root)), _linked(std::move(linked)) {}

void LoadSession::Fail(const std::string& file, const std::string& place, std::string_view what) {
    FailLine(file + ", at " + (place.empty() ? std::string("the top") : place) + ": " + std::string(what));
}

void LoadSession::FailLine(const std::string& message) {
    // Only the first message is logged. Errors that callers add while unwinding from it are
    // dropped, so the log shows the cause and not its consequences.
    if (_failed) return;
    _failed = true;
    Log::Error(message);
}

std::string LoadSession::Quote(std::string_view text) {
    // dump supplies the quotes and, with the true flag, escapes everything outside ASCII. The
    // replace handler matters for invalid UTF-8, on which dump would otherwise throw while an
    // error is being reported.
    return Json(std::string(text)).dump(-1, ' ', true, Json::error_handler_t::replace);
}

// Returns true when the path is not acceptable, with the failure already recorded, so a caller
// only has to return null.
bool LoadSession::Refuse(std::string_view path, const std::string* from, const std::string& place) {
    std::string problem = ResourcePath::Problem(path);
    if (problem.empty()) return false;
    std::string what = "refused " + Quote(path) + ": " + problem;
    if (from) Fail(*from, place, what);
    else FailLine("Resources: " + what);
    return true;
}

const LoadSession::File* LoadSession::Read(std::string_view path, const std::string* from, const std::string& place) {
    if (_failed || Refuse(path, from, place)) return nullptr;
    std::string key = ResourcePath::Key(path);
    // Entries are never removed, so a File pointer, and pointers to its name or into its root,
    // last as long as the session. NodeReader's specs depend on this.
    if (auto it = _files.find(key); it != _files.end()) return it->second.get();
    auto file = std::make_unique<File>();
    file->key = key;
    file->name = ResourcePath::FileName(key);
    std::string error;
    const std::filesystem::path onDisk = ResourcePath::File(_root, key);
    // The root is resolved as well as the target: if the root is itself reached through a link, a
    // resolved target would not appear to lie under the unresolved path. An empty _rootResolved
    // means this has not been done yet.
    if (_rootResolved.empty()) {
        _rootResolved = _links.Resolve(_root);
        if (!_linked.empty()) _linkedResolved = _links.Resolve(_linked);
    }
    const std::filesystem::path target = _links.Resolve(onDisk);
    if (!ResourcePath::Inside(_rootResolved, target) && !ResourcePath::Inside(_linkedResolved, target)) {
        FailLine(file->name + ": refused, it links outside the assets folder");
        return nullptr;
    }
    switch (DataFile::Read(onDisk, file->name, file->root, error)) {
        case DataFile::ReadResult::Ok: break;
        case DataFile::ReadResult::Missing:
            // With a null from, null is returned while _failed stays false, so a caller that must
            // tell a missing file from a failed read has to ask Failed().
            if (from) Fail(*from, place, "there is no " + Quote(file->name));
            return nullptr;
        case DataFile::ReadResult::Failed:
            FailLine(error);
            return nullptr;
    }
    return _files.emplace(key, std::move(file)).first->second.get();
}

bool LoadSession::EnterTemplate(const File& file, const std::string* from, const std::string& place) {
    if (_failed) return false;
    auto chain = [&] {
        std::string s;
        for (const std::string& k : _templates) s += k + " -> ";
        return s + file.key;
    };
    // The chain holds only templates still being expanded. Using one template twice side by side
    // is fine; A -> B -> A is refused.
    if (std::find(_templates.begin(), _templates.end(), file.key) != _templates.end()) {
        std::string what = "templates refer to each other in a cycle: " + chain();
        if (from) Fail(*from, place, what);
        else FailLine(file.name + ": " + what);
        return false;
    }
    // Tested before the push: with 32 templates open, the next one is refused.
    if (static_cast<int>(_templates.size()) >= kMaxTemplateNesting) {
        Fail(from ? *from : file.name, place,
             "templates nested deeper than " + std::to_string(kMaxTemplateNesting) + ": " + chain());
        return false;
    }
    // Each true return must be matched by one LeaveTemplate; a false return leaves the chain as it
    // was.
    _templates.push_back(file.key);
    return true;
}

std::shared_ptr<Asset> LoadSession::LoadAsset(std::string_view path, const std::string* from,
                                              const std::string& place) {
    if (_failed || Refuse(path, from, place)) return nullptr;
    std::string key = ResourcePath::Key(path);
    if (auto cached = AssetCache::Find(key)) return cached;
    // An asset enters the cache only after it is fully read, so one that refers back to itself
    // misses the cache and is caught here.
    if (std::find(_assets.begin(), _assets.end(), key) != _assets.end()) {
        std::string chain;
        for (const std::string& k : _assets) chain += k + " -> ";
        Fail(from ? *from : ResourcePath::FileName(key), place, "assets refer to each other in a cycle: " + chain + key);
        return nullptr;
    }
    const File* file = Read(key, from, place);
    if (!file) return nullptr;
    // The key stays on the chain while the fields are read, because they can lead back into
    // LoadAsset. It is popped before the result is tested, so a failure leaves the chain balanced
    // too.
    _assets.push_back(key);
    auto asset = ReadAsset(file->root, file->name, "", ResourcePath::Stem(key));
    _assets.pop_back();
    if (!asset || _failed) return nullptr;
    // Only a complete asset is cached; one that failed partway would otherwise be handed to later
    // requests.
    AssetCache::Add(key, asset);
    return asset;
}

std::shared_ptr<Asset> LoadSession::ReadAsset(const Json& j, const std::string& file, const std::string& place,
                                              std::string defaultName) {
    if (_failed) return nullptr;
    if (!j.is_object()) {
        Fail(file, place, "expected an asset {\"type\": ..., \"fields\": {...}}, found " + FieldReader::Describe(j));
        return nullptr;
    }
    // The loop only remembers fields, since "type" may come after it in the file and is needed to
    // read them.
    const Json* fields = nullptr;
    std::string typeName, name = std::move(defaultName);
    bool hasType = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string at = FieldReader::Child(place, k);
        // The first three branches take a known key with the right kind of value, so a known key
        // that gets past them has the wrong kind.
        if (k == "type" && it->is_string()) {
            typeName = it->get<std::string>();
            hasType = true;
        } else if (k == "name" && it->is_string()) {
            name = it->get<std::string>();
        } else if (k == "fields" && it->is_object()) {
            fields = &it.value();
        } else if (k == "type" || k == "name") {
            Fail(file, at, "expected a string, found " + FieldReader::Describe(*it));
            return nullptr;
        } else if (k == "fields") {
            Fail(file, at, "expected an object, found " + FieldReader::Describe(*it));
            return nullptr;
        } else {
            Fail(file, place, "unknown key " + Quote(k) + " (an asset has type, name and fields)");
            return nullptr;
        }
    }
    if (!hasType) {
        Fail(file, place, "an asset needs a \"type\"");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // A type can be registered without being an asset, so having createAsset is required too.
    if (!type || !type->createAsset) {
        Fail(file, FieldReader::Child(place, "type"), "unknown asset type " + Quote(typeName));
        return nullptr;
    }
    std::shared_ptr<Asset> asset = type->createAsset();
    asset->name = std::move(name);
    if (fields) {
        auto values = FieldReader::ValuesOf(*fields, &file, FieldReader::Child(place, "fields"), nullptr);
        FieldReader::ReadInto(*type, static_cast<Asset*>(asset.get()), values, *this);
    }
    return _failed ? nullptr : asset;
}

bool LoadSession::ResolveRef(const FieldValue& v, RefAccess& field) {
    if (v.value->is_null()) return field.Set(nullptr);
    Fail(*v.file, v.place, "a data asset cannot refer to objects; only null fits here");
    return false;
}

bool LoadSession::ResolveAsset(const FieldValue& v, AssetAccess& field) {
    if (v.value->is_null()) return field.Set(nullptr);
    const Json& j = *v.value;
    // The size test refuses extra keys next to "asset", so a misplaced "name" is reported instead
    // of ignored.
    if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !(j["asset"].is_string() || j["asset"].is_object())) {
        Fail(*v.file, v.place,
             "expected {\"asset\": \"Folder/Name\"}, {\"asset\": {...}} or null, found " + FieldReader::Describe(j));
        return false;
    }
    const Json& a = j["asset"];
    std::string at = FieldReader::Child(v.place, "asset");
    std::shared_ptr<Asset> asset;
    if (a.is_string()) {
        asset = LoadAsset(a.get<std::string>(), v.file, at);
        if (!asset && !_failed) Fail(*v.file, at, "there is no " + Quote(ResourcePath::FileName(a.get<std::string>())));
    } else {
        // An asset written in place has no path, so it is not cached and gets an empty default
        // name. Each read of it creates another object.
        asset = ReadAsset(a, *v.file, at, "");
    }
    if (!asset) return false;
    if (!field.Set(asset)) {
        Fail(*v.file, at, "this " + asset->GetType().name + " does not fit the field");
        return false;
    }
    return true;
}
