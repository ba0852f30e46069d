#include "UiFixture.h"

#include "platform/ui/KeepClear.h"
#include "platform/ui/LandscapeLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
void ExpectRect(UiRect actual, UiRect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct Panel {
    RectTransform* corner;   // bottom-left anchored, pivot bottom-left
    RectTransform* stretch;  // fills the canvas less a 20 px margin
    RectTransform* badge;    // top-right anchored, pivot top-right
    RectTransform* centre;   // centred in the stretched panel
};

Panel Build(UiFixture& f) {
    Panel p;
    p.corner = f.Rect("Corner", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    p.stretch = f.Rect("Stretch", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    p.badge = f.Rect("Badge", nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100});
    p.centre = f.Rect("Centre", p.stretch->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    return p;
}
}  // namespace

// The same authored layout on three screens: the reference, one of half its size (all
// scaled by a half), and a taller one (the canvas grows upward at scale 1).
TEST(UiLayout, AnchorsAndPivotsLayOutToScreenRectsOnEveryScreen) {
    struct Case {
        int width, height;
        UiRect corner, stretch, badge, centre;
    };
    const Case cases[] = {
        {1080, 1920, {10, 20, 100, 50}, {20, 20, 1040, 1880}, {870, 1810, 200, 100}, {490, 910, 100, 100}},
        {540, 960, {5, 10, 50, 25}, {10, 10, 520, 940}, {435, 905, 100, 50}, {245, 455, 50, 50}},
        {1080, 2400, {10, 20, 100, 50}, {20, 20, 1040, 2360}, {870, 2290, 200, 100}, {490, 1150, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UiFixture f(c.width, c.height);
        Panel p = Build(f);
        ExpectRect(p.corner->ScreenRect(), c.corner);
        ExpectRect(p.stretch->ScreenRect(), c.stretch);
        ExpectRect(p.badge->ScreenRect(), c.badge);
        ExpectRect(p.centre->ScreenRect(), c.centre);
        // World position is the pivot's screen position.
        Vector3 badgePivot = p.badge->GetTransform()->position();
        EXPECT_NEAR(badgePivot.x, c.badge.x + c.badge.width, 1e-3f);
        EXPECT_NEAR(badgePivot.y, c.badge.y + c.badge.height, 1e-3f);
        ExpectRect(ScreenRectOf(*p.centre->GetGameObject()), c.centre);
    }
}

// The screen changes between frames: the next frame's layout follows it, keeping a move
// made through the Transform (a tween) as an offset from the anchors.
TEST(UiLayout, AScreenChangeRelaysOutAndKeepsMovesMadeThroughTheTransform) {
    UiFixture f;
    Panel p = Build(f);
    Transform* badge = p.badge->GetTransform();
    badge->SetPosition(badge->position() + Vector3{-100, 0, 0});
    f.Frames(1);
    EXPECT_EQ(p.badge->anchoredPosition, (Vector2{-110, -10}));
    Screen::SetSize(1080, 2400);
    f.Frames(1);
    ExpectRect(p.badge->ScreenRect(), {770, 2290, 200, 100});
    ExpectRect(p.stretch->ScreenRect(), {20, 20, 1040, 2360});

    // Writing the anchored position moves it at the next layout; SetAnchoredPosition at once.
    p.badge->anchoredPosition = {-10, -10};
    f.Frames(1);
    ExpectRect(p.badge->ScreenRect(), {870, 2290, 200, 100});
    p.corner->SetAnchoredPosition({0, 0});
    ExpectRect(p.corner->ScreenRect(), {0, 0, 100, 50});
}

TEST(UiLayout, ScaleAndRotationTurnAboutThePivotAndWidthCanBeSet) {
    UiFixture f;
    Panel p = Build(f);
    Transform* t = p.corner->GetTransform();
    t->SetLocalScale({2, 2, 1});
    ExpectRect(p.corner->ScreenRect(), {10, 20, 200, 100});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(Quaternion::Euler(0, 0, 90));  // counter-clockwise about the bottom-left
    ExpectRect(p.corner->ScreenRect(), {-40, 20, 50, 100});

    // Hit tests follow the turned rectangle, not its bounds; a rectangle scaled to nothing
    // holds no point.
    t->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    EXPECT_TRUE(p.corner->ContainsScreenPoint({10 + 17.7f, 20 + 53.0f}));
    EXPECT_FALSE(p.corner->ContainsScreenPoint({10 + 60, 20 + 10}));  // inside the bounds only
    t->SetLocalRotation(Quaternion::Identity());
    t->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(p.corner->ContainsScreenPoint({10, 20}));
    t->SetLocalScale({1, 1, 1});

    p.stretch->SetWidth(100);
    EXPECT_NEAR(p.stretch->Size().x, 100, 1e-4f);
    EXPECT_NEAR(p.stretch->Size().y, 1880, 1e-4f);
}

// Insets (a notch, a home bar) move the interface inside the safe area, and shrink it when
// the reference no longer fits; backdrops still cover the whole screen.
TEST(UiLayout, TheInterfaceKeepsInsideTheSafeAreaAndBackdropsCoverTheScreen) {
    struct Case {
        int width, height;
        ScreenInsets insets;
        UiRect corner, stretch, badge;
    };
    const Case cases[] = {
        // A tall phone with a notch and a home bar: the same scale, moved in.
        {1080, 2340, {0, 0, 100, 40}, {10, 60, 100, 50}, {20, 20, 1040, 2300}, {870, 2130, 200, 100}},
        // A notch that leaves less than the reference's height: scaled to fit (0.9).
        {1080, 1920, {0, 0, 192, 0}, {9, 18, 90, 45}, {18, 18, 1044, 1884}, {891, 1629, 180, 90}},
        // Landscape, the notch at the left.
        {2400, 1080, {120, 0, 0, 0}, {125.625f, 11.25f, 56.25f, 28.125f}, {11.25f, 11.25f, 2377.5f, 1057.5f},
         {2281.875f, 1018.125f, 112.5f, 56.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UiFixture f(c.width, c.height);
        Screen::SetSafeAreaInsets(c.insets);
        f.Frames(1);
        Panel p = Build(f);
        f.Frames(1);
        ExpectRect(p.corner->ScreenRect(), c.corner);
        ExpectRect(p.stretch->ScreenRect(), c.stretch);
        ExpectRect(p.badge->ScreenRect(), c.badge);
        Screen::SetSafeAreaInsets({});
    }
}

TEST(UiLayout, InsetsThatLeaveNoRoomAreScaledDown) {
    UiFixture f(100, 200);
    Screen::SetSafeAreaInsets({-5, NAN, 150, 150});
    PixelRect safe = Screen::SafeArea();
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.width, 100);
    EXPECT_NEAR(safe.height, 1, 1e-4f);
    EXPECT_NEAR(safe.y, 99.5f, 1e-4f);
    Screen::SetSafeAreaInsets({});
}

// The level's part of the screen keeps out of the insets as the interface does: below the
// header, which the notch moved down, and above the home bar.
TEST(UiLayout, TheLevelsFreePartOfTheScreenKeepsOutOfTheInsets) {
    UiFixture f(1080, 2340);
    Screen::SetSafeAreaInsets({0, 0, 100, 60});
    RectTransform* header = f.Rect("Header", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {1000, 200});
    header->GetGameObject()->AddComponent<KeepClear>();
    f.Frames(1);
    ExpectRect(KeepClear::FreeScreenRect(0.5f), {0, 60, 1080, 2340 - 100 - 20 - 200 - 60});
    header->GetGameObject()->SetActive(false);
    ExpectRect(KeepClear::FreeScreenRect(0.5f), {0, 60, 1080, 2340 - 160});
}

// On a dense short screen the reference's height would shrink the interface below its size
// in dp; the floor keeps it, and a rectangle with a landscape layout takes it while the
// screen is wider than tall and gives it back when the screen turns.
TEST(UiLayout, AFloorInDpKeepsTheSizeAndALandscapeLayoutFollowsTheScreen) {
    UiFixture f(2400, 1080);
    Screen::SetPixelsPerDp(2.625f);
    EXPECT_NEAR(f.canvas->ScaleFactor(), 0.5625f, 1e-5f) << "no floor: a 150 button is 32 dp";
    f.canvas->minDpPerUnit = 1.0f / 3;
    EXPECT_NEAR(f.canvas->ScaleFactor(), 0.875f, 1e-5f);
    RectTransform* gear = f.Rect("Gear", nullptr, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {150, 150});
    RectTransform* play = f.Rect("Play", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -600}, {600, 190});
    auto* turned = play->GetGameObject()->AddComponent<LandscapeLayout>();
    turned->anchorMin = turned->anchorMax = turned->pivot = {0.5f, 0};
    turned->anchoredPosition = {0, 60};
    turned->sizeDelta = {600, 190};
    f.Frames(1);
    ExpectRect(gear->ScreenRect(), {2233.75f, 913.75f, 131.25f, 131.25f});
    const UiRect landscape{937.5f, 52.5f, 525, 166.25f};
    ExpectRect(play->ScreenRect(), landscape);

    Screen::SetSize(1080, 2340);  // turned to portrait: the fit (1) is above the floor
    f.Frames(1);
    ExpectRect(play->ScreenRect(), {240, 475, 600, 190});
    EXPECT_EQ(play->anchorMin, (Vector2{0.5f, 0.5f}));
    Screen::SetSize(2400, 1080);
    f.Frames(1);
    ExpectRect(play->ScreenRect(), landscape);
    Screen::SetPixelsPerDp(1);
}

// A frame in which nothing the layout reads changed lays nothing out; each kind of change
// lays out again in the next frame, and its result shows then.
TEST(UiLayout, TheInterfaceIsLaidOutOnlyAfterAChange) {
    UiFixture f;
    Panel p = Build(f);
    auto* text = GameObject::Create("Text", f.canvas->GetTransform())->AddComponent<TextLabel>();
    f.Frames(2);
    const uint64_t& layouts = Engine::Current()->canvases.layouts;
    uint64_t before = layouts;
    f.Frames(3);
    EXPECT_EQ(layouts, before) << "at rest";

    struct Change {
        const char* what;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"a field written", [&] { p.corner->sizeDelta = {300, 50}; }},
        {"a move through the transform", [&] { p.badge->GetTransform()->SetLocalPosition({1, 2, 0}); }},
        {"a new parent", [&] { p.centre->GetTransform()->SetParent(f.canvas->GetTransform()); }},
        {"an activation", [&] { p.stretch->GetGameObject()->SetActive(false); }},
        {"a text", [&] { text->SetText("12"); }},
        {"the screen", [&] { Screen::SetSize(1080, 2400); }},
        {"the insets", [&] { Screen::SetSafeAreaInsets({0, 0, 50, 0}); }},
        {"a canvas field", [&] { f.canvas->referenceResolution = {1080, 2000}; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        before = layouts;
        f.Frames(1);
        EXPECT_GT(layouts, before);
        before = layouts;
        f.Frames(1);
        EXPECT_EQ(layouts, before) << "and then at rest again";
    }
}

// The free part is kept between frames but follows a mark that moves without a layout
// (a tween on an object above it).
TEST(UiLayout, TheFreePartFollowsAMarkMovedFromAbove) {
    UiFixture f(1080, 1920);
    GameObject* holder = f.Rect("Holder", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetGameObject();
    RectTransform* header = f.Rect("Header", holder->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1000, 200});
    header->GetGameObject()->AddComponent<KeepClear>();
    f.Frames(1);
    ExpectRect(KeepClear::FreeScreenRect(0.5f), {0, 0, 1080, 1920 - 200});
    holder->GetTransform()->SetLocalScale({1, 0.5f, 1});  // about the screen's middle
    ExpectRect(KeepClear::FreeScreenRect(0.5f), {0, 0, 1080, 960 + 480 - 100});
}
