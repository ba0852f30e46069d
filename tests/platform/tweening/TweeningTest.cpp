#include "platform/core/Core.h"
#include "platform/tweening/Tweening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr float kTol = 1e-4f;

struct TweenFixture {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
};

// Records the frame of each call of Hit.
class Probe final : public Component {
public:
    std::vector<int> frames;
    void Hit() { frames.push_back(Time::FrameCount()); }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Vector3 Forward(const Transform* t) { return t->localRotation() * Vector3{0, 0, 1}; }
}  // namespace

// The eased value at a quarter, half and three quarters of the duration, for the eases the
// puzzle uses; a tween's clock starts at the call, so frame n shows progress n / 60.
TEST(Tweening, ScaleFollowsTheEaseAtFractionsOfTheDuration) {
    struct Case {
        Ease ease;
        float quarter, half, threeQuarters;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        TweenFixture f;
        auto* go = GameObject::Create("Piece");
        go->GetTransform()->SetLocalScale({1, 1, 1});
        Tweening::LocalScaleTo(go->GetTransform(), {3, 3, 3}, 1.0f, c.ease);
        f.Frames(16);  // frames 0..15: clock 0.25
        EXPECT_NEAR(go->GetTransform()->localScale().x, 1 + 2 * c.quarter, kTol);
        f.Frames(15);
        EXPECT_NEAR(go->GetTransform()->localScale().y, 1 + 2 * c.half, kTol);
        f.Frames(15);
        EXPECT_NEAR(go->GetTransform()->localScale().z, 1 + 2 * c.threeQuarters, kTol);
        f.Frames(15);  // frame 60: the end value exactly
        EXPECT_EQ(go->GetTransform()->localScale(), (Vector3{3, 3, 3}));
    }
}

TEST(Tweening, RotateToPassesThroughTheMiddleAndLandsExactly) {
    TweenFixture f;
    auto* go = GameObject::Create("Turner");
    Quaternion end = Quaternion::AngleAxis(90, {0, 1, 0});
    Tweening::LocalRotateTo(go->GetTransform(), end, 0.5f, Ease::Linear);
    f.Frames(16);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), go->GetTransform()->localRotation()), 45, 0.01f);
    f.Frames(15);
    EXPECT_EQ(go->GetTransform()->localRotation(), end);
}

// A delayed call of 0.1 s whose action starts a 0.5 s tween: the tween's completion comes
// 0.6 s after the call, in frame 36, and neither runs a frame early.
TEST(Tweening, CompletionsRunInTheFrameTheirTimeIsUpAndChainWithoutLosingAFrame) {
    TweenFixture f;
    auto* go = GameObject::Create("Turner");
    auto* probe = go->AddComponent<Probe>();
    Transform* t = go->GetTransform();
    TweenHandle swing;
    Tweening::DelayedCall(probe, 0.1f, Callback::Lambda(probe, [&] {
                              probe->Hit();
                              swing = Tweening::LocalRotateAdd(t, {90, 0, 0}, 0.5f, Ease::InOutSine)
                                          .OnComplete(Callback::Member(probe, &Probe::Hit));
                          }));
    f.Frames(6);
    EXPECT_TRUE(probe->frames.empty());
    f.Frames(1);
    EXPECT_EQ(probe->frames, (std::vector<int>{6}));
    EXPECT_TRUE(swing.IsActive());
    EXPECT_EQ(t->localRotation(), Quaternion::Identity());  // started, not yet moved
    f.Frames(30);
    EXPECT_EQ(probe->frames, (std::vector<int>{6, 36}));
    EXPECT_FALSE(swing.IsActive());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), t->localRotation()), 90, 0.01f);
}

TEST(Tweening, KillStopsWhereItIsAndNeverCompletes) {
    TweenFixture f;
    auto* go = GameObject::Create("Piece");
    auto* probe = go->AddComponent<Probe>();
    TweenHandle h = Tweening::LocalScaleTo(go->GetTransform(), {2, 2, 2}, 1.0f, Ease::Linear)
                        .OnComplete(Callback::Member(probe, &Probe::Hit));
    TweenHandle call = Tweening::DelayedCall(probe, 1.0f, Callback::Member(probe, &Probe::Hit));
    f.Frames(31);
    h.Kill();
    call.Kill();
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(call.IsActive());
    float stopped = go->GetTransform()->localScale().x;
    EXPECT_NEAR(stopped, 1.5f, kTol);
    f.Frames(60);
    EXPECT_EQ(go->GetTransform()->localScale().x, stopped);
    EXPECT_TRUE(probe->frames.empty());
    EXPECT_EQ(Tweening::ActiveCount(), 0u);

    // Killing again, a finished handle, an empty one, and tweens of nothing are no-ops.
    h.Kill();
    TweenHandle done = Tweening::LocalScaleTo(go->GetTransform(), {1, 1, 1}, 0.0f, Ease::Linear);
    f.Frames(1);
    EXPECT_FALSE(done.IsActive());
    done.Kill();
    TweenHandle().Kill();
    EXPECT_FALSE(Tweening::LocalScaleTo(nullptr, {1, 1, 1}, 1, Ease::Linear).IsActive());
    EXPECT_FALSE(Tweening::DelayedCall(nullptr, 1, Callback::Free([] {})).IsActive());
}

// A destroyed owner kills its tweens and delayed calls without their completions; an owner
// only deactivated keeps them running to their end.
TEST(Tweening, OwnersDestroyedKillTheirWorkOwnersDeactivatedKeepIt) {
    TweenFixture f;
    auto* keeper = GameObject::Create("Keeper");
    auto* probe = keeper->AddComponent<Probe>();
    auto* doomed = GameObject::Create("Doomed");
    auto* hidden = GameObject::Create("Hidden");
    auto* asker = hidden->AddComponent<Probe>();
    auto* loner = GameObject::Create("Loner");
    auto* lonerProbe = loner->AddComponent<Probe>();

    TweenHandle dying = Tweening::LocalScaleTo(doomed->GetTransform(), {0, 0, 0}, 0.5f, Ease::OutSine)
                            .OnComplete(Callback::Member(probe, &Probe::Hit));
    TweenHandle shrinking = Tweening::LocalScaleTo(hidden->GetTransform(), {0, 0, 0}, 0.5f, Ease::OutSine)
                                .OnComplete(Callback::Member(probe, &Probe::Hit));
    Tweening::DelayedCall(asker, 0.5f, Callback::Member(asker, &Probe::Hit));
    TweenHandle lonerCall = Tweening::DelayedCall(lonerProbe, 0.5f, Callback::Member(probe, &Probe::Hit));
    f.Frames(10);
    f.scene.Destroy(doomed);
    f.scene.Destroy(lonerProbe);  // the component alone: its object stays
    hidden->SetActive(false);
    EXPECT_FALSE(dying.IsActive());
    EXPECT_FALSE(lonerCall.IsActive());
    EXPECT_TRUE(shrinking.IsActive());
    f.Frames(30);
    EXPECT_EQ(probe->frames, (std::vector<int>{30}));  // only the hidden piece's shrink
    EXPECT_EQ(asker->frames, (std::vector<int>{30}));
    EXPECT_EQ(hidden->GetTransform()->localScale(), (Vector3{0, 0, 0}));
}

// The local-axis-add rotation turns by increments: a full turn is seen turning and ends
// where it began.
TEST(Tweening, AFullTurnTurns) {
    TweenFixture f;
    auto* go = GameObject::Create("Turner");
    Transform* t = go->GetTransform();
    Tweening::LocalRotateAdd(t, {360, 0, 0}, 1.0f, Ease::Linear);
    f.Frames(16);
    ExpectNear(Forward(t), {0, -1, 0});  // Euler(90, 0, 0) x forward
    f.Frames(15);
    ExpectNear(Forward(t), {0, 0, -1});
    f.Frames(15);
    ExpectNear(Forward(t), {0, 1, 0});
    f.Frames(15);
    EXPECT_LT(Quaternion::Angle(Quaternion::Identity(), t->localRotation()), 0.01f);
}

// A half turn goes the way its sign says: -180 about x lifts a level forward axis over the
// top, +180 takes it under.
TEST(Tweening, AHalfTurnGoesOverTheTopOrUnderBySign) {
    for (float angle : {-180.0f, 180.0f}) {
        SCOPED_TRACE(angle);
        TweenFixture f;
        auto* go = GameObject::Create("Turner");
        Transform* t = go->GetTransform();
        Tweening::LocalRotateAdd(t, {angle, 0, 0}, 0.5f, Ease::InOutSine);
        float side = angle < 0 ? 1.0f : -1.0f;  // +1: above
        float furthest = 0;
        for (int i = 0; i < 31; ++i) {
            f.Frames(1);
            float y = Forward(t).y * side;
            EXPECT_GE(y, -1e-4f) << "frame " << i;
            furthest = std::max(furthest, y);
        }
        EXPECT_NEAR(furthest, 1, 1e-3f);
        ExpectNear(Forward(t), {0, 0, -1});
    }
}

// Re-parented halfway with its world pose kept, a turner goes on turning about its own axis
// from where it is: it ends where an undisturbed twin ends.
TEST(Tweening, ARotationReparentedMidwayKeepsTurningFromWhereItIs) {
    TweenFixture f;
    auto* a = GameObject::Create("ArmA");
    a->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    auto* b = GameObject::Create("ArmB");
    b->GetTransform()->SetLocalRotation(Quaternion::Euler(10, 0, 45));
    b->GetTransform()->SetLocalPosition({3, 1, 0});
    auto* moved = GameObject::Create("Moved", a->GetTransform());
    auto* twin = GameObject::Create("Twin", a->GetTransform());
    for (auto* go : {moved, twin}) {
        go->GetTransform()->SetLocalRotation(Quaternion::Euler(20, 0, 0));
        Tweening::LocalRotateAdd(go->GetTransform(), {-140, 0, 0}, 0.5f, Ease::InOutSine);
    }
    f.Frames(16);
    Quaternion before = moved->GetTransform()->rotation();
    moved->GetTransform()->SetParent(b->GetTransform(), true);
    EXPECT_LT(Quaternion::Angle(before, moved->GetTransform()->rotation()), 0.01f);
    f.Frames(1);  // one step on: no jump
    EXPECT_LT(Quaternion::Angle(twin->GetTransform()->rotation(), moved->GetTransform()->rotation()), 0.05f);
    f.Frames(15);
    EXPECT_LT(Quaternion::Angle(twin->GetTransform()->rotation(), moved->GetTransform()->rotation()), 0.05f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0), twin->GetTransform()->rotation()),
                140, 0.05f);
}

// Delayed calls follow unscaled time: at a time scale of 0 they still come on time while
// tweens stand still.
TEST(Tweening, DelayedCallsRunAtTimeScaleZeroTweensWait) {
    TweenFixture f;
    auto* go = GameObject::Create("Piece");
    auto* probe = go->AddComponent<Probe>();
    Time::SetTimeScale(0);
    TweenHandle scale = Tweening::LocalScaleTo(go->GetTransform(), {2, 2, 2}, 0.1f, Ease::Linear);
    Tweening::DelayedCall(probe, 0.1f, Callback::Member(probe, &Probe::Hit));
    f.Frames(7);
    EXPECT_EQ(probe->frames, (std::vector<int>{6}));  // 0.1 s at 1/60 s a frame: six frames
    EXPECT_TRUE(scale.IsActive());
    EXPECT_EQ(go->GetTransform()->localScale(), (Vector3{1, 1, 1}));
    Time::SetTimeScale(1);
    f.Frames(7);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(go->GetTransform()->localScale(), (Vector3{2, 2, 2}));
}

// Nothing of one scene runs on into the next.
TEST(Tweening, ANewSceneStartsWithNothingPending) {
    int calls = 0;
    TweenHandle stale;
    {
        TweenFixture f;
        auto* probe = GameObject::Create("Old")->AddComponent<Probe>();
        stale = Tweening::DelayedCall(probe, 0.05f, Callback::Free([&calls] { ++calls; }));
        f.Frames(1);
    }
    EXPECT_EQ(Tweening::ActiveCount(), 0u);
    TweenFixture f;
    auto* probe = GameObject::Create("New")->AddComponent<Probe>();
    TweenHandle fresh = Tweening::DelayedCall(probe, 0.05f, Callback::Free([] {}));
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    f.Frames(10);
    EXPECT_EQ(calls, 0);
}
