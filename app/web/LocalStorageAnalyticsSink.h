#pragma once
// The analytics stand-in's record on the web: the reports as JSON lines (the shape of the
// desktop's analytics.jsonl) in one local-storage item beside the settings. The origin's
// storage quota is shared with the settings, so only the latest reports are kept: a
// record that grew without end would one day stop the player's progress from saving.
#include <cstddef>

#include "platform/analytics/AnalyticsSink.h"

class LocalStorageAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* Key = "rootswing.analytics";
    static constexpr size_t MaxReports = 1000;

    void Record(std::string_view call, std::optional<int> level) override;

private:
    bool _failing = false;  // a refused write is reported once until one succeeds
};
