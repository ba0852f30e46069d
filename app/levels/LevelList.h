#pragma once
// The levels as the main scene lists them, and the level a command line names: a name in
// that list, or a level file (a draft, checked in place of the listed level of that name
// or after the last one).
#include <filesystem>
#include <string>
#include <vector>

struct LevelList {
    std::vector<std::string> names;  // LevelManager._levelNames, in play order
    int loopLevelNumber = 1;
};

// False with the reason when the assets' main scene cannot be read or lists no levels.
bool ReadLevelList(const std::filesystem::path& assets, LevelList& out, std::string& error);

struct LevelTarget {
    std::string name;                 // its name under Levels/
    int number = 1;                   // its place in `list`, from 1, as rootswing-sim --set level=N
    std::vector<std::string> list;    // the list the game plays it in
    std::filesystem::path assets;     // the assets folder to play it from
    std::filesystem::path file;       // the level file
    std::filesystem::path linked;     // for a draft: the real assets folder its links lead into
};

// NAME (listed) or FILE (a .json path). A draft is played from a temporary assets folder
// that links the real one's files and adds the draft; `draft` keeps it until destroyed. A
// draft is named by the "name" inside it, or by its file name when it has none.
class DraftFolder {
public:
    DraftFolder() = default;
    ~DraftFolder();
    DraftFolder(const DraftFolder&) = delete;
    DraftFolder& operator=(const DraftFolder&) = delete;
    // The draft is played as Levels/{name}, in place of a listed level of that name.
    bool Make(const std::filesystem::path& assets, const std::filesystem::path& draft, const std::string& name,
              std::string& error);
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The name a level file is played and reported by: its own "name" when it has one, else its
// file name. False when that "name" could not be a level's (a folder in it, say).
bool DraftName(const std::filesystem::path& file, std::string& name, std::string& error);

bool ResolveLevel(const std::string& arg, const std::filesystem::path& assets, const LevelList& list,
                  DraftFolder& draft, LevelTarget& out, std::string& error);
