/*
 * Draws random level layouts from one seeded generator and keeps those that need at least the
 * wanted taps and break no checked rule. Each candidate meets ever dearer tests: plausibility of
 * the layout, a search without checks, then a search with them. A survivor gets its solution
 * written in a scratch folder and is only then copied out, so the output folder receives finished
 * levels. Drawing ends when enough are written or the allowed draws are used up; an error ends the
 * run at once.
 */
#include "Generate.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "LevelAnalysis.h"
#include "LevelFileWriter.h"
#include "LevelList.h"
#include "LevelsTool.h"
#include "game/levels/LayoutGenerator.h"

namespace {
// The roots, the turners and the folder out must come from the arguments, and Parse refuses to go
// on without them; the other options may be left at their defaults.
struct GenerateOptions {
    Levels::LayoutOptions layout;
    int minTaps = 1;
    uint64_t seed = 1;
    int count = 5;     // levels to write
    int tries = 1000000;  // layouts to draw at most (most fail the plane test at once)
    std::filesystem::path out;
};

// The whole text must be the number: for 12x the parse stops at x, and the result is false. A
// number too large for long long comes back from strtoll as the largest one, which is above every
// max used here (at most 2^62), so the range test refuses it. value is overwritten even on
// failure.
bool ParseInt(const std::string& text, long long min, long long max, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && value >= min && value <= max;
}

// Arguments are taken in pairs, an option and its value, so the index moves twice per turn and a
// last word with no partner is an error. An option given twice keeps its later value.
bool Parse(const std::vector<std::string>& args, GenerateOptions& o, std::string& error) {
    bool roots = false, turners = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            error = "generate: " + (a.starts_with("--") ? a + " needs a value" : "unexpected '" + a + "'");
            return false;
        }
        const std::string& v = args[++i];
        long long n = 0;
        auto number = [&](long long min, long long max) {
            if (ParseInt(v, min, max, n)) return true;
            error = "generate: " + a + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
            return false;
        };
        if (a == "--roots") {
            if (!number(1, 5)) return false;
            o.layout.roots = static_cast<int>(n);
            roots = true;
        } else if (a == "--turners") {
            if (!number(1, 20)) return false;
            o.layout.turners = static_cast<int>(n);
            turners = true;
        } else if (a == "--min-taps") {
            if (!number(1, 50)) return false;
            o.minTaps = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!number(0, (1LL << 62))) return false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--count") {
            if (!number(1, 1000)) return false;
            o.count = static_cast<int>(n);
        } else if (a == "--tries") {
            if (!number(1, 1000000000)) return false;
            o.tries = static_cast<int>(n);
        } else if (a == "--out") {
            o.out = v;
        } else {
            error = "generate: unexpected '" + a + "'";
            return false;
        }
    }
    if (!roots || !turners || o.out.empty()) {
        error = "generate needs --roots N, --turners M and --out DIR";
        return false;
    }
    // Sockets need as many taps of their own arm as the wanted solution, spread over the roots.
    o.layout.socketTaps = std::max(1, (o.minTaps + o.layout.roots - 1) / o.layout.roots);
    // The ranges above look at one option at a time; the layout as a whole is tested only once
    // socketTaps is set. For 7 taps over 3 roots that is (7 + 3 - 1) / 3 = 3, a division rounded
    // up.
    return Levels::ValidLayoutOptions(o.layout, error);
}

// The level file in the hand-written files' spacing: one line per component and per block.
std::string LevelText(const Json& level) {
    // Only the keys spelled out here reach the file, so a new key on the level, a root or a child
    // with children must be added here as well. The components come before the children because
    // WriteSolution finds the top list by its place in the text and refuses a file with the two
    // the other way round.
    std::string s = "{\n  \"name\": " + Json(level["name"]).dump() + ",\n  \"components\": [\n";
    for (size_t i = 0; i < level["components"].size(); ++i)
        s += "    " + OneLine(level["components"][i]) + (i + 1 < level["components"].size() ? ",\n" : "\n");
    s += "  ],\n  \"children\": [\n";
    const Json& roots = level["children"];
    for (size_t r = 0; r < roots.size(); ++r) {
        const Json& root = roots[r];
        s += "    {\n      \"template\": " + Json(root["template"]).dump() + ",\n      \"children\": [\n";
        for (size_t c = 0; c < root["children"].size(); ++c) {
            const Json& child = root["children"][c];
            if (child.contains("children")) {
                s += "        {\n          \"name\": " + Json(child["name"]).dump() + ",\n          \"components\": " +
                     OneLine(child["components"]) + ",\n          \"children\": [\n";
                for (size_t t = 0; t < child["children"].size(); ++t)
                    s += "            " + OneLine(child["children"][t]) + (t + 1 < child["children"].size() ? ",\n" : "\n");
                s += "          ]\n        }";
            } else {
                s += "        " + OneLine(child);
            }
            s += c + 1 < root["children"].size() ? ",\n" : "\n";
        }
        s += "      ]\n    }" + std::string(r + 1 < roots.size() ? ",\n" : "\n");
    }
    return s + "  ]\n}\n";
}

// A scratch folder that lives as long as the object: RunGenerate has many returns, and the
// destructor removes the folder with its candidates on each of them.
class TempDir {
public:
    bool Make() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "rootswing-generate-XXXXXX").string();
        // mkdtemp writes the unique ending over the six X's in place, so it needs the string's own
        // writable buffer. _path is set only on success, and the destructor leaves an empty one
        // alone.
        if (ec || !::mkdtemp(pattern.data())) return false;
        _path = pattern;
        return true;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
}  // namespace

int RunGenerate(const std::vector<std::string>& args, const std::filesystem::path& assets,
                const std::vector<std::string>& levelList, std::ostream& out, std::ostream& err) {
    GenerateOptions o;
    std::string error;
    if (!Parse(args, o, error)) {
        err << "rootswing-levels: " << error << "\n";
        return LevelsTool::kExitBadUsage;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    TempDir scratch;
    // The result of create_directories is not looked at: what counts is that the folder is there
    // now, whether made or found.
    if (!std::filesystem::is_directory(o.out, ec) || !scratch.Make()) {
        err << o.out.string() << ": cannot make this folder\n";
        return LevelsTool::kExitBadUsage;
    }
    LevelList list;
    list.names = levelList;
    Pcg32 rng(o.seed);
    const auto begin = std::chrono::steady_clock::now();
    int drawn = 0, plausible = 0, deepEnough = 0, written = 0;
    while (written < o.count && drawn < o.tries) {
        ++drawn;
        Levels::Layout layout = Levels::RandomLayout(o.layout, rng);
        if (!Levels::PlausibleLayout(layout)) continue;
        ++plausible;
        char name[64];
        // Numbered by levels written, not drawn, so a rejected candidate's name and scratch file
        // are used again by the next one. Seed 7 with two levels written gives Gen7_03.
        std::snprintf(name, sizeof name, "Gen%llu_%02d", static_cast<unsigned long long>(o.seed), written + 1);
        const std::filesystem::path candidate = scratch.Path() / (std::string(name) + ".json");
        {
            // The inner block closes the file before ResolveLevel is given its path.
            std::ofstream f(candidate, std::ios::binary | std::ios::trunc);
            f << LevelText(Levels::LayoutLevel(layout, name));
            if (!f.flush()) {
                err << candidate.string() << ": cannot write it\n";
                return LevelsTool::kExitBadUsage;
            }
        }
        DraftFolder draft;
        LevelTarget target;
        if (!ResolveLevel(candidate.string(), assets, list, draft, target, error)) {
            err << candidate.string() << ": " << error << "\n";
            return LevelsTool::kExitBadUsage;
        }
        // The quick search first: most layouts are won too soon or not at all.
        LevelAnalysis quick = AnalyseLevel(target, false);
        // A negative minTaps (no win without losing a life) is below any wanted count, as
        // --min-taps starts at 1, so such layouts are dropped here too.
        if (!quick.playable || quick.figures.minTaps < o.minTaps) continue;
        ++deepEnough;
        LevelAnalysis full = AnalyseLevel(target, true);
        if (!full.broken.empty()) continue;
        // Written into the scratch file, so the level already has its solution when it is copied
        // out.
        if (!WriteSolution(candidate, full.figures, error)) {
            err << candidate.string() << ": " << error << "\n";
            return LevelsTool::kExitBadUsage;
        }
        const std::filesystem::path dest = o.out / candidate.filename();
        // A designer's file of that name is never replaced.
        if (!std::filesystem::copy_file(candidate, dest, std::filesystem::copy_options::none, ec)) {
            err << dest.string() << ": " << (std::filesystem::exists(dest) ? "exists already; not replaced" : "cannot write it: " + ec.message())
                << "\n";
            return LevelsTool::kExitBadUsage;
        }
        ++written;
        char line[160];
        std::snprintf(line, sizeof line, ": %d taps, %d states, random tapper wins %.1f%%\n", full.figures.minTaps,
                      full.figures.states, 100 * full.figures.randomWinChance);
        out << dest.string() << line;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%d layouts drawn, %d plausible, %d with at least %d taps, %d written in %.1f s (%.1f candidates a minute)\n",
                  drawn, plausible, deepEnough, o.minTaps, written, seconds, seconds > 0 ? 60 * written / seconds : 0.0);
    out << summary;
    // Fewer levels than asked for still counts as success; kExitBroken means that none was
    // written.
    return written > 0 ? LevelsTool::kExitOk : LevelsTool::kExitBroken;
}
