#pragma once
// Settings kept in one small JSON file (an object of integers) in a given folder.
// Every write replaces the file atomically, so a crash or power loss leaves either the
// old or the new content. A file that cannot be read or parsed is moved aside under a
// fresh name, reported once, and the store starts from no values.
#include <filesystem>
#include <string>

#include "MemoryPrefsStore.h"
#include "SettingsText.h"

class FilePrefsStore : public MemoryPrefsStore {
public:
    static constexpr const char* FileName = "settings.json";
    static constexpr size_t MaxFileBytes = kMaxSettingsBytes;

    // Whether a write waits until the disk holds it. A scratch folder, thrown away when
    // its program ends, is written the same way but never waits for the disk.
    enum class Durability { Durable, Scratch };

    // Reads the file now; a missing file is a fresh start. The folder is created at the
    // first write if it does not exist. An empty folder keeps the values in memory only.
    explicit FilePrefsStore(std::filesystem::path folder, Durability durability = Durability::Durable);

    const std::filesystem::path& FilePath() const { return _file; }

private:
    void RemoveStaleTemporaries();
    void Load();
    void SetAside(const std::string& reason);
    void Persist() override;

    std::filesystem::path _folder;
    std::filesystem::path _file;
    Durability _durability;
    // False after a damaged file could not be moved aside: writing would destroy it.
    bool _canSave = true;
    // A failing save is reported once until a save succeeds again.
    bool _saveFailing = false;
};
