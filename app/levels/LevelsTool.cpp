/*
 * Runs one rootswing-levels command and turns its outcome into an exit code. Run takes --assets
 * out of the arguments, checks the command word, reads the level list and only then hands the
 * remaining arguments to the command. Check, Solve, ReportCommand and Write share one path:
 * ResolveLevel finds the level, AnalyseLevel computes its figures, and the command prints,
 * compares or stores them. Each level gets its own DraftFolder, which has to stay alive until its
 * analysis is done. A level that cannot be resolved or played gives kExitBadUsage, which outranks
 * kExitBroken.
 */
#include "LevelsTool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Generate.h"
#include "LevelAnalysis.h"
#include "LevelFileWriter.h"
#include "LevelList.h"
#include "Report.h"
#include "platform/assets/Resources.h"

namespace LevelsTool {
namespace {
constexpr const char* kName = "rootswing-levels: ";
constexpr const char* kUsage =
    "usage: rootswing-levels COMMAND [--assets DIR] ...\n"
    "  check [NAME or FILE...]           every rule of docs/levels.md in every reachable state\n"
    "  solve NAME [--json]               the fewest taps, the states, the dead ends, the random tapper's chance\n"
    "  report [--json | --markdown FILE | --check FILE]   those figures for every listed level\n"
    "  write NAME...                     store minTaps, the solution and the next-tap table in the level files\n"
    "  generate --roots N --turners M [--min-taps K] [--seed S] [--count C] [--tries T] --out DIR\n"
    "  show NAME [--after TAPS] --png FILE\n";

struct Common {
    std::filesystem::path assets = Resources::DefaultRoot();
    LevelList list;
};

int Usage(std::ostream& err, const std::string& why) {
    err << kName << why << "\n" << kUsage;
    return kExitBadUsage;
}

// Takes --assets DIR out of args.
bool TakeAssets(std::vector<std::string>& args, Common& c, std::string& error) {
    // Goes through all the arguments, so the option may stand before or after the command and the
    // last one given wins.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--assets" || args[i].starts_with("--assets=")) {
            std::string dir;
            if (args[i] == "--assets") {
                if (i + 1 >= args.size()) {
                    error = "--assets needs a folder";
                    return false;
                }
                dir = args[i + 1];
                args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            } else {
                // The prefix "--assets=" is nine characters long, so "--assets=data" gives "data".
                // An empty rest is accepted here and fails later, at the folder check in Run.
                dir = args[i].substr(9);
                args.erase(args.begin() + static_cast<long>(i));
            }
            c.assets = dir;
            // The erased entries moved the next argument to index i, so the loop has to look at i
            // again. At i == 0 the unsigned value wraps round and the loop's ++i brings it back to
            // 0.
            --i;
        }
    return true;
}

// Without names it checks the whole list. A level that cannot be read does not stop the run, so
// one call reports on all the levels asked for.
int Check(const std::vector<std::string>& names, const Common& c, std::ostream& out, std::ostream& err) {
    std::vector<std::string> todo = names.empty() ? c.list.names : names;
    int code = kExitOk;
    int broken = 0;
    for (const std::string& arg : todo) {
        // Declared inside the loop, so each level's temporary folder is removed before the next
        // level is resolved.
        DraftFolder draft;
        LevelTarget target;
        std::string error;
        if (!ResolveLevel(arg, c.assets, c.list, draft, target, error)) {
            err << arg << ": " << error << "\n";
            code = kExitBadUsage;
            continue;
        }
        LevelAnalysis a = AnalyseLevel(target, true);
        if (!a.playable) {
            err << target.file.string() << ": " << a.error << "\n";
            code = kExitBadUsage;
            continue;
        }
        for (const BrokenRule& b : a.broken) err << FormatBroken(a, b) << "\n";
        broken += static_cast<int>(a.broken.size());
        // Broken rules raise the code only from kExitOk. If one level is unreadable and a later
        // one breaks a rule, the result stays kExitBadUsage.
        if (!a.broken.empty() && code == kExitOk) code = kExitBroken;
        out << target.name << ": " << (a.broken.empty() ? "ok" : std::to_string(a.broken.size()) + " broken") << " ("
            << a.figures.states << " states, " << a.figures.minTaps << " taps)\n";
    }
    return code;
}

int Solve(std::vector<std::string> args, const Common& c, std::ostream& out, std::ostream& err) {
    bool json = false;
    // The predicate both notes the flag and removes it, so whatever is left has to be the single
    // level. An unknown option is left in as well and is taken for a level name.
    std::erase_if(args, [&](const std::string& a) { return a == "--json" ? (json = true) : false; });
    if (args.size() != 1) return Usage(err, "solve takes one level");
    DraftFolder draft;
    LevelTarget target;
    std::string error;
    if (!ResolveLevel(args[0], c.assets, c.list, draft, target, error)) {
        err << args[0] << ": " << error << "\n";
        return kExitBadUsage;
    }
    LevelAnalysis a = AnalyseLevel(target, false);
    if (!a.playable) {
        err << target.file.string() << ": " << a.error << "\n";
        return kExitBadUsage;
    }
    if (json) out << ReportJson(a).dump(2) << "\n";
    else out << ReportText(a);
    for (const BrokenRule& b : a.broken) err << FormatBroken(a, b) << "\n";
    // Success needs at least one tap in the solution and no broken rule. The figures are printed
    // before this, so a level that fails still shows them.
    return a.figures.minTaps > 0 && a.broken.empty() ? kExitOk : kExitBroken;
}

// Works in three stages: parse the mode, analyse every listed level, then print the figures or
// bring the table in the file up to date. The file is opened only after the analysis.
int ReportCommand(std::vector<std::string> args, const Common& c, std::ostream& out, std::ostream& err) {
    std::string mode, file;
    for (size_t i = 0; i < args.size(); ++i) {
        // Requiring an empty mode allows one output option at most: a second one falls through to
        // the usage error, as does --markdown or --check without a file after it.
        if (args[i] == "--json" && mode.empty()) mode = "json";
        else if ((args[i] == "--markdown" || args[i] == "--check") && mode.empty() && i + 1 < args.size()) {
            // Dropping the two dashes gives "markdown" or "check", the words tested further down.
            mode = args[i].substr(2);
            file = args[++i];
        } else return Usage(err, "report: unexpected '" + args[i] + "'");
    }
    std::vector<LevelAnalysis> all;
    int code = kExitOk;
    for (size_t i = 0; i < c.list.names.size(); ++i) {
        DraftFolder draft;
        LevelTarget target;
        std::string error;
        if (!ResolveLevel(c.list.names[i], c.assets, c.list, draft, target, error)) {
            err << c.list.names[i] << ": " << error << "\n";
            // Stops at once, unlike Check, because a table without this level's row would be
            // incomplete.
            return kExitBadUsage;
        }
        all.push_back(AnalyseLevel(target, false));
        if (!all.back().playable) {
            err << target.file.string() << ": " << all.back().error << "\n";
            return kExitBadUsage;
        }
        // An unwinnable level still gets its row in the report. Only the exit code remembers it,
        // and the later returns pass that code on.
        if (all.back().figures.minTaps < 0) {
            err << target.name << " [start]: level: cannot be won without losing a life\n";
            code = kExitBroken;
        }
    }
    if (mode == "json") {
        out << ReportJsonAll(all).dump(2) << "\n";
        return code;
    }
    std::string table = ReportMarkdown(all);
    if (mode.empty()) {
        out << table;
        return code;
    }
    // Read as binary so that the text compares byte for byte with the updated one and the parts
    // outside the table go back unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file << ": cannot read it\n";
        return kExitBadUsage;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string updated;
    std::string error;
    // Both file modes build the updated text the same way, so --check accepts exactly what
    // --markdown would write.
    if (!ReplaceMarkedTable(text, table, updated, error)) {
        err << file << ": " << error << "\n";
        return kExitBadUsage;
    }
    if (mode == "check") {
        // A stale table gives kExitBroken. A current one returns the code from the analysis, which
        // is still kExitBroken when a level cannot be won.
        if (updated != text) {
            err << file << ": the levels report is stale (run rootswing-levels report --markdown " << file << ")\n";
            return kExitBroken;
        }
        out << file << ": the levels report is current\n";
        return code;
    }
    // The file is opened for writing only when its text changes, because opening it with trunc
    // would empty it first.
    if (updated != text) {
        std::ofstream o(file, std::ios::binary | std::ios::trunc);
        o << updated;
        if (!o) {
            err << file << ": cannot write it\n";
            return kExitBadUsage;
        }
    }
    out << file << ": levels report " << (updated != text ? "rewritten" : "already current") << "\n";
    return code;
}

// Unlike Check, it does not take an empty list to mean every level, so level files change only
// when they are named.
int Write(const std::vector<std::string>& names, const Common& c, std::ostream& out, std::ostream& err) {
    if (names.empty()) return Usage(err, "write takes one or more levels");
    int code = kExitOk;
    for (const std::string& arg : names) {
        DraftFolder draft;
        LevelTarget target;
        std::string error;
        if (!ResolveLevel(arg, c.assets, c.list, draft, target, error)) {
            err << arg << ": " << error << "\n";
            code = kExitBadUsage;
            continue;
        }
        LevelAnalysis a = AnalyseLevel(target, false);
        if (!a.playable) {
            err << target.file.string() << ": " << a.error << "\n";
            code = kExitBadUsage;
            continue;
        }
        // A negative minTaps means no solution was found, so the file keeps what it has and the
        // loop goes on to the next level.
        if (a.figures.minTaps < 0) {
            err << target.name << " [start]: level: cannot be won without losing a life; nothing written\n";
            // The codes are ordered 0, 1, 2 by severity, so the maximum keeps an earlier
            // kExitBadUsage.
            code = std::max(code, kExitBroken);
            continue;
        }
        // Writes to target.file, which for a draft is the user's own file, so the result outlives
        // the temporary folder.
        if (!WriteSolution(target.file, a.figures, error)) {
            err << target.file.string() << ": " << error << "\n";
            code = kExitBadUsage;
            continue;
        }
        out << target.file.string() << ": " << a.figures.minTaps << " taps, " << a.figures.nextTaps.size()
            << " next taps written\n";
    }
    return code;
}
}  // namespace

int Run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    Common c;
    std::string error;
    if (!TakeAssets(args, c, error)) return Usage(err, error);
    if (args.empty()) return Usage(err, "which command?");
    // Answered before the assets folder is looked at, so help works without one.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return kExitOk;
    }
    std::string command = args[0];
    args.erase(args.begin());
    if (command != "check" && command != "solve" && command != "report" && command != "write" && command != "generate")
        return Usage(err, "unknown command '" + command + "'");
    std::error_code ec;
    if (!std::filesystem::is_directory(c.assets, ec)) {
        err << kName << "cannot read the assets folder " << c.assets.string() << "\n";
        return kExitBadUsage;
    }
    if (!ReadLevelList(c.assets, c.list, error)) {
        err << kName << error << "\n";
        return kExitBadUsage;
    }
    // The resource root is shared by the whole process. It is put back after the command, so a
    // test that calls Run in-process finds the root it had before.
    std::filesystem::path previousRoot = Resources::Root();
    int code = kExitBadUsage;
    if (command == "check") code = Check(args, c, out, err);
    else if (command == "solve") code = Solve(args, c, out, err);
    else if (command == "report") code = ReportCommand(args, c, out, err);
    else if (command == "write") code = Write(args, c, out, err);
    else code = RunGenerate(args, c.assets, c.list.names, out, err);
    Resources::SetRoot(previousRoot);
    return code;
}
}  // namespace LevelsTool
