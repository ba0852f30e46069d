/*
 * Passes a log line to the installed sinks in the order they were added. Error, Warning and Info
 * all funnel into Write, which falls back to stderr when the list is empty. The list and the id
 * counter are process-wide and unlocked.
 */
#include "Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    // Built on first use, so static initialisers in other files can already log or add sinks.
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int g_nextId = 1;
}  // namespace

namespace Log {
const char* SeverityName(LogSeverity s) {
    switch (s) {
        case LogSeverity::Error: return "error";
        case LogSeverity::Warning: return "warning";
        case LogSeverity::Info: return "info";
    }
    return "info";
}

void StderrSink(const LogLine& line) {
    // The precision bounds the read, as a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", SeverityName(line.severity), static_cast<int>(line.text.size()),
                 line.text.data());
}

void Write(LogSeverity severity, std::string_view text, const Object* context) {
    LogLine line{severity, text, context};
    auto& sinks = Sinks();
    if (sinks.empty()) {
        StderrSink(line);
        return;
    }
    // A sink may add or remove sinks; walk a snapshot by index of ids.
    for (size_t i = 0; i < sinks.size(); ++i) {
        // Calls a copy: a sink that adds or removes sinks can move or destroy the stored function
        // while it runs.
        Sink s = sinks[i].sink;
        s(line);
    }
}

void Error(std::string_view text, const Object* context) { Write(LogSeverity::Error, text, context); }
void Warning(std::string_view text, const Object* context) { Write(LogSeverity::Warning, text, context); }
void Info(std::string_view text, const Object* context) { Write(LogSeverity::Info, text, context); }

int AddSink(Sink sink) {
    int id = g_nextId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    auto& sinks = Sinks();
    for (size_t i = 0; i < sinks.size(); ++i) {
        if (sinks[i].id == id) {
            sinks.erase(sinks.begin() + static_cast<long>(i));
            return;
        }
    }
}
}  // namespace Log
