/*
 * Declares a recorder that tests create before the code they exercise, then query for the lines
 * logged.
 */
#pragma once
#include "platform/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // The registered sink holds this object's address and _id is removed once, so copies are ruled
    // out.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        LogSeverity severity;
        std::string text;
    };
    const std::vector<Entry>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    int Count(LogSeverity s) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Entry> _lines;
    int _id;
};
