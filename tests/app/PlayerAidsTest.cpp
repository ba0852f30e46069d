// The player aids played through the simulator with the shipped scene and levels: hints
// followed to the win, stars and coins, restart, skip, the ending, and the hint's refusals.
#include "app/levels/LevelList.h"
#include "app/lib/Simulator.h"
#include "app/lib/TapTarget.h"
#include "game/extras/HintController.h"
#include "game/extras/LevelRewards.h"
#include "game/levels/LevelSolution.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceHooks.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// One finished run: every trace line in the order it was written, plus the integer settings from
// the closing "end" line. Simulate fills it, and the tests read it only after the simulator has
// returned, so an expectation sees totals and last values, not the state at a given frame.
struct SimRun {
    std::vector<json> lines;
    std::map<std::string, int> settings;  // at the end of the run

    // The contains check has to come before l[key], because reading a missing key of a const json
    // is undefined. Only a string value can match; a line that holds a number under the key is not
    // counted.
    int Count(const std::string& type, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const json& l : lines)
            if (l.value("type", "") == type && l.contains(key) && l[key] == value) ++n;
        return n;
    }
    int Events(const std::string& name) const { return Count("event", "name", name); }
    // One entry for each hint event, in trace order and with repeats kept, so the size is the
    // number of hints given.
    std::vector<std::string> Hints() const {
        std::vector<std::string> out;
        for (const json& l : lines)
            if (l.value("type", "") == "event" && l.value("name", "") == "hint") out.push_back(l["turner"]);
        return out;
    }
    // A key missing at the end of the run gives -1 by default, which keeps "never written" apart
    // from a stored 0. Callers that accept both pass 0 as the fallback.
    int Setting(const std::string& key, int otherwise = -1) const {
        auto it = settings.find(key);
        return it == settings.end() ? otherwise : it->second;
    }
    // The last value a label showed.
    std::string LastText(const std::string& object) const {
        // Stays empty when the label never appears in the trace.
        std::string text;
        for (const json& l : lines)
            if (l.value("type", "") == "text" && l.value("object", "") == object) text = l["value"];
        return text;
    }
    bool LastActive(const std::string& object) const {
        // An object with no "active" line also reads as false, so false does not prove that it was
        // hidden during the run.
        bool active = false;
        for (const json& l : lines)
            if (l.value("type", "") == "active" && l.value("object", "") == object) active = l["value"];
        return active;
    }
};

// Runs the simulator in this process with the trace sent to a string, then parses that string line
// by line. onInput is called with the frame number while the scene is live, which is where a test
// presses, taps and looks.
SimRun Simulate(std::vector<std::pair<std::string, int>> settings, int frames, std::function<void(int)> onInput,
             std::optional<fs::path> assets = std::nullopt) {
    SimOptions o;
    o.frames = frames;
    o.settings = std::move(settings);
    o.trace = "-";
    o.assetsFolder = assets;
    o.onInput = std::move(onInput);
    std::ostringstream out, err;
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning
    // SimRun does not allow.
    EXPECT_EQ(Simulator::Run(o, out, err), Simulator::kExitOk) << err.str();
    SimRun run;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        json l = json::parse(line);
        if (l.value("type", "") == "end")
            for (auto& [k, v] : l["settings"].items()) run.settings[k] = v.get<int>();
        // The settings are read first because the move empties l.
        run.lines.push_back(std::move(l));
    }
    return run;
}

// Returns false and clicks nothing when no button of that name can be pressed at this moment, so
// it may be called on any frame.
bool Press(const char* name) {
    if (Button* b = Button::FindPressable(name)) {
        b->Click();
        return true;
    }
    return false;
}

// An object without a screen point gets no tap and no failure here; the test notices through its
// later expectations.
void TapObject(const GameObject& object) {
    if (auto p = TapTargetScreenPoint(object)) Input::InjectPointerDown(*p);
}

// Looked up afresh on each call rather than kept, and null when the scene holds no controller,
// which FollowHints checks for.
HintController* Hints() { return Scene::Current()->FindObjectOfType<HintController>(); }

// Presses start, then asks for a hint whenever the button shows and taps what it points at.
std::function<void(int)> FollowHints() {
    // Each frame from 10 on does one thing: with a hinted turner at rest it taps it, with one in
    // motion it waits, and with none it asks for a hint. The pace therefore comes from the game
    // and not from fixed frame numbers.
    return [](int frame) {
        if (frame == 5) Press("StartButton");
        if (frame < 10) return;
        HintController* h = Hints();
        if (Turner* t = h ? h->HintedTurner() : nullptr) {
            if (!t->IsMoving()) TapObject(*t->GetGameObject());
        } else {
            // The result is ignored: on a frame where the button cannot be pressed, nothing
            // happens and the next frame tries again.
            Press("HintButton");
        }
    };
}

LevelList ShippedLevels() {
    LevelList list;
    std::string error;
    EXPECT_TRUE(ReadLevelList(Resources::DefaultRoot(), list, error)) << error;
    return list;
}

// The returned reference points into holder, so the caller must keep holder alive and unchanged
// while using it. Without a stored solution the test fails and the whole document comes back, only
// so that there is something to return.
const json& SolutionOf(const std::string& level, json& holder) {
    std::ifstream in(Resources::DefaultRoot() / "Levels" / (level + ".json"));
    holder = json::parse(in);
    for (const json& c : holder["components"])
        if (c.value("type", "") == "LevelSolution") return c["fields"];
    ADD_FAILURE() << level << " stores no solution";
    return holder;
}
}  // namespace

TEST(PlayerAids, FollowingHintsWinsEveryLevelInItsFewestTapsWithThreeStarsAndTheCoins) {
    const LevelList list = ShippedLevels();
    // Level numbers start at 1 and indices at 0, so index 2, Level02, is played with the setting
    // "level" at 3.
    for (size_t i = 1; i < list.names.size(); ++i) {  // the tutorial guides itself
        const std::string& name = list.names[i];
        SCOPED_TRACE(name);
        json holder;
        const json& solution = SolutionOf(name, holder);
        const int minTaps = solution.value("minTaps", -1);
        // The run length grows with the solution: 4 taps give 300 + 150 * 4 = 900 frames. The 1000
        // coins are there so that the hints after the free ones can be paid.
        SimRun run = Simulate({{"level", static_cast<int>(i) + 1}, {"MainCurrency", 1000}}, 300 + 150 * minTaps, FollowHints());
        const std::vector<std::string> hints = run.Hints();
        // Must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(hints.empty());
        const std::string first = hints.front();
        // The trace gives a path and the solution a bare name. Without a slash rfind returns npos,
        // and npos + 1 wraps to 0, so the whole string is compared.
        EXPECT_EQ(first.substr(first.rfind('/') + 1), solution["solution"][0].get<std::string>());
        EXPECT_EQ(static_cast<int>(hints.size()), minTaps);
        EXPECT_EQ(run.Events("OnLevelCompleted"), 1);
        EXPECT_EQ(run.Count("contact", "verdict", "crash"), 0);
        EXPECT_EQ(run.Setting("stars_" + name), 3);
        EXPECT_EQ(run.LastText("Stars"), "\u2605 \u2605 \u2605");
        // Three hints ever are free, the rest cost 10; a win without loss earns 10 + 5.
        const int paid = std::max(0, minTaps - 3);
        EXPECT_EQ(run.Setting("MainCurrency"), 1000 - 10 * paid + 15);
        EXPECT_EQ(run.Setting("SideCurrency"), 1);
        // Free hints count too, so this equals all the hints given and not just the paid ones.
        EXPECT_EQ(run.Setting("hints_used"), minTaps);
    }
}

TEST(PlayerAids, ALostLifeGivesOneStarAndNoBonusAndABetterBestIsKept) {
    // Level02: B1 first crashes into pink; then P1, B1 win.
    auto play = [](int frame) {
        if (frame == 5) Press("StartButton");
        GameObject* level = Scene::Current()->Find("Level02");
        // The path is resolved below the level object and not in the whole scene. A level that is
        // not there yet, or a path that does not match, means no tap.
        auto tap = [&](const char* name) {
            if (!level) return;
            if (Transform* t = level->GetTransform()->Find(name)) TapObject(*t->GetGameObject());
        };
        if (frame == 20) tap("Blue/Arm/B1");
        if (frame == 200) tap("Pink/Arm/P1");
        if (frame == 350) tap("Blue/Arm/B1");
    };
    SimRun run = Simulate({{"level", 3}, {"stars_Level02", 2}}, 600, play);
    EXPECT_EQ(run.Events("OnLevelCompleted"), 1);
    EXPECT_EQ(run.LastText("Stars"), "\u2605 \u2606 \u2606");
    EXPECT_EQ(run.Setting("stars_Level02"), 2);  // the best so far stays
    // The run starts without coins, so 10 is the plain reward; the extra 5 of a win without loss
    // would make it 15.
    EXPECT_EQ(run.Setting("MainCurrency"), 10);
    EXPECT_EQ(run.Setting("SideCurrency", 0), 0);
}

// Each tap counts once, also after the level stood at rest for a long while (where the
// count does not look at the turners).
TEST(PlayerAids, EveryTapCountsOnceAfterAnyTimeAtRest) {
    // Filled from inside the run through a reference, which is valid because Simulate returns only
    // after the last frame.
    std::vector<int> counts;
    auto play = [&counts](int frame) {
        if (frame == 5) Press("StartButton");
        GameObject* level = Scene::Current()->Find("Level02");
        auto tap = [&](const char* name) {
            if (!level) return;
            if (Transform* t = level->GetTransform()->Find(name)) TapObject(*t->GetGameObject());
        };
        if (frame == 20) tap("Blue/Arm/B1");
        if (frame == 200) tap("Pink/Arm/P1");
        if (frame == 350) tap("Blue/Arm/B1");
        // Two samples fall one frame before the next tap, when the level has had well over a
        // hundred frames since the last one; the third comes 70 frames after the final tap.
        if (frame == 199 || frame == 349 || frame == 420)
            if (auto* rewards = Scene::Current()->FindObjectOfType<LevelRewards>()) counts.push_back(rewards->Taps());
    };
    SimRun run = Simulate({{"level", 3}}, 600, play);
    // The length matters as well: if LevelRewards were not found on one of the three frames, the
    // vector would be shorter and the comparison would fail.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST(PlayerAids, RestartRebuildsTheSameLevelWithFullLivesOnceForTwoPresses) {
    auto play = [](int frame) {
        if (frame == 5) Press("StartButton");
        if (frame == 20)
            if (GameObject* level = Scene::Current()->Find("Level02"))
                TapObject(*level->GetTransform()->Find("Blue/Arm/B1")->GetGameObject());
        // Presses on two neighbouring frames stand for a double press. By then the first attempt
        // has had its crash, so full lives at the end must come from the rebuild.
        if (frame == 150 || frame == 151) Press("RestartButton");
    };
    SimRun run = Simulate({{"level", 3}, {"level_inf", 3}}, 250, play);
    EXPECT_EQ(run.Count("contact", "verdict", "crash"), 1);
    // One destroyed against two built: the first level goes, its replacement stays. A second
    // restart would give 2 and 3.
    EXPECT_EQ(run.Events("OnLevelDestroyed"), 1);
    EXPECT_EQ(run.Events("OnLevelBuilt"), 2);
    EXPECT_EQ(run.Events("OnLevelStarted"), 2);
    EXPECT_EQ(run.Count("analytics", "call", "started"), 2);
    // A restart reports neither a loss nor a win. Both counts are at least 0, so a sum of 0 means
    // each is 0.
    EXPECT_EQ(run.Count("analytics", "call", "failed") + run.Count("analytics", "call", "completed"), 0);
    EXPECT_EQ(run.Setting("level"), 3);
    EXPECT_EQ(run.Setting("level_inf"), 3);
    EXPECT_EQ(run.LastText("LifeText"), "Life Count : 3");
    EXPECT_EQ(run.LastText("LevelText"), "Level 3");
}

TEST(PlayerAids, SkipSpendsAGemAndAdvancesWithoutStarsOrCoins) {
    auto play = [](int frame) {
        if (frame == 5) Press("StartButton");
        // The second press, one frame later, must not complete the level again or advance past
        // level 4.
        if (frame == 30 || frame == 31) Press("SkipButton");
    };
    SimRun run = Simulate({{"level", 3}, {"SideCurrency", 1}}, 120, play);
    EXPECT_EQ(run.Events("OnLevelCompleted"), 1);
    EXPECT_EQ(run.Count("analytics", "call", "completed"), 1);
    EXPECT_EQ(run.Setting("level"), 4);
    EXPECT_EQ(run.Setting("SideCurrency"), 0);
    EXPECT_EQ(run.Setting("MainCurrency", 0), 0);
    // -1 means that no star entry was written at all, not even a 0.
    EXPECT_EQ(run.Setting("stars_Level02"), -1);
    EXPECT_EQ(run.LastText("Stars"), "Skipped");

    SimRun broke = Simulate({{"level", 3}}, 120, play);  // no gem: nothing happens
    EXPECT_EQ(broke.Events("OnLevelCompleted"), 0);
    EXPECT_EQ(broke.Setting("level"), 3);
}

TEST(PlayerAids, TheLastLevelsFirstCompletionShowsTheEndingOnceThenPlayGoesOnFromTheLoopLevel) {
    const LevelList list = ShippedLevels();
    // Level numbers start at 1, so the number of the last level equals the count of names.
    const int last = static_cast<int>(list.names.size());
    auto skipThenPlayOn = [](int frame) {
        if (frame == 5) Press("StartButton");
        if (frame == 30) Press("SkipButton");
        if (frame == 150) Press("EndingButton");  // past the card's 1.25 s entrance
    };
    SimRun run = Simulate({{"level", last}, {"level_inf", last}, {"SideCurrency", 1}, {"stars_Level01", 3}}, 200, skipThenPlayOn);
    EXPECT_EQ(run.Count("active", "object", "EndingCard"), 2);  // shown, then hidden by its button
    EXPECT_EQ(run.Setting("ending_seen"), 1);
    // The total counts three stars for each listed level, the tutorial included: 10 levels would
    // read "3 of 30".
    EXPECT_EQ(run.LastText("EndingStars"), "\u2605 3 of " + std::to_string(3 * last));
    // The last level is one start; the second comes from play going on after the ending button.
    EXPECT_EQ(run.Events("OnLevelStarted"), 2);
    EXPECT_EQ(run.Setting("level"), list.loopLevelNumber);

    // Ends at frame 100, before the press at frame 150, so the win panel is still as the
    // completion left it.
    SimRun again = Simulate({{"level", last}, {"SideCurrency", 1}, {"ending_seen", 1}}, 100, skipThenPlayOn);
    EXPECT_EQ(again.Count("active", "object", "EndingCard"), 0);
    EXPECT_TRUE(again.LastActive("Win"));
}

TEST(PlayerAids, AHintIsPaidOnlyWhenFreeOrAffordable) {
    auto oneHint = [](int frame) {
        if (frame == 5) Press("StartButton");
        if (frame == 30) Press("HintButton");
    };
    // With 2 used the third hint is still free and needs no coins. With 3 used the next costs 10:
    // 10 coins leave 0, while 9 are one short, so the hint is refused and the 9 stay.
    struct Case {
        int used, coins;
        bool shown;
        int coinsAfter;
    } cases[] = {{2, 0, true, 0}, {3, 10, true, 0}, {3, 9, false, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used << " used, " << c.coins << " coins");
        SimRun run = Simulate({{"level", 3}, {"hints_used", c.used}, {"MainCurrency", c.coins}}, 60, oneHint);
        EXPECT_EQ(run.Hints().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(run.Setting("MainCurrency", 0), c.coinsAfter);
        EXPECT_EQ(run.Setting("hints_used"), c.used + (c.shown ? 1 : 0));
        // The message is the sign of a refusal, so it must be up exactly when no hint was shown.
        EXPECT_EQ(run.LastActive("HintMessage"), !c.shown);
    }
}

TEST(PlayerAids, AStateWithNoCrashFreeWinSaysSoFree) {
    // The shipped scene with one level whose table knows no state.
    fs::path root = fs::temp_directory_path() / ("rs-aids-" + std::to_string(::getpid()));
    // The process id keeps test processes running at the same time apart; a folder left under the
    // same id by an earlier run is cleared before the copy.
    fs::remove_all(root);
    fs::copy(Resources::DefaultRoot(), root, fs::copy_options::recursive);
    json level;
    {
        std::ifstream in(root / "Levels" / "Level01.json");
        level = json::parse(in);
    }
    for (json& c : level["components"])
        if (c.value("type", "") == "LevelSolution") c["fields"]["nextTapStates"] = json::array();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // simulator reads it.
    std::ofstream(root / "Levels" / "Level01.json") << level.dump();
    auto oneHint = [](int frame) {
        if (frame == 5) Press("StartButton");
        if (frame == 30) Press("HintButton");
    };
    SimRun run = Simulate({{"level", 2}}, 60, oneHint, root);
    fs::remove_all(root);
    EXPECT_TRUE(run.Hints().empty());
    EXPECT_TRUE(run.LastActive("HintMessage"));
    EXPECT_EQ(run.LastText("HintMessage"), "No crash-free win left: restart");
    // The key was never written, so the refusal did not use up one of the free hints either.
    EXPECT_EQ(run.Setting("hints_used"), -1);
}

TEST(PlayerAids, TheHintButtonHidesInTheTutorialAndOutsidePlay) {
    bool pressableInTutorial = false, pressableBeforeStart = false;
    auto probe = [&](int frame) {
        if (frame == 3) pressableBeforeStart = Button::FindPressable("HintButton") != nullptr;
        if (frame == 5) Press("StartButton");
        // Once set it stays set, so a single frame with a pressable button during the run is
        // enough to fail the test.
        if (frame > 10 && Button::FindPressable("HintButton")) pressableInTutorial = true;
    };
    // No settings are given, so the run begins as a new player does, in the tutorial.
    Simulate({}, 60, probe);
    EXPECT_FALSE(pressableBeforeStart);
    EXPECT_FALSE(pressableInTutorial);
}

TEST(PlayerAids, EveryRootCarriesItsOwnShapeOnItsBodyAndEachSocket) {
    const LevelList list = ShippedLevels();
    for (size_t i = 0; i < list.names.size(); ++i) {
        SCOPED_TRACE(list.names[i]);
        std::vector<std::vector<MeshKind>> marksPerRoot;
        std::vector<size_t> socketsPerRoot;
        // The level's roots are already in the scene at frame 3, so no start press is needed and 5
        // frames are enough. The two outer vectors grow together and share one index per root.
        auto look = [&](int frame) {
            if (frame != 3) return;
            std::vector<Root*> roots;
            Scene::Current()->FindObjectsOfType<Root>(roots);
            for (Root* root : roots) {
                std::vector<MeshRenderer*> renderers;
                root->GetGameObject()->GetComponentsInChildren<MeshRenderer>(renderers);
                std::vector<MeshKind> marks;
                for (MeshRenderer* r : renderers)
                    if (r->GetGameObject()->GetName() == "Mark") marks.push_back(r->mesh);
                marksPerRoot.push_back(marks);
                std::vector<Target*> sockets;
                root->GetGameObject()->GetComponentsInChildren<Target>(sockets);
                socketsPerRoot.push_back(sockets.size());
            }
        };
        Simulate({{"level", static_cast<int>(i) + 1}}, 5, look);
        // Without this a level where no root was found would pass, as the loop would do nothing
        // and 0 shapes would equal 0 roots.
        ASSERT_FALSE(marksPerRoot.empty());
        std::set<MeshKind> shapes;
        for (size_t r = 0; r < marksPerRoot.size(); ++r) {
            // A root with 2 sockets needs 3 marks. Being fatal, it also ensures at least one mark
            // before front() is called below.
            ASSERT_EQ(marksPerRoot[r].size(), socketsPerRoot[r] + 1) << "root " << r;  // body and sockets
            for (MeshKind k : marksPerRoot[r]) EXPECT_EQ(k, marksPerRoot[r].front()) << "root " << r;
            shapes.insert(marksPerRoot[r].front());
        }
        // The set drops duplicates, so three roots of which two share a shape give 2 against 3.
        EXPECT_EQ(shapes.size(), marksPerRoot.size()) << "two roots share a shape";
    }
}
