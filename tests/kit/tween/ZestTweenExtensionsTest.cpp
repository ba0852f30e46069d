/*
 * Checks the tween shortcuts from the caller's side: which tweener each one makes, and how a few
 * typical uses play out on real objects. The first test only schedules and inspects, without
 * running a frame; the others run the loop to exact frame numbers and compare positions, scales
 * and colours. Those numbers follow from the fixture's clock of 1/64 s a frame and from a run's
 * double step in its first frame, so step n lands in frame n - 2 from the second step on.
 */
#include "TweenFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <typeindex>

using namespace Zestworks;
using namespace tween_test;

TEST_F(TweenFixture, EachShortcutMakesTheTweenerOfItsRowAndSchedulesItWithItsStartDelay) {
    GameObject* go = GameObject::Create("Go");
    Transform* t = go->GetTransform();
    Transform* from = MakeTransform("From");
    Transform* to = MakeTransform("To");
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    Image* image = go->AddComponent<Image>();
    Image* otherImage = to->GetGameObject()->AddComponent<Image>();
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    auto material = std::make_shared<Material>();
    auto otherMaterial = std::make_shared<Material>();
    auto f = ValueCallback<float>::Free([](float) {});

    struct Case {
        std::shared_ptr<ZestTweener> tween;
        // Holds the expected concrete class, as the shortcuts hand back the base type.
        std::type_index type;
        float startDelay;
    };
    using X = ZestTweenExtensions;
    // Filling the table makes the calls, so all the tweens are scheduled before the first check.
    // The start delays of the object shortcuts all differ, so a delay passed to the wrong place or
    // dropped shows up in its own row.
    const Case cases[] = {
        {X::TweenPosition(t, Vector3{1, 0, 0}, 1, 0.1f), typeid(TransformPositionToVector3), 0.1f},
        {X::TweenPosition(t, to, 1, 0.2f), typeid(TransformPositionToTransformPosition), 0.2f},
        {X::TweenPosition(t, from, to, 1, 0.3f), typeid(TransformPositionFromTransformPositionToTransformPosition), 0.3f},
        {X::TweenLocalPosition(t, Vector3{}, 1, 0.4f), typeid(TransformLocalPositionToVector3), 0.4f},
        {X::TweenLocalPosition(t, to, 1, 0.5f), typeid(TransformLocalPositionToTransformLocalPosition), 0.5f},
        {X::TweenLocalPosition(t, from, to, 1, 0.6f),
         typeid(TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition), 0.6f},
        {X::TweenPositionScreenSpace(t, from, to, 1, cam, 0.7f),
         typeid(TransformPositionFromTransformPositionToTransformPositionInScreenSpace), 0.7f},
        {X::TweenRotation(t, Quaternion{}, 1, 0.8f), typeid(TransformRotationToQuaternion), 0.8f},
        {X::TweenRotation(t, to, 1, 0.9f), typeid(TransformRotationToTransformRotation), 0.9f},
        {X::TweenLocalScale(t, Vector3{}, 1, 1.0f), typeid(TransformLocalScaleToVector3), 1.0f},
        {X::TweenLocalScale(t, to, 1, 1.1f), typeid(TransformLocalScaleToTransformLocalScale), 1.1f},
        {X::TweenColor(image, Color{}, 1, 1.2f), typeid(ImageColorToColor), 1.2f},
        {X::TweenColor(image, otherImage, 1, 1.3f), typeid(ImageColorToImageColor), 1.3f},
        {X::TweenColor(material, Color{}, 1, 1.4f), typeid(MaterialColorToColor), 1.4f},
        {X::TweenColor(material, otherMaterial, 1, 1.5f), typeid(MaterialColorToMaterialColor), 1.5f},
        {X::TweenAlpha(group, 0, 1, 1.6f), typeid(CanvasGroupAlphaToFloat), 1.6f},
        {ZestTween::TweenAlpha(1, {}), typeid(AlphaTween), 0},
        {ZestTween::TweenFloat(0, 1, 1, f), typeid(FloatTween), 0},
        {ZestTween::TweenVector2({}, {}, 1, ValueCallback<Vector2>::Free([](Vector2) {})), typeid(Vector2Tween), 0},
        {ZestTween::TweenVector3({}, {}, 1, ValueCallback<Vector3>::Free([](Vector3) {})), typeid(Vector3Tween), 0},
        {ZestTween::TweenQuaternion({}, {}, 1, ValueCallback<Quaternion>::Free([](Quaternion) {})),
         typeid(QuaternionTween), 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tween, nullptr);
        // Dereferencing matters: typeid of the pointed-to object gives its dynamic type, while
        // typeid of the pointer would be the same for every row.
        EXPECT_EQ(std::type_index(typeid(*c.tween)), c.type) << c.type.name();
        EXPECT_EQ(c.tween->startDelay, c.startDelay) << c.type.name();
    }
    // No frame has run, so nothing has left the queue yet; a shortcut that made a tweener without
    // scheduling it would leave the count short.
    EXPECT_EQ(zt->QueuedTweenCount(), std::size(cases));
}

TEST_F(TweenFixture, TimerShortcutWithACallbackActsAfterItsDurationAndAnimatesNothing) {
    Transform* t = MakeTransform("T", {1, 2, 3});
    Counter done;
    ZestTween::TweenAlpha(1, {})->SetCallback(done.Make(), 1);
    // Runs well past the end, so a callback that fired a second time would add another entry to
    // the list.
    RunThrough(80);
    EXPECT_EQ(done.frames, (std::vector<int>{62}));  // the 64th step, about 1 s in
    EXPECT_EQ(t->position(), (Vector3{1, 2, 3}));
}

TEST_F(TweenFixture, PositionBetweenTwoObjectsHoldsTheLiveStartThenMoves) {
    Transform* t = MakeTransform("T");
    Transform* from = MakeTransform("From", {1, 0, 0});
    Transform* to = MakeTransform("To", {5, 0, 0});
    ZestTweenExtensions::TweenPosition(t, from, to, 1, 0.5f);
    EXPECT_EQ(t->position(), (Vector3{1, 0, 0}));  // during the call
    RunThrough(10);
    // Moved during the start delay: the tweened object must follow the new start, which shows that
    // the start is read anew while waiting and not fixed at the call.
    from->SetPosition({2, 0, 0});
    RunThrough(30);  // the last frame of the 0.5 s start delay
    EXPECT_EQ(t->position(), (Vector3{2, 0, 0}));
    // The delay takes 32 steps, in frames 0 to 30, so frame 31 is the first that moves. The 64
    // steps of the move then end in frame 94.
    RunThrough(31);
    EXPECT_GT(t->position().x, 2.0f);
    RunThrough(94);  // 1 s of movement later
    EXPECT_EQ(t->position(), (Vector3{5, 0, 0}));
}

TEST_F(TweenFixture, LoopingScalePulseRunsAlongTheCurveFromTheScaleAtTheCall) {
    Transform* t = MakeTransform("T");
    t->SetLocalScale({1, 1, 1});
    auto pulse = ZestTweenExtensions::TweenLocalScale(t, Vector3{1.2f, 1.2f, 1.2f}, 1, 0);
    pulse->SetCurve(ZestCurves::Breath)->SetLoops(-1, 0, true);
    t->SetLocalScale({5, 5, 5});  // the start was taken at the call
    // A loop spans 64 frames although its last step lands in frame 62: the decision to go on takes
    // frame 63, and the next pass starts the new run in frame 64.
    for (int loopStart : {0, 64, 128}) {
        // This is step 33 of 64, just past the middle, where the curve is near its top and the
        // scale near 1.2.
        RunThrough(loopStart + 31);
        EXPECT_GT(t->localScale().x, 1.19f) << loopStart;
        EXPECT_EQ(Sequences::RunningCount(), 1u);  // one group run per loop
        RunThrough(loopStart + 62);
        // The curve ends where it began, so each loop closes at exactly the starting scale and the
        // next one begins without a jump.
        EXPECT_EQ(t->localScale(), (Vector3{1, 1, 1})) << loopStart;
    }
}

TEST_F(TweenFixture, ColourTweenChainedFromACallbackStartsWhereTheFirstEnded) {
    Image* image = GameObject::Create("Flash")->AddComponent<Image>();
    image->color = Color::White();
    const Color alert{1, 0, 0, 1};
    std::shared_ptr<ZestTweener> back;
    // The second tween starts from the colour the image has at this call, so the callback must
    // come after the last step has written the alert colour. Fired any earlier, the way back would
    // begin from a mix of the two.
    ZestTweenExtensions::TweenColor(image, alert, 0.25f, 0)->SetCallback(Callback::Free([&] {
        back = ZestTweenExtensions::TweenColor(image, Color::White(), 0.25f, 0);
    }),
                                                                          1);
    // A quarter of a second is 16 steps, the last in frame 14. The callback runs in that frame, so
    // the second tween exists but has not yet changed the colour.
    RunThrough(14);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(image->color, alert);
    auto* second = dynamic_cast<ImageColorToColor*>(back.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->a, alert);
    // The second run starts with the pass of frame 15 and needs 16 steps, so it is done by frame
    // 29.
    RunThrough(31);
    EXPECT_EQ(image->color, Color::White());
}
