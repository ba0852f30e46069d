#include "LocalStorageAnalyticsSink.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "BrowserStorage.h"
#include "platform/core/Log.h"

namespace {
std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    char text[32] = "";
    if (gmtime_r(&now, &utc)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Drops whole lines from the front until at most keep remain.
void KeepLast(std::string& lines, size_t keep) {
    size_t count = 0;
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i] != '\n' || i + 1 == lines.size()) continue;
        if (++count == keep) {
            lines.erase(0, i + 1);
            return;
        }
    }
}
}  // namespace

void LocalStorageAnalyticsSink::Record(std::string_view call, std::optional<int> level) {
    nlohmann::ordered_json entry;
    entry["time"] = UtcNow();
    entry["event"] = std::string(call);
    if (level) entry["level"] = *level;
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string record = BrowserStorage::Get(Key).value_or("");
    // A record cut short (edited by hand) is closed off, so the new line stays readable.
    if (!record.empty() && record.back() != '\n') record += '\n';
    record += line;
    KeepLast(record, MaxReports);
    bool stored = BrowserStorage::Set(Key, record);
    if (!stored) {
        // A full quota: give up the older half of the record rather than the new report.
        KeepLast(record, MaxReports / 2);
        stored = BrowserStorage::Set(Key, record);
    }
    if (stored) {
        _failing = false;
        return;
    }
    if (!_failing) Log::Warning("The browser refused to store the analytics record; reports are not recorded.");
    _failing = true;
}
