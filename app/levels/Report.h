#pragma once
// The figures of solved levels as text, JSON and the Markdown table of docs/levels.md.
#include <string>
#include <vector>

#include "LevelAnalysis.h"
#include "platform/assets/Json.h"

std::string ReportText(const LevelAnalysis& a);
Json ReportJson(const LevelAnalysis& a);
Json ReportJsonAll(const std::vector<LevelAnalysis>& all);
std::string ReportMarkdown(const std::vector<LevelAnalysis>& all);

inline constexpr const char* kReportMarker = "<!-- levels-report -->";
// text with the part between the first two markers replaced by table; false when the
// markers are missing.
bool ReplaceMarkedTable(const std::string& text, const std::string& table, std::string& out, std::string& error);
