/*
 * Parses the marker refresh option, checks that it stays off unless given, then runs a single
 * frame and looks for the refresh's log line in the trace, which the "-" argument sends to the
 * output stream.
 */
#include "app/lib/SimOptions.h"
#include "app/lib/Simulator.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(GuideToolMode, TheOptionRunsTheMarkersRefreshBeforeTheFirstFrame) {
    SimArguments a = ParseSimArguments({"--refresh-guide-markers", "--frames", "1", "--trace", "-"});
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_TRUE(a.options.refreshGuideMarkers);
    EXPECT_FALSE(ParseSimArguments({"--frames", "1"}).options.refreshGuideMarkers) << "not part of play";
    std::ostringstream out, err;
    ASSERT_EQ(Simulator::Run(a.options, out, err), Simulator::kExitOk) << err.str();
    // The main scene's scenario container holds no markers: the game uses ad-hoc steps only.
    EXPECT_NE(out.str().find(R"("severity": "info", "text": "guide markers refreshed: 0")"), std::string::npos)
        << out.str();
}
