/*
 * Reads the level list out of the main scene and turns one command-line argument into a level that
 * can be played. ReadLevelList has to run first, since ResolveLevel looks names up in the list it
 * fills. A listed name is played from the real assets folder. A level file gets its name from
 * DraftName and, unless it is the listed file itself, is placed by DraftFolder::Make in a
 * temporary assets folder. The target's assets path then points into that folder, so the
 * DraftFolder must outlive every use of the target.
 */
#include "LevelList.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <system_error>

#include "platform/assets/DataFile.h"

bool ReadLevelList(const std::filesystem::path& assets, LevelList& out, std::string& error) {
    Json scene;
    std::filesystem::path file = assets / "Scenes" / "Main.json";
    auto r = DataFile::Read(file, file.string(), scene, error);
    if (r == DataFile::ReadResult::Missing) error = file.string() + ": no such file";
    if (r != DataFile::ReadResult::Ok) return false;
    const Json* fields = nullptr;
    // Visits a node's components first, then its children, depth first. It does not stop at a
    // match, so of two LevelManager components with fields the last one visited wins. The pointer
    // it sets leads into scene and is good only while scene lives.
    std::function<void(const Json&)> find = [&](const Json& node) {
        if (!node.is_object()) return;
        if (auto c = node.find("components"); c != node.end() && c->is_array())
            for (const Json& comp : *c)
                if (comp.is_object() && comp.value("type", "") == "LevelManager" && comp.contains("fields"))
                    fields = &comp["fields"];
        if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
            for (const Json& child : *ch) find(child);
    };
    if (scene.contains("objects") && scene["objects"].is_array())
        for (const Json& o : scene["objects"]) find(o);
    if (!fields || !fields->contains("_levelNames") || !(*fields)["_levelNames"].is_array()) {
        error = file.string() + ": no LevelManager with a _levelNames list";
        return false;
    }
    // Cleared only once the list is known to exist, so an earlier failure leaves out untouched.
    // Entries that are not strings are skipped, and the emptiness check below counts what is left.
    out.names.clear();
    for (const Json& n : (*fields)["_levelNames"])
        if (n.is_string()) out.names.push_back(n.get<std::string>());
    out.loopLevelNumber = fields->value("_loopLevelNumber", 1);
    if (out.names.empty()) {
        error = file.string() + ": the level list is empty";
        return false;
    }
    return true;
}

namespace {
// A name the game can load as "Levels/{name}" and nothing else: no folders, no way up.
bool PlainLevelName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and the characters allowed below include no
    // slash, so "a..b" passes but "../a" does not.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    // The parameter is unsigned char because std::isalnum is undefined for the negative values a
    // plain char can give for non-ASCII bytes.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
    });
}
}  // namespace

bool DraftName(const std::filesystem::path& file, std::string& name, std::string& error) {
    name = file.stem().string();
    Json level;
    std::string ignored;
    // A damaged file keeps its file name; the game's loader says what is wrong with it.
    if (DataFile::Read(file, file.string(), level, ignored) != DataFile::ReadResult::Ok || !level.is_object()) return true;
    auto inside = level.find("name");
    if (inside == level.end()) return true;
    if (!inside->is_string() || !PlainLevelName(inside->get<std::string>())) {
        error = "its \"name\" is not a level name (letters, digits, spaces, '_', '-' and '.'; no folders)";
        return false;
    }
    name = inside->get<std::string>();
    return true;
}

// remove_all deletes symbolic links without following them, so the real assets stay in place. The
// error_code keeps a file system error from throwing out of the destructor.
DraftFolder::~DraftFolder() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

bool DraftFolder::Make(const std::filesystem::path& assets, const std::filesystem::path& draft, const std::string& name,
                       std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "rootswing-levels-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a temporary assets folder";
        return false;
    }
    _path = pattern;
    // The links need absolute targets: a relative one would be looked up from the temporary folder
    // that holds the link.
    fs::path absAssets = fs::absolute(assets, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(absAssets, ec))
        if (e.path().filename() != "Levels") fs::create_directory_symlink(e.path(), _path / e.path().filename(), ec);
    // Levels is a real folder filled with one link per file, because the draft has to be put into
    // it without changing the real Levels folder. The listed file of the same name gets no link,
    // which leaves its place free for the copy.
    fs::create_directory(_path / "Levels", ec);
    const fs::path as = name + ".json";
    for (const fs::directory_entry& e : fs::directory_iterator(absAssets / "Levels", ec))
        if (e.path().filename() != as) fs::create_symlink(e.path(), _path / "Levels" / e.path().filename(), ec);
    fs::copy_file(draft, _path / "Levels" / as, ec);
    if (ec) {
        error = "cannot copy it into a temporary assets folder: " + ec.message();
        return false;
    }
    return true;
}

bool ResolveLevel(const std::string& arg, const std::filesystem::path& assets, const LevelList& list,
                  DraftFolder& draft, LevelTarget& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    out.list = list.names;
    out.assets = assets;
    bool isFile = arg.find('/') != std::string::npos || arg.ends_with(".json");
    if (!isFile) {
        auto it = std::find(list.names.begin(), list.names.end(), arg);
        if (it == list.names.end()) {
            error = "no level \"" + arg + "\" in the main scene's list (give a file path for a draft)";
            return false;
        }
        out.name = arg;
        out.number = static_cast<int>(it - list.names.begin()) + 1;
        out.file = assets / "Levels" / (arg + ".json");
        return true;
    }
    fs::path file(arg);
    if (!fs::is_regular_file(file, ec)) {
        error = "cannot read the level file";
        return false;
    }
    // This stays the path the user gave, even when a copy is played, so anything written to
    // out.file reaches the draft and not the temporary copy.
    out.file = file;
    if (!DraftName(file, out.name, error)) return false;
    auto it = std::find(list.names.begin(), list.names.end(), out.name);
    if (it == list.names.end()) out.list.push_back(out.name);
    // With three listed levels, a draft named like the second gets number 2, while a new name is
    // appended to out.list and gets number 4.
    out.number = it == list.names.end() ? static_cast<int>(out.list.size()) : static_cast<int>(it - list.names.begin()) + 1;
    // A file that is the listed level itself is played where it is.
    if (fs::equivalent(file, assets / "Levels" / (out.name + ".json"), ec)) return true;
    if (!draft.Make(assets, file, out.name, error)) return false;
    out.assets = draft.Path();
    out.linked = fs::absolute(assets, ec);
    return true;
}
