#pragma once
// Appends each report as one JSON line to analytics.jsonl in a given folder, e.g.
// {"time":"2024-05-01T12:00:00Z","event":"completed","level":12}
#include <filesystem>

#include "AnalyticsSink.h"

class FileAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // The folder is created at the first report; an empty one records nothing.
    explicit FileAnalyticsSink(std::filesystem::path folder);
    void Record(std::string_view call, std::optional<int> level) override;

    const std::filesystem::path& FilePath() const { return _file; }

private:
    bool InsideFolder() const;

    std::filesystem::path _folder;
    std::filesystem::path _file;
    // A failing append is reported once until one succeeds again.
    bool _failing = false;
};
