#include "UiFixture.h"
#include "tests/support/LogCapture.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The game's side: what its tap test sees each frame.
class TapReader final : public Component {
    RS_COMPONENT(TapReader)
public:
    std::vector<int> downFrames;
    void Update() override {
        if (Input::GetPointerDown()) downFrames.push_back(Time::FrameCount());
    }
};

// A button target with operations reachable by name.
class Panel final : public Component {
    RS_COMPONENT(Panel)
public:
    std::vector<std::string> calls;
    static void Reflect(TypeBuilder<Panel>& t) { t.Operation("StartLevel", &Panel::StartLevel); }
    void StartLevel() { calls.push_back(GetGameObjectName()); }
};
RS_REGISTER_COMPONENT(TapReader, Component)
RS_REGISTER_COMPONENT(Panel, Component)

struct RoutingFixture : UiFixture {
    TapReader* game = GameObject::Create("Level")->AddComponent<TapReader>();
    Panel* target = GameObject::Create("Target")->AddComponent<Panel>();
    RoutingFixture() {
        auto* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
    }
    // A 200 x 100 button centred at (x, y) on the reference screen, calling target by name.
    Button* MakeButton(const char* name, float x, float y, Transform* parent = nullptr) {
        RectTransform* rt = Rect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, {x, y}, {200, 100});
        auto* b = rt->GetGameObject()->AddComponent<Button>();
        b->onClick.push_back({Ref<Component>(target), "StartLevel"});
        return b;
    }
    void Press(Vector2 p) {
        Input::InjectPointerDown(p);
        Frames(1);
    }
};
}  // namespace

TEST(ButtonRouting, APressOnAButtonClicksItAndNeverReachesTheTapTest) {
    RoutingFixture f;
    Button* start = f.MakeButton("Start", 540, 300);
    int runtime = 0;
    start->AddListener(Callback::Free([&runtime] { ++runtime; }));
    f.Frames(1);

    f.Press({600, 320});  // frame 1: inside
    EXPECT_EQ(f.target->calls, (std::vector<std::string>{"Target"}));
    EXPECT_EQ(runtime, 1);
    EXPECT_TRUE(f.game->downFrames.empty());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{600, 320}));

    f.Press({540, 700});  // frame 2: outside, the game gets it
    EXPECT_EQ(f.target->calls.size(), 1u);
    EXPECT_EQ(f.game->downFrames, (std::vector<int>{2}));
}

// Later in hierarchy order is drawn on top, a higher canvas sorting order above that; only
// the topmost button under the press is clicked.
TEST(ButtonRouting, TheTopmostButtonTakesThePress) {
    RoutingFixture f;
    Button* below = f.MakeButton("Below", 540, 300);
    Button* above = f.MakeButton("Above", 600, 300);
    int belowClicks = 0, aboveClicks = 0;
    below->AddListener(Callback::Free([&] { ++belowClicks; }));
    above->AddListener(Callback::Free([&] { ++aboveClicks; }));
    f.Frames(1);
    f.Press({570, 300});
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);

    // A second canvas, earlier in the scene but sorted higher, wins over both.
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
    overlay->sortingOrder = 5;
    overlay->GetTransform()->SetSiblingIndex(0);
    Button* popup = f.MakeButton("Popup", 570, 300, overlay->GetTransform());
    int popupClicks = 0;
    popup->AddListener(Callback::Free([&] { ++popupClicks; }));
    f.Press({570, 300});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(aboveClicks, 1);
}

// A locked (non-interactable) button on top is hit but not clicked: the button beneath does
// not get the press either, and the press reaches the game as any tap. A canvas group that
// does not block presses lets them through to what lies below.
TEST(ButtonRouting, ALockedButtonClicksNothingAndLetsThePressReachTheGame) {
    RoutingFixture f;
    Button* below = f.MakeButton("Below", 540, 300);
    Button* locked = f.MakeButton("Locked", 540, 300);
    int belowClicks = 0;
    below->AddListener(Callback::Free([&] { ++belowClicks; }));
    locked->interactable = false;
    f.Frames(1);
    f.Press({540, 300});
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(f.target->calls.empty());
    EXPECT_EQ(f.game->downFrames, (std::vector<int>{1}));

    // Locked through a canvas group above it: the same.
    locked->interactable = true;
    auto* group = locked->GetGameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(locked->IsInteractable());
    f.Press({540, 300});
    EXPECT_TRUE(f.target->calls.empty());
    EXPECT_EQ(f.game->downFrames.size(), 2u);

    group->blocksRaycasts = false;
    f.Press({540, 300});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(f.game->downFrames.size(), 2u);
}

// Inactive buttons are not there; without a dispatcher and an input module nothing is routed.
TEST(ButtonRouting, InactiveButtonsAndAMissingDispatcherOrModuleRouteNothing) {
    RoutingFixture f;
    Button* hidden = f.MakeButton("Hidden", 540, 300);
    hidden->GetGameObject()->SetActive(false);
    f.Frames(1);
    f.Press({540, 300});
    EXPECT_EQ(f.game->downFrames, (std::vector<int>{1}));

    hidden->GetGameObject()->SetActive(true);
    StandaloneInputModule::Current()->SetEnabled(false);
    f.Press({540, 300});
    EXPECT_TRUE(f.target->calls.empty());
    EXPECT_EQ(f.game->downFrames.size(), 2u);

    EXPECT_EQ(StandaloneInputModule::Current(), nullptr);  // none enabled now
    f.scene.Destroy(EventSystem::Current());
    f.scene.FindObjectOfType<StandaloneInputModule>(true)->SetEnabled(true);
    f.Press({540, 300});
    EXPECT_TRUE(f.target->calls.empty());
    EXPECT_EQ(f.game->downFrames.size(), 3u);
}

// A persistent call to a destroyed target is skipped, one to an unknown operation is
// reported; a listener may destroy the button while it is being clicked.
TEST(ButtonRouting, ClickSurvivesMissingTargetsUnknownOperationsAndSelfDestruction) {
    RoutingFixture f;
    Button* b = f.MakeButton("Start", 540, 300);
    auto* gone = GameObject::Create("Gone")->AddComponent<Panel>();
    b->onClick.push_back({Ref<Component>(gone), "StartLevel"});
    b->onClick.push_back({Ref<Component>(f.target), "NoSuchOperation"});
    f.scene.Destroy(gone->GetGameObject());
    int after = 0;
    b->AddListener(Callback::Free([&] { f.scene.Destroy(b->GetGameObject()); }));
    b->AddListener(Callback::Free([&] { ++after; }));
    LogCapture log;
    b->Click();
    EXPECT_EQ(f.target->calls.size(), 1u);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    EXPECT_TRUE(log.Contains("Button 'Start': Panel has no operation 'NoSuchOperation'"));
}

// The simulator's press: the first pressable button of that name in hierarchy order.
TEST(ButtonRouting, FindPressableSkipsInactiveAndLockedButtons) {
    RoutingFixture f;
    Button* inactive = f.MakeButton("Restart", 100, 100);
    Button* locked = f.MakeButton("Restart", 300, 100);
    Button* usable = f.MakeButton("Restart", 500, 100);
    f.MakeButton("Other", 700, 100);
    inactive->GetGameObject()->SetActive(false);
    locked->interactable = false;
    EXPECT_EQ(Button::FindPressable("Restart"), usable);
    EXPECT_EQ(Button::FindPressable("Missing"), nullptr);
    usable->GetGameObject()->SetActive(false);
    EXPECT_EQ(Button::FindPressable("Restart"), nullptr);
}

// Authored calls are fields: a copied panel's button calls the copy of its target, and a
// target outside the copied tree stays the same.
TEST(ButtonRouting, ACopiedPanelsButtonCallsTheCopiesOfItsTargets) {
    RoutingFixture f;
    auto* panel = GameObject::Create("Win");
    auto* own = panel->AddComponent<Panel>();
    auto* b = GameObject::Create("Restart", panel->GetTransform())->AddComponent<Button>();
    b->onClick.push_back({Ref<Component>(own), "StartLevel"});
    b->onClick.push_back({Ref<Component>(f.target), "StartLevel"});
    b->interactable = false;

    GameObject* copy = f.scene.Instantiate(*panel);
    copy->SetName("WinCopy");
    auto* copied = copy->GetComponentInChildren<Button>();
    EXPECT_FALSE(copied->interactable);
    copied->Click();
    EXPECT_EQ(copy->GetComponent<Panel>()->calls, (std::vector<std::string>{"WinCopy"}));
    EXPECT_TRUE(own->calls.empty());
    EXPECT_EQ(f.target->calls, (std::vector<std::string>{"Target"}));
}
