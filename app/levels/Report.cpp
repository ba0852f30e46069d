/*
 * Formats the figures of analysed levels as plain text, JSON or a Markdown table, and puts such a
 * table into an existing document. None of it touches files: ReportMarkdown returns the table,
 * ReplaceMarkedTable returns the new document, and the caller compares or writes it. The text
 * forms show a negative minTaps as "none", while the JSON keeps the number.
 */
#include "Report.h"

#include <cstdio>

namespace {
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    // The separator goes before every element but the first, so {"A", "B"} gives "A, B" and an
    // empty list gives an empty string.
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
    return s;
}
// Takes a fraction, not a percentage: 0.125 is scaled to 12.5 and printed as "12.5%".
std::string Percent(double p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", p * 100);
    return buf;
}
}  // namespace

std::string ReportText(const LevelAnalysis& a) {
    const Levels::LevelFigures& f = a.figures;
    std::string s;
    s += "level: " + a.target.name + " (number " + std::to_string(a.target.number) + ")\n";
    s += "fewest taps without losing a life: " + (f.minTaps < 0 ? std::string("none") : std::to_string(f.minTaps)) + "\n";
    s += "solution: " + (f.solution.empty() ? std::string("none") : Join(f.solution)) + "\n";
    s += "minimal solutions: " + std::to_string(f.minimalSolutions) + "\n";
    s += "states: " + std::to_string(f.states) + "\n";
    s += "crash moves at start: " + (f.crashMovesAtStart.empty() ? std::string("none") : Join(f.crashMovesAtStart)) + "\n";
    s += "dead ends: " + std::to_string(f.deadEnds) + "\n";
    s += "random tapper wins: " + Percent(f.randomWinChance) + "\n";
    s += std::string("every turner once in file order wins: ") + (f.fileOrderWins ? "yes" : "no") + "\n";
    return s;
}

Json ReportJson(const LevelAnalysis& a) {
    const Levels::LevelFigures& f = a.figures;
    // Negative minTaps and empty lists go out as they are, so a reader of the JSON has to test for
    // them. The chance stays an unrounded fraction.
    return Json{{"number", a.target.number},
                {"name", a.target.name},
                {"minTaps", f.minTaps},
                {"solution", f.solution},
                {"minimalSolutions", f.minimalSolutions},
                {"states", f.states},
                {"crashMovesAtStart", f.crashMovesAtStart},
                {"deadEnds", f.deadEnds},
                {"randomWinChance", f.randomWinChance},
                {"fileOrderWins", f.fileOrderWins}};
}

Json ReportJsonAll(const std::vector<LevelAnalysis>& all) {
    Json levels = Json::array();
    for (const LevelAnalysis& a : all) levels.push_back(ReportJson(a));
    return Json{{"levels", levels}};
}

std::string ReportMarkdown(const std::vector<LevelAnalysis>& all) {
    std::string s =
        "| # | Level | Fewest taps | Solution | Shortest wins | States | Crash taps at start | Dead ends | Random tapper wins | File order wins |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelAnalysis& a : all) {
        const Levels::LevelFigures& f = a.figures;
        // The cells follow the order of the ten header columns, so a new figure needs a change in
        // the header, the dashes and here. Each row ends in a line break, which puts the closing
        // marker on a line of its own.
        s += "| " + std::to_string(a.target.number) + " | `" + a.target.name + "` | " +
             (f.minTaps < 0 ? std::string("none") : std::to_string(f.minTaps)) + " | " +
             (f.solution.empty() ? std::string("-") : "`" + Join(f.solution) + "`") + " | " +
             std::to_string(f.minimalSolutions) + " | " + std::to_string(f.states) + " | " +
             (f.crashMovesAtStart.empty() ? std::string("-") : "`" + Join(f.crashMovesAtStart) + "`") + " | " +
             std::to_string(f.deadEnds) + " | " + Percent(f.randomWinChance) + " | " + (f.fileOrderWins ? "yes" : "no") +
             " |\n";
    }
    return s;
}

bool ReplaceMarkedTable(const std::string& text, const std::string& table, std::string& out, std::string& error) {
    const std::string marker = kReportMarker;
    size_t a = text.find(marker);
    // A missing first marker passes npos on to b, so the single test below covers no marker as
    // well as only one.
    size_t b = a == std::string::npos ? a : text.find(marker, a + marker.size());
    if (b == std::string::npos) {
        error = "no table between two " + marker + " lines";
        return false;
    }
    // Both markers are kept. With M as the marker, "M\nold\nM\n" and the table "new\n" give
    // "M\nnew\nM\n". Replacing again with the same table changes nothing, which lets a caller
    // detect a stale table by comparing texts.
    out = text.substr(0, a + marker.size()) + "\n" + table + text.substr(b);
    return true;
}
