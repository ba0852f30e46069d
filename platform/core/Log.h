#pragma once
// The log: error, warning and info lines, each with an optional context object.
// Lines go to every installed sink; with none installed they go to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Object;

enum class LogSeverity { Error, Warning, Info };

struct LogLine {
    LogSeverity severity;
    std::string_view text;
    const Object* context;  // may be null; only valid during the call
};

namespace Log {
using Sink = std::function<void(const LogLine&)>;

void Error(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Info(std::string_view text, const Object* context = nullptr);
void Write(LogSeverity severity, std::string_view text, const Object* context = nullptr);

// Returns an id for RemoveSink. While any sink is installed, stderr gets nothing unless
// the stderr sink is installed too.
int AddSink(Sink sink);
void RemoveSink(int id);
void StderrSink(const LogLine& line);
const char* SeverityName(LogSeverity s);  // "error", "warning", "info"
}  // namespace Log
