/*
 * Gives the fuzz targets their log switch, their failing exit and their scratch files; folder and
 * write errors end in the same abort as a broken property.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace FuzzSupport {
void QuietLog() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* show = std::getenv("RS_FUZZ_LOG");
    // Unset, empty or starting with 0 all mean quiet, so "0" adds the sink and "1" does not.
    if (show && *show && *show != '0') return;
    Log::AddSink([](const LogLine&) {});
}

void Fail(std::string_view what, std::string_view expected, std::string_view found) {
    // A string_view need not end in a NUL, so the precision bounds the read.
    std::fprintf(stderr, "fuzz: %.*s\n", int(what.size()), what.data());
    if (!expected.empty() || !found.empty())
        std::fprintf(stderr, "--- expected\n%.*s\n--- found\n%.*s\n", int(expected.size()), expected.data(),
                     int(found.size()), found.data());
    std::abort();
}

namespace {
struct ScratchFolder {
    ScratchFolder() {
        std::error_code ec;
        path = std::filesystem::temp_directory_path(ec) / ("rs-fuzz-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id left behind.
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
        if (ec) Fail("cannot make the scratch folder " + path.string());
    }
    // Skipped after Fail, since abort runs no static destructors.
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};
}  // namespace

const std::filesystem::path& Scratch() {
    static ScratchFolder folder;
    return folder.path;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushing brings out buffered write errors; a failed open shows here too.
    if (!out.flush()) Fail("cannot write " + file.string());
}
}  // namespace FuzzSupport
