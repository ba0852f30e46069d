/*
 * Exercises the wallet through its static calls and checks four things after each: the amount in
 * memory, the persisted amount, the texts on screen, and the order of events and sounds. Build
 * persists the starting balances, assembles texts and manager under an inactive holder, and then
 * activates the holder so that set-up runs with every field filled. Events and sounds arrive in
 * the fixture's trace as strings, which Build clears at its end. Tests that need a second wallet
 * destroy the first holder before calling Build again.
 */
#include <gtest/gtest.h>
#include "tests/support/LogCapture.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/meta/CurrencyManager.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/meta/MetaFixture.h"

using namespace meta_test;

namespace {

constexpr CurrencyType kMain = CurrencyType::MainCurrency;
constexpr CurrencyType kSide = CurrencyType::SideCurrency;

// Describes how Build arranges the texts. The first panel matters most, because its own active
// flag decides whether the currency display exists at all.
struct Layout {
    int texts = 2;
    bool firstParentActive = true;
    bool secondParentActive = true;
    bool firstUnderHolder = true;  // false: the first text is a top object
    bool firstPanelInHiddenGroup = false;  // the first panel active under an inactive object
};

// The wallet with one text per currency, each under a panel of its own, set up together
// as a scene load does.
class CurrencyManagerTest : public MetaFixture {
protected:
    CurrencyManagerTest() { StartServices(); }

    // Stored amounts are written before anything is created, since the manager reads them when it
    // is set up. The parents and texts lists are appended to and not cleared, so a test that
    // builds repeatedly and reads them by index must empty them first.
    void Build(std::vector<std::pair<std::string, int>> stored = {}, Layout layout = Layout{}) {
        for (auto& [k, v] : stored) Prefs::SetInt(k, v);
        GameObject* holder = GameObject::Create("Holder");
        // While the holder is inactive, the components added below it are not set up, which leaves
        // time to fill in the manager's lists.
        holder->SetActive(false);
        for (int i = 0; i < layout.texts; ++i) {
            Transform* above = holder->GetTransform();
            if (i == 0 && layout.firstPanelInHiddenGroup) {
                GameObject* group = GameObject::Create("Group", above);
                group->SetActive(false);
                above = group->GetTransform();
            }
            GameObject* parent = GameObject::Create("Panel" + std::to_string(i), above);
            // A null parent makes the text a top object, so it is outside the holder and is not
            // destroyed with it.
            Transform* under = i == 0 && !layout.firstUnderHolder ? nullptr : parent->GetTransform();
            auto* label = GameObject::Create("Text" + std::to_string(i), under)->AddComponent<TextLabel>();
            // A mark that shows later whether the manager wrote to this text.
            label->SetText("authored");
            if (i == 0) parent->SetActive(layout.firstParentActive);
            if (i == 1) parent->SetActive(layout.secondParentActive);
            parents.push_back(parent);
            texts.push_back(label);
        }
        manager = GameObject::Create("CurrencyManager", holder->GetTransform())->AddComponent<CurrencyManager>();
        for (TextLabel* t : texts) manager->currencyTexts.push_back(t);
        // Both sound lists are indexed by currency, main first and side second.
        manager->currencyEarnSfxs = {Sound("earnMain"), Sound("earnSide")};
        manager->currencySpendSfxs = {Sound("spendMain"), Sound("spendSide")};
        manager->currencyNotEnoughSfx = Sound("notEnough");
        holder->SetActive(true);
        trace.clear();
    }
    static std::optional<int> Stored(CurrencyType type) {
        const std::string_view key = kCurrencyTypeNames[static_cast<size_t>(type)];
        // An absent key gives nullopt, which keeps "never written" apart from a stored 0.
        if (!Prefs::HasKey(key)) return std::nullopt;
        return Prefs::GetInt(key);
    }
    using Trace = std::vector<std::string>;

    CurrencyManager* manager = nullptr;
    std::vector<GameObject*> parents;
    std::vector<TextLabel*> texts;
};

TEST_F(CurrencyManagerTest, FreshInstallReadsZeroAndShowsIt) {
    Build();
    EXPECT_EQ(CurrencyManager::instance.Get(), manager);
    EXPECT_EQ(CurrencyManager::Get(kMain), 0);
    EXPECT_EQ(CurrencyManager::Get(kSide), 0);
    EXPECT_EQ(texts[0]->GetText(), "0");
    EXPECT_EQ(texts[1]->GetText(), "0");
    EXPECT_FALSE(Stored(kMain));
    EXPECT_FALSE(Stored(kSide));
}

TEST_F(CurrencyManagerTest, SetUpReadsEachPersistedAmount) {
    Build({{"MainCurrency", 120}, {"SideCurrency", 7}});
    EXPECT_EQ(CurrencyManager::Get(kMain), 120);
    EXPECT_EQ(CurrencyManager::Get(kSide), 7);
    EXPECT_EQ(texts[0]->GetText(), "120");
    EXPECT_EQ(texts[1]->GetText(), "7");
}

// Each row starts a fresh wallet at the given balances and makes one call.
TEST_F(CurrencyManagerTest, EarningAndSpending) {
    enum class Op { Add, Spend };
    struct Case {
        const char* what;
        int main, side;  // persisted before set-up
        Op op;
        int amount;
        CurrencyType type;
        bool silent;
        bool result;  // TrySpend only
        int mainAfter, sideAfter;
        // nullopt means that the key must not exist, so a change to one currency may not write the
        // other.
        std::optional<int> mainStored, sideStored;
        Trace trace;
    };
    // A silent change skips the event, the sound and the write, but a refused spend sounds either
    // way. Amounts of 0 or below do nothing, and TrySpend then returns false without a sound.
    // Adding stops at the largest int: INT_MAX - 1 plus 5 gives INT_MAX and still counts as an
    // increase.
    const Case cases[] = {
        {"add 50 from nothing", 0, 0, Op::Add, 50, kMain, false, false, 50, 0, 50, std::nullopt,
         {"event OnMainCurrencyIncreased", "sound earnMain"}},
        {"a side add raises the main event", 0, 5, Op::Add, 30, kSide, false, false, 0, 35, std::nullopt, 35,
         {"event OnMainCurrencyIncreased", "sound earnSide"}},
        {"a silent add stays in memory", 10, 0, Op::Add, 5, kMain, true, false, 15, 0, 10, std::nullopt, {}},
        {"add 0", 50, 0, Op::Add, 0, kMain, false, false, 50, 0, 50, std::nullopt, {}},
        {"add a negative amount", 50, 0, Op::Add, -5, kMain, false, false, 50, 0, 50, std::nullopt, {}},
        {"spend the whole balance", 50, 0, Op::Spend, 50, kMain, false, true, 0, 0, 0, std::nullopt,
         {"event OnMainCurrencyDecreased", "sound spendMain"}},
        {"spend one more than the balance", 50, 0, Op::Spend, 51, kMain, false, false, 50, 0, 50, std::nullopt,
         {"sound notEnough"}},
        {"a silent refusal still sounds", 50, 0, Op::Spend, 51, kMain, true, false, 50, 0, 50, std::nullopt,
         {"sound notEnough"}},
        {"a silent spend stays in memory", 50, 0, Op::Spend, 10, kMain, true, true, 40, 0, 50, std::nullopt, {}},
        {"a side spend raises the main event", 0, 9, Op::Spend, 4, kSide, false, true, 0, 5, std::nullopt, 5,
         {"event OnMainCurrencyDecreased", "sound spendSide"}},
        {"spend 0", 50, 0, Op::Spend, 0, kMain, false, false, 50, 0, 50, std::nullopt, {}},
        {"spend a negative amount", 50, 0, Op::Spend, -3, kMain, false, false, 50, 0, 50, std::nullopt, {}},
        {"an add past the largest amount holds there", INT_MAX - 1, 0, Op::Add, 5, kMain, false, false, INT_MAX,
         0, INT_MAX, std::nullopt, {"event OnMainCurrencyIncreased", "sound earnMain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        std::vector<std::pair<std::string, int>> stored;
        // A zero balance is left unwritten, so the expected nullopt holds for the currency a case
        // does not touch.
        if (c.main) stored.emplace_back("MainCurrency", c.main);
        if (c.side) stored.emplace_back("SideCurrency", c.side);
        // Build appends, so without this the indexes 0 and 1 would still point at the previous
        // case's texts.
        parents.clear();
        texts.clear();
        Build(stored);
        Frames(1);  // a frame of its own for each case: effects keep a cooldown on the clock
        trace.clear();
        if (c.op == Op::Add) {
            CurrencyManager::Add(c.amount, c.type, c.silent);
        } else {
            EXPECT_EQ(CurrencyManager::TrySpend(c.amount, c.type, c.silent), c.result);
        }
        EXPECT_EQ(CurrencyManager::Get(kMain), c.mainAfter);
        EXPECT_EQ(CurrencyManager::Get(kSide), c.sideAfter);
        EXPECT_EQ(Stored(kMain), c.mainStored);
        EXPECT_EQ(Stored(kSide), c.sideStored);
        EXPECT_EQ(trace, c.trace);
        // The texts show what is in memory, silent changes included.
        EXPECT_EQ(texts[0]->GetText(), std::to_string(c.mainAfter));
        EXPECT_EQ(texts[1]->GetText(), std::to_string(c.sideAfter));
        // The manager's parent is the holder, so this removes the whole wallet and the next case
        // sets up its own.
        Scene::Current()->Destroy(manager->GetGameObject()->ParentObject());
    }
}

// Differs from TrySpend at the boundary: with a balance of 50, IsEnough(50) is false although
// spending 50 succeeds. For the same reason 0 is not enough for an empty side balance.
TEST_F(CurrencyManagerTest, EnoughMeansStrictlyMoreThanTheAmount) {
    Build({{"MainCurrency", 50}});
    struct Case {
        int amount;
        bool enough;
    };
    for (const Case& c : {Case{49, true}, Case{50, false}, Case{51, false}, Case{0, true}}) {
        EXPECT_EQ(CurrencyManager::IsEnough(c.amount, kMain), c.enough) << c.amount;
    }
    EXPECT_FALSE(CurrencyManager::IsEnough(0, kSide));
    EXPECT_TRUE(trace.empty());
}

TEST_F(CurrencyManagerTest, ASilentChangeIsLostAtTheNextStartUnlessALaterOneWritesIt) {
    Build({{"MainCurrency", 10}});
    CurrencyManager::Add(5, kMain, true);
    EXPECT_EQ(Stored(kMain), 10);
    Scene::Current()->Destroy(manager->GetGameObject()->ParentObject());
    // Builds without new stored amounts, so the manager reads the 10 still persisted and the 5
    // held only in memory is gone.
    Build();
    EXPECT_EQ(CurrencyManager::Get(kMain), 10);

    CurrencyManager::Add(5, kMain, true);
    // The write stores the whole balance and not just the amount added: 10 + 5 + 1 = 16.
    CurrencyManager::Add(1, kMain, false);  // writes the silent part along with its own
    EXPECT_EQ(Stored(kMain), 16);
}

TEST_F(CurrencyManagerTest, AnInactiveFirstPanelSwitchesTheWholeDisplayOff) {
    Build({{"MainCurrency", 50}}, Layout{.firstParentActive = false});
    // The first panel's flag removes the second panel and the manager too, so no instance remains
    // for the static calls.
    EXPECT_FALSE(parents[0]->IsAlive());
    EXPECT_FALSE(parents[1]->IsAlive());
    EXPECT_FALSE(manager->IsAlive());
    EXPECT_EQ(CurrencyManager::instance.Get(), nullptr);

    // Nothing to act on: each operation reports it and changes nothing.
    LogCapture log;
    EXPECT_EQ(CurrencyManager::Get(kMain), 0);
    EXPECT_FALSE(CurrencyManager::IsEnough(1, kMain));
    CurrencyManager::Add(10, kMain, false);
    EXPECT_FALSE(CurrencyManager::TrySpend(10, kMain, false));
    // One error for each of the calls to Get, IsEnough, Add and TrySpend.
    EXPECT_EQ(log.Count(LogSeverity::Error), 4);
    EXPECT_TRUE(log.Contains("CurrencyManager.Add: the currency manager is not set up."));
    // The persisted 50 survives the missing manager, even though Get answered 0.
    EXPECT_EQ(Stored(kMain), 50);
    EXPECT_TRUE(trace.empty());
}

TEST_F(CurrencyManagerTest, OnlyTheFirstTextsOwnPanelIsTheSwitch) {
    struct Case {
        const char* what;
        Layout layout;
    };
    const Case cases[] = {
        {"the second panel inactive", Layout{.secondParentActive = false}},
        {"no currency texts", Layout{.texts = 0}},
        {"a first text without a parent", Layout{.firstUnderHolder = false}},
        // Its own flag decides, not whether something above it is active.
        {"the first panel active in a hidden group", Layout{.firstPanelInHiddenGroup = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parents.clear();
        texts.clear();
        Build({}, c.layout);
        EXPECT_EQ(CurrencyManager::instance.Get(), manager);
        for (GameObject* p : parents) EXPECT_TRUE(p->IsAlive());
        CurrencyManager::Add(3, kMain, false);
        EXPECT_EQ(CurrencyManager::Get(kMain), 3);
        // Removes the 3 just earned, which the next case would otherwise start with.
        Prefs::DeleteAll();
        Scene::Current()->Destroy(manager->GetGameObject()->ParentObject());
        // Needed for the case whose first text is a top object, which destroying the holder does
        // not reach.
        for (TextLabel* t : texts) Scene::Current()->Destroy(t->GetGameObject());
    }
}

TEST_F(CurrencyManagerTest, TextsArePairedWithCurrenciesByIndexAsFarAsBothGo) {
    // One text for two currencies: the main currency gets it, and the side currency works without
    // a display.
    Build({{"SideCurrency", 4}}, Layout{.texts = 1});
    EXPECT_EQ(texts[0]->GetText(), "0");
    CurrencyManager::Add(2, kSide, false);  // no text of its own: changes unseen
    EXPECT_EQ(CurrencyManager::Get(kSide), 6);
    EXPECT_EQ(texts[0]->GetText(), "0");
    Scene::Current()->Destroy(manager->GetGameObject()->ParentObject());

    parents.clear();
    texts.clear();
    Prefs::DeleteAll();
    // Three texts for two currencies: the third has no partner and must keep its authored text.
    Build({}, Layout{.texts = 3});
    CurrencyManager::Add(8, kMain, false);
    CurrencyManager::Add(9, kSide, false);
    EXPECT_EQ(texts[0]->GetText(), "8");
    EXPECT_EQ(texts[1]->GetText(), "9");
    EXPECT_EQ(texts[2]->GetText(), "authored");
}

// A change to the side currency raises the main currency's events instead, as the table above
// shows, so a listener on the side events hears nothing.
TEST_F(CurrencyManagerTest, TheSideEventsAreNeverRaised) {
    Build({{"SideCurrency", 20}});
    int side = 0;
    EventManager::SubscribeOnSideCurrencyIncreased(Callback::Free([&] { ++side; }));
    EventManager::SubscribeOnSideCurrencyDecreased(Callback::Free([&] { ++side; }));
    CurrencyManager::Add(1, kSide, false);
    Frames(1);
    EXPECT_TRUE(CurrencyManager::TrySpend(5, kSide, false));
    EXPECT_EQ(side, 0);
}

}  // namespace
