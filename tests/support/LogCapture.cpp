/*
 * Stores a copy of the lines Log passes to its sink and answers queries by scanning them; Contains
 * needs a whole line to match.
 */
#include "LogCapture.h"

LogCapture::LogCapture() {
    _id = Log::AddSink([this](const LogLine& l) { _lines.push_back({l.severity, std::string(l.text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : _lines)
        if (l.text == text) return true;
    return false;
}

int LogCapture::Count(LogSeverity s) const {
    int n = 0;
    for (auto& l : _lines)
        if (l.severity == s) ++n;
    return n;
}
