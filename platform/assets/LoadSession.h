#pragma once
// One load request: the files it reads (each parsed once), the chain of templates being
// expanded (to refuse cycles), the data assets it loads, and its first error, which is
// logged as one line naming the file and the place. A failed request gives none.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FieldReader.h"
#include "Json.h"
#include "ResourcePath.h"
#include "platform/core/Asset.h"

class LoadSession : public FieldResolver {
public:
    // Templates inside templates, deeper than this, are refused (and so are cycles).
    static constexpr int kMaxTemplateNesting = 32;

    struct File {
        std::string key;   // "Levels/Level1"
        std::string name;  // "Levels/Level1.json", for messages
        Json root;
    };

    // Files are read under root; a link out of it may lead only into `linked`, if given.
    explicit LoadSession(std::filesystem::path root, std::filesystem::path linked = {});

    void Fail(const std::string& file, const std::string& place, std::string_view what) override;
    void FailLine(const std::string& message);
    bool Failed() const override { return _failed; }

    // The file at a resource path, or null. from names the file that asks (null for the
    // request itself, for which a missing file is no error and logs nothing).
    const File* Read(std::string_view resourcePath, const std::string* from, const std::string& place);

    // Push a template onto the chain being expanded; false (failed) on a cycle or when the
    // chain is too long.
    bool EnterTemplate(const File& file, const std::string* from, const std::string& place);
    void LeaveTemplate() { _templates.pop_back(); }

    // A data asset by resource path, shared through the cache. Missing and top-level: none,
    // with no error.
    std::shared_ptr<Asset> LoadAsset(std::string_view resourcePath, const std::string* from, const std::string& place);
    // An asset written as {"type": T, "name": N, "fields": {...}}.
    std::shared_ptr<Asset> ReadAsset(const Json& j, const std::string& file, const std::string& place,
                                     std::string defaultName);

    // Assets may refer to other assets only.
    bool ResolveRef(const FieldValue& value, RefAccess& field) override;
    bool ResolveAsset(const FieldValue& value, AssetAccess& field) override;

    // The name quoted for a message, with anything unprintable escaped.
    static std::string Quote(std::string_view text);

private:
    bool Refuse(std::string_view resourcePath, const std::string* from, const std::string& place);
    std::filesystem::path _root;
    std::filesystem::path _linked;
    ResourcePath::LinkResolver _links;
    std::filesystem::path _rootResolved, _linkedResolved;  // worked out at the first read
    std::map<std::string, std::unique_ptr<File>, std::less<>> _files;
    std::vector<std::string> _templates;
    std::vector<std::string> _assets;  // assets being read, to refuse cycles
    bool _failed = false;
};
