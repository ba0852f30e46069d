/*
 * Supplies the world and the small helpers that the guide tests share. The GuideWorld constructor
 * creates the objects and connects their references; a test can then add markers, move things,
 * raise the level-built event and run frames before it reads back the hand, the arrows or the
 * overlay. It works as a plain local, for tests that need a fresh world for each case, or through
 * GuideFixture in a TEST_F. Event handlers are held statically, so they are cleared when a world
 * is built and again when it goes.
 */
#pragma once
// A scene with a set-up tween scheduler, a main camera and the guide overlay as the main
// scene holds it: the guide with its "Spot" child, its cursor (two hands) and a scenario
// container. The clock runs 1/64 s a frame, so progress values are exact binary fractions.
#include "game/flow/EventManager.h"
#include "kit/guide/ZestCursor.h"
#include "kit/guide/ZestGuide.h"
#include "kit/guide/ZestGuideMarker.h"
#include "kit/tween/ZestTween.h"
#include "kit/tween/ZestTweener.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace guide_test {

inline constexpr double kDt = 1.0 / 64.0;
// Has to stay the inverse of kDt, so that running this many frames is exactly one second.
inline constexpr int kFramesPerSecond = 64;

// The raw pointers refer to objects owned by the scene and are valid only while the world and
// those objects exist.
struct GuideWorld {
    GuideWorld() : loop(scene, std::make_unique<FixedClock>(kDt)) {
        Screen::SetSize(1080, 1920);
        EventManager::Clear();

        GameObject* tweenGo = GameObject::Create("ZestTween");
        // Kept inactive until the curves are set, so that the component's set-up finds them when
        // the object is activated.
        tweenGo->SetActive(false);
        auto* zt = tweenGo->AddComponent<Zestworks::ZestTween>();
        zt->curves = std::make_shared<Zestworks::ZestCurves>();
        tweenGo->SetActive(true);

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();

        GameObject* guideGo = GameObject::Create("ZestGuide");
        guide = guideGo->AddComponent<Zestworks::ZestGuide>();

        GameObject* spotGo = GameObject::Create("Spot", guideGo->GetTransform());
        spot = spotGo->AddComponent<CanvasGroup>();
        spot->alpha = 0;
        spotGo->AddComponent<Image>()->shape = "spot";

        GameObject* cursorGo = GameObject::Create("Cursor", guideGo->GetTransform());
        cursor = cursorGo->AddComponent<Zestworks::ZestCursor>();
        released = GameObject::Create("Released", cursorGo->GetTransform());
        pressed = GameObject::Create("Pressed", cursorGo->GetTransform());
        // Starts with just the released hand active, the state HandPressed reports as not pressed.
        pressed->SetActive(false);
        cursor->Released = released;
        cursor->Pressed = pressed;

        scenario = GameObject::Create("Scenario", guideGo->GetTransform())->GetTransform();
        guide->cursor = cursor;
        guide->scenarioTransform = scenario;
    }
    ~GuideWorld() { EventManager::Clear(); }

    // A marker with its "Arrow" (image and rectangle) and "Number" (label) children.
    Zestworks::ZestGuideMarker* AddMarker(Zestworks::MarkerType type, Vector3 localPosition,
                                          Zestworks::SpotType spotType = Zestworks::SpotType::Following) {
        // Markers become children of the scenario in the order of the calls, and that order
        // decides their numbers. The position is relative to the scenario, not to the world.
        GameObject* go = GameObject::Create("Marker", scenario);
        go->GetTransform()->SetLocalPosition(localPosition);
        auto* m = go->AddComponent<Zestworks::ZestGuideMarker>();
        m->markerType = type;
        m->spotType = spotType;
        GameObject* arrow = GameObject::Create("Arrow", go->GetTransform());
        // The width is only a starting value: a refresh stretches the arrow of a drag to reach its
        // drop point, while the height of 24 stays.
        arrow->AddComponent<RectTransform>()->sizeDelta = {10, 24};
        arrow->AddComponent<Image>();
        GameObject::Create("Number", go->GetTransform())->AddComponent<TextLabel>();
        return m;
    }

    // The marker's own arrow image, whether or not a refresh has looked it up yet.
    static Image* ArrowOf(const Zestworks::ZestGuideMarker* m) {
        return m->GetTransform()->Find("Arrow")->GetGameObject()->GetComponent<Image>();
    }

    void BuildLevel() { EventManager::RaiseOnLevelBuilt(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    int NextFrame() const { return loop.NextFrame(); }

    // Creates the target outside the guide's hierarchy, so moving the overlay or the scenario does
    // not carry it along.
    Transform* MakeTarget(const char* name, Vector3 position) {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetPosition(position);
        return t;
    }
    Vector3 HandPosition() const { return cursor->GetTransform()->position(); }
    Vector3 ScreenOf(Vector3 world) const { return camera->WorldToScreenPoint(world); }
    // Looks at both hands, so a state with both of them active does not pass for pressed.
    bool HandPressed() const { return pressed->ActiveSelf() && !released->ActiveSelf(); }
    bool GuideShown() const { return guide->GetGameObject()->ActiveSelf(); }

    // Must stay above the loop: members are built in the order they are declared, and the loop's
    // initializer uses the scene.
    Scene scene;
    FrameLoop loop;
    Camera* camera = nullptr;
    Zestworks::ZestGuide* guide = nullptr;
    Zestworks::ZestCursor* cursor = nullptr;
    CanvasGroup* spot = nullptr;
    GameObject* released = nullptr;
    GameObject* pressed = nullptr;
    Transform* scenario = nullptr;
};

// The test framework creates a new fixture object for each test, so each TEST_F starts with a
// world of its own.
class GuideFixture : public ::testing::Test, public GuideWorld {};

// A condition the test switches, owned by nobody.
struct Switch {
    // The condition made below captures this object's address and reads the flag on each call. The
    // Switch therefore has to stay in place and outlive the condition, but may be flipped at any
    // time.
    bool on = false;
    Condition Make() {
        return Condition::Free([this] { return on; });
    }
};

// Counts how often its callback runs. The callback holds this object's address, so the Counter
// must outlive it and not be moved.
struct Counter {
    int count = 0;
    Callback Make() {
        return Callback::Free([this] { ++count; });
    }
};

// Compares each axis on its own, so a failure names the component that is off.
inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace guide_test
