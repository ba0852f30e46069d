#pragma once
// Where the analytics stand-in records its reports: a local file natively, local storage
// on the web. Nothing is ever sent off the machine.
#include <optional>
#include <string_view>

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // call is "started", "completed", "failed" or "privacy"; level is absent for "privacy".
    virtual void Record(std::string_view call, std::optional<int> level) = 0;
};
