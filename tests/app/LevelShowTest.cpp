// The level picture for designers: written headless, and bad requests refused with exit 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/lib/LevelShow.h"
#include "app/lib/Screenshot.h"
#include "tests/platform/prefs/TempFolder.h"

namespace {
// Runs the tool in process. The arguments are taken by value because argv needs writable
// characters, and the pointers stay valid as long as the copies do. There is no program name in
// front, and err is replaced on each call.
int Show(std::vector<std::string> args, std::string& err) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream e;
    int code = LevelShow::Run(static_cast<int>(argv.size()), argv.data(), e);
    err = e.str();
    return code;
}
}  // namespace

TEST(LevelShow, DrawsALevelAfterTapsAndRefusesBadRequests) {
    if (!Screenshot::Available()) GTEST_SKIP() << "no headless GL in this build";
    TempFolder folder("show");
    std::string png = (folder / "level.png").string(), err;
    ASSERT_EQ(Show({"Level03", "--after", "G2", "--png", png}, err), 0) << err;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    // Each request breaks one rule: no picture path, no level, a turner the level lacks, a level
    // that does not exist, an option nobody knows. The message must name the culprit, not just
    // fail.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"Level03"}, "usage"},
        {{"--png", png}, "usage"},
        {{"Level03", "--after", "G9", "--png", png}, "no turner G9"},
        {{"Missing", "--png", png}, "cannot read the level Missing"},
        {{"Level03", "--png", png, "--fast"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.args, err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}
