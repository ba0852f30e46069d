/*
 * Gives each test its own folder on the real file system, with small helpers to fill it and read
 * it back. The constructor clears and creates the folder and the destructor deletes it with all
 * its content, so copying is forbidden: two owners would delete the same folder.
 */
#pragma once
// A fresh, empty folder under the system's temporary folder, removed with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        // The process id separates test programs running at once, the counter the folders within
        // one.
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("rs-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::error_code ec;
        // Clears what a killed process with the same id may have left; the creation below throws
        // if it fails.
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // Failures are ignored, since a destructor must not throw.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    // Names of the entries directly inside the folder.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path)) names.insert(e.path().filename().string());
        return names;
    }

    // A file that cannot be opened reads as "", the same as an empty one.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path _path;
};
