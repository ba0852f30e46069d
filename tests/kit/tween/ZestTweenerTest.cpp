/*
 * Tests tweeners at two levels. Those built with make_shared are driven by hand, passing Execute a
 * progress from 0 to 1, which isolates value and callback logic from timing. Those made through
 * ZestTween or ZestTweenExtensions are advanced by the fixture's frame loop, where a one-second
 * tween takes 64 steps and frame 0 already lands on step 2. Much of the suite turns on one latch
 * per tweener: reaching the callback alpha sets it, while SetCallback, or Stop on a repeating
 * tweener, clears it. The last test checks ownership, using weak pointers to see when tweeners are
 * freed.
 */
#include "TweenFixture.h"
#include "tests/support/LogCapture.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace Zestworks;
using namespace tween_test;

// The rule pinned here is that progress must be above 0 and at or past the callback alpha, and
// that the latch then blocks later steps. With alpha 0.5 and steps 0.25, 0.5, 0.75 the callback
// runs at index 1 and stays silent at index 2.
TEST_F(TweenFixture, CallbackFiresOnceWhenProgressFirstReachesCallbackAlpha) {
    struct Case {
        float callbackAlpha;
        std::vector<float> steps;
        std::vector<int> firesAtStep;  // indexes into steps
    };
    const Case cases[] = {
        {0, {0, 0.01f, 0.5f, 1}, {1}},  // never at 0; the first step above it
        {1, {0, 0.5f, 0.99f, 1, 1}, {3}},
        {0.5f, {0.25f, 0.5f, 0.75f}, {1}},
        {1.5f, {0, 0.5f, 1, 1}, {}},  // above 1: never
    };
    for (const Case& c : cases) {
        std::vector<int> fired;
        // Declared outside the for loop because the callback captures it by reference and records
        // the index current when it fires.
        int step = 0;
        // A new tweener per case starts with a clear latch. The empty value callback is fine here,
        // since just the progress matters.
        auto t = std::make_shared<AlphaTween>(ValueCallback<float>());
        t->SetCallback(Callback::Free([&] { fired.push_back(step); }), c.callbackAlpha);
        for (; step < int(c.steps.size()); ++step) t->Execute(c.steps[step]);
        EXPECT_EQ(fired, c.firesAtStep) << c.callbackAlpha;
    }
}

TEST_F(TweenFixture, CallbackSeesTheValueOfItsOwnStep) {
    Transform* t = MakeTransform("T");
    auto tween = std::make_shared<TransformPositionToVector3>(t, Vector3{10, 0, 0});
    // Starts at a value the tween cannot produce, so a callback that did not run fails the check
    // too.
    float seen = -1;
    tween->SetCallback(Callback::Free([&] { seen = t->position().x; }), 0.5f);
    // Execute has to write the position before it runs the callback. In the opposite order the
    // callback would read the old x of 0 instead of 5.
    tween->Execute(0.5f);
    EXPECT_EQ(seen, 5.0f);
}

TEST_F(TweenFixture, RepeatCallbackFiresOncePerLoopOtherwiseInTheFirstLoopOnly) {
    for (bool repeat : {true, false}) {
        Counter fired;
        auto t = ZestTween::TweenAlpha(0.25f, {});
        // The third argument of SetLoops decides whether the latch clears for the next loop. A
        // loop count of -1 keeps the tween restarting for the whole run.
        t->SetLoops(-1, 0, repeat)->SetCallback(fired.Make(), 0.5f);
        // A quarter second is 16 steps, and the callback falls halfway through a run. Four runs
        // take about 68 frames, so the window closes before a fifth run reaches its own halfway
        // point.
        RunThrough(loop.NextFrame() + 69);  // four runs of about 17 frames
        EXPECT_EQ(fired.count, repeat ? 4 : 1) << repeat;
        // The tween would loop on into the next pass, after this pass's counter has gone out of
        // scope, so the scheduler is made to let go of it here.
        zt->Refresh();
    }
}

TEST_F(TweenFixture, SetCallbackReArmsTheLatch) {
    Counter first, second;
    auto t = std::make_shared<AlphaTween>(ValueCallback<float>());
    t->SetCallback(first.Make(), 1);
    t->Execute(1);
    // Progress is still at the callback alpha, so the latch alone keeps the count at 1.
    t->Execute(1);
    EXPECT_EQ(first.count, 1);
    t->SetCallback(first.Make(), 1);  // the same callback, armed again
    t->Execute(1);
    EXPECT_EQ(first.count, 2);
    // A callback that re-arms its own tweener with another callback: the new one is armed.
    t->SetCallback(Callback::Free([&] { t->SetCallback(second.Make(), 1); }), 1);
    // The first Execute runs the outer callback, which installs the second one, and the next
    // Execute fires that. The latch must therefore be set before the callback is invoked: setting
    // it afterwards would overwrite the re-arming and leave the second count at 0.
    t->Execute(1);
    t->Execute(1);
    EXPECT_EQ(second.count, 1);
}

TEST_F(TweenFixture, StopStopsChildrenOfChildrenAndForgetsThem) {
    auto parent = std::make_shared<AlphaTween>(ValueCallback<float>());
    auto child = std::make_shared<AlphaTween>(ValueCallback<float>());
    auto grandchild = std::make_shared<AlphaTween>(ValueCallback<float>());
    parent->SetChildTween(child);
    child->SetChildTween(grandchild);
    // These tweeners were not started by the scheduler, so the flag is raised by hand to give Stop
    // something to clear at each of the three levels.
    for (auto& t : {parent, child, grandchild}) t->isPlaying = true;
    // Runs frames 0 to 4, so the frame number Stop stamps into sessionId is 4 and can be told
    // apart from a plain zero.
    Frames(5);
    parent->Stop();
    for (auto& t : {parent, child, grandchild}) {
        EXPECT_FALSE(t->isPlaying);
        EXPECT_EQ(t->sessionId, 4);  // the current frame number
    }
    // Children are held by shared pointers, so a stopped tweener that kept its list would also
    // keep its descendants alive.
    EXPECT_TRUE(parent->ChildTweens().empty());
    EXPECT_TRUE(child->ChildTweens().empty());

    // A tweener made its own child (directly or round a loop) stops once, not for ever.
    parent->SetChildTween(child);
    // Closes a cycle of shared pointers, parent to child and back. Stop must cope with meeting a
    // tweener it is already stopping, and emptying the lists also breaks the ownership cycle.
    child->SetChildTween(parent);
    parent->SetChildTween(parent);
    parent->Stop();
    EXPECT_TRUE(parent->ChildTweens().empty());
    EXPECT_TRUE(child->ChildTweens().empty());
}

TEST_F(TweenFixture, StopReArmsTheCallbackOnlyWhenItRepeats) {
    for (bool repeat : {true, false}) {
        Counter fired;
        auto t = std::make_shared<AlphaTween>(ValueCallback<float>());
        // A loop count of 0 shows that re-arming on Stop depends on the repeat flag and not on the
        // tween actually looping.
        t->SetLoops(0, 0, repeat)->SetCallback(fired.Make(), 1);
        t->Execute(1);
        t->Stop();
        t->Execute(1);
        EXPECT_EQ(fired.count, repeat ? 2 : 1) << repeat;
    }
}

TEST_F(TweenFixture, CallbackTweenersTakeConsecutiveIdsAndTargetTweenersNone) {
    LogCapture log;  // the last one, made without its callback, is reported
    Transform* t = MakeTransform("T");
    auto first = std::make_shared<FloatTween>(ValueCallback<float>::Free([](float) {}), 0, 1);
    std::make_shared<TransformPositionToVector3>(t, Vector3{});
    std::make_shared<ImageColorToColor>(t->GetGameObject()->AddComponent<Image>(), Color{});
    // The two target tweeners built in between must not use up a number, hence first + 1 below. An
    // empty callback is legitimate for AlphaTween, which can serve as a plain timer.
    auto second = std::make_shared<AlphaTween>(ValueCallback<float>());
    auto third = std::make_shared<QuaternionTween>(ValueCallback<Quaternion>(), Quaternion{}, Quaternion{});
    EXPECT_EQ(second->GetTweenId().id, first->GetTweenId().id + 1);
    EXPECT_EQ(third->GetTweenId().id, first->GetTweenId().id + 2);  // taken even when it cannot be scheduled
}

// A key names the thing being animated, not the tweener: tweens that would write the same property
// of the same target compare equal. Callback tweeners have no such target, so their own id sets
// them apart.
TEST_F(TweenFixture, TweenKeysTellPropertiesApart) {
    Transform* t = MakeTransform("T");
    Transform* u = MakeTransform("U");
    Image* image = t->GetGameObject()->AddComponent<Image>();
    CanvasGroup* group = t->GetGameObject()->AddComponent<CanvasGroup>();
    auto material = std::make_shared<Material>();
    auto otherMaterial = std::make_shared<Material>();
    // Both float tweens in the table share this one callback, which shows that the callback plays
    // no part in the key.
    auto f = ValueCallback<float>::Free([](float) {});
    auto key = [](const std::shared_ptr<ZestTweener>& tw) { return tw->GetTweenId(); };
    struct Case {
        const char* what;
        // Keys are stored by value because the tweeners they come from are temporaries, gone
        // before the comparison runs.
        TweenKey x, y;
        bool equal;
    };
    const Case cases[] = {
        {"world and local position of one transform",
         key(std::make_shared<TransformPositionToVector3>(t, Vector3{1, 0, 0})),
         key(std::make_shared<TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition>(t, u, u)), true},
        {"position to a point and to an object", key(std::make_shared<TransformPositionToVector3>(t, Vector3{})),
         key(std::make_shared<TransformPositionToTransformPosition>(t, u)), true},
        {"the same kind on two transforms", key(std::make_shared<TransformLocalScaleToVector3>(t, Vector3{})),
         key(std::make_shared<TransformLocalScaleToVector3>(u, Vector3{})), false},
        {"position and rotation of one transform", key(std::make_shared<TransformPositionToVector3>(t, Vector3{})),
         key(std::make_shared<TransformRotationToQuaternion>(t, Quaternion{})), false},
        {"two float tweens with one callback", key(std::make_shared<FloatTween>(f, 0, 1)),
         key(std::make_shared<FloatTween>(f, 0, 1)), false},
        {"one material, two end values", key(std::make_shared<MaterialColorToColor>(material, Color{})),
         key(std::make_shared<MaterialColorToMaterialColor>(material, otherMaterial)), true},
        {"two materials", key(std::make_shared<MaterialColorToColor>(material, Color{})),
         key(std::make_shared<MaterialColorToColor>(otherMaterial, Color{})), false},
        {"image colour and canvas group alpha", key(std::make_shared<ImageColorToColor>(image, Color{})),
         key(std::make_shared<CanvasGroupAlphaToFloat>(group, 0)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.equal) << c.what;
    // Equal keys must also hash equally, or a hash table would miss an entry that operator==
    // accepts. The first case is used because its two tweeners are of different classes.
    EXPECT_EQ(TweenKeyHash{}(cases[0].x), TweenKeyHash{}(cases[0].y));
}

TEST_F(TweenFixture, ApplyPropertiesCopiesCallbackCurveAndLoopsOnly) {
    Counter theirs, mine;
    auto curve = std::make_shared<const AnimationCurve>(AnimationCurve::Linear(0, 0, 1, 2));
    auto source = std::make_shared<AlphaTween>(ValueCallback<float>());
    source->SetLoops(7, 0.25f, true)->SetCallback(theirs.Make(), 0.5f)->SetCurve(curve);
    // The source and the receiver get different delays, so a copied startDelay would show up as
    // 0.75 instead of 0.1.
    source->startDelay = 0.75f;

    auto receiver = std::make_shared<AlphaTween>(ValueCallback<float>());
    receiver->SetCallback(mine.Make(), 1);
    receiver->Execute(1);  // its latch is now set
    receiver->startDelay = 0.1f;
    // The receiver itself is returned, which lets the call be chained like the setters.
    EXPECT_EQ(receiver->ApplyProperties(source), receiver);
    // Compares pointers: the curve object is shared, not duplicated.
    EXPECT_EQ(receiver->curve, curve);
    EXPECT_EQ(receiver->loops, 7);
    EXPECT_EQ(receiver->callbackAlpha, 0.5f);
    EXPECT_EQ(receiver->startDelay, 0.1f);
    EXPECT_EQ(receiver->loopDelay, 0.0f);
    // Progress 1 is past the copied alpha of 0.5, so only the latch left over from the earlier
    // Execute holds the new callback back.
    receiver->Execute(1);
    EXPECT_EQ(theirs.count, 0);  // the latch was not re-armed by the copy
    // Stop clears the latch when the repeat flag is set. The source had it set and the receiver
    // did not, so a copied flag would let the next Execute fire.
    receiver->Stop();            // nor was the repeat flag copied
    receiver->Execute(1);
    EXPECT_EQ(theirs.count, 0);
}

TEST_F(TweenFixture, ValueFollowsTheCurveWithoutClamping) {
    Transform* t = MakeTransform("T");
    auto tween = std::make_shared<TransformPositionToVector3>(t, Vector3{10, 0, 0});
    tween->Execute(0.5f);
    EXPECT_EQ(t->position().x, 5.0f);
    // The middle key overshoots to 1.2, giving 0 + 10 * 1.2 = 12, beyond the end value. A clamped
    // interpolation would stop at 10, and one starting from the current x of 5 would give 11.
    tween->SetCurve(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}}));
    tween->Execute(0.5f);
    EXPECT_FLOAT_EQ(t->position().x, 12.0f);
}

TEST_F(TweenFixture, TargetTweenersStartFromWhereTheTargetWasAtConstruction) {
    Transform* t = MakeTransform("T", {1, 0, 0});
    auto tween = ZestTweenExtensions::TweenPosition(t, Vector3{3, 0, 0}, 1, 0);
    // Moving the target after construction must not shift the start. One frame later progress is
    // 2/64, so x is 1 + 2 * 0.03125 = 1.0625, with no trace of the 100.
    t->SetPosition({100, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 1 + 2 * (2.0f / 64));
}

// The order of the steps matters, because a tweener takes its start value from the target when it
// is built and so continues from what the previous one wrote. Local x, for instance, goes from 0
// to 2 on the way to 4, and then to 3. Where a step needs a known start, the property is reset
// before the next tweener is constructed.
TEST_F(TweenFixture, EveryClassWritesItsPropertyAtHalfWay) {
    GameObject* go = GameObject::Create("Go");
    Transform* t = go->GetTransform();
    Transform* to = MakeTransform("To", {4, 0, 0});
    to->SetLocalScale({3, 3, 3});
    to->SetRotation(Quaternion::Euler(0, 90, 0));
    Image* image = go->AddComponent<Image>();
    Image* toImage = to->GetGameObject()->AddComponent<Image>();
    image->color = Color{0, 0, 0, 0};
    toImage->color = Color{1, 0.5f, 0, 1};
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    CanvasGroup* toGroup = to->GetGameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    toGroup->alpha = 0.5f;
    auto material = std::make_shared<Material>();
    auto toMaterial = std::make_shared<Material>();
    material->color = Color{0, 0, 0, 0};
    toMaterial->color = Color{0, 1, 0, 1};
    float f = 0;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;

    // Runs a single step and then drops the tweener, so nothing writes to the property afterwards.
    auto half = [](std::shared_ptr<ZestTweener> tw) { tw->Execute(0.5f); };
    half(std::make_shared<TransformLocalPositionToVector3>(t, Vector3{0, 2, 0}));
    EXPECT_EQ(t->localPosition(), (Vector3{0, 1, 0}));
    half(std::make_shared<TransformLocalPositionToTransformLocalPosition>(t, to));
    EXPECT_EQ(t->localPosition(), (Vector3{2, 0.5f, 0}));
    half(std::make_shared<TransformPositionToTransformPosition>(t, to));
    // The target has no parent, so world and local position agree and this continues from (2, 0.5,
    // 0) towards (4, 0, 0).
    EXPECT_EQ(t->position(), (Vector3{3, 0.25f, 0}));
    half(std::make_shared<TransformRotationToQuaternion>(t, Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(t->eulerAngles().y, 45, 1e-3);
    // Without the reset the next tween would start at 45 degrees and end at 67.5.
    t->SetRotation(Quaternion{});
    half(std::make_shared<TransformRotationToTransformRotation>(t, to));
    EXPECT_NEAR(t->eulerAngles().y, 45, 1e-3);
    half(std::make_shared<TransformLocalScaleToVector3>(t, Vector3{2, 2, 2}));
    EXPECT_EQ(t->localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    // Starts from the 1.5 left by the previous tween: halfway to 3 is 2.25.
    half(std::make_shared<TransformLocalScaleToTransformLocalScale>(t, to));
    EXPECT_EQ(t->localScale(), (Vector3{2.25f, 2.25f, 2.25f}));
    half(std::make_shared<ImageColorToColor>(image, Color{1, 1, 1, 1}));
    EXPECT_EQ(image->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    image->color = Color{0, 0, 0, 0};
    half(std::make_shared<ImageColorToImageColor>(image, toImage));
    EXPECT_EQ(image->color, (Color{0.5f, 0.25f, 0, 0.5f}));
    half(std::make_shared<MaterialColorToColor>(material, Color{1, 0, 0, 1}));
    EXPECT_EQ(material->color, (Color{0.5f, 0, 0, 0.5f}));
    material->color = Color{0, 0, 0, 0};
    half(std::make_shared<MaterialColorToMaterialColor>(material, toMaterial));
    EXPECT_EQ(material->color, (Color{0, 0.5f, 0, 0.5f}));
    half(std::make_shared<CanvasGroupAlphaToFloat>(group, 1));
    EXPECT_EQ(group->alpha, 0.5f);
    group->alpha = 0;
    half(std::make_shared<CanvasGroupAlphaToCanvasGroupAlpha>(group, toGroup));
    EXPECT_EQ(group->alpha, 0.25f);
    half(std::make_shared<FloatTween>(ValueCallback<float>::Free([&](float x) { f = x; }), 2, 4));
    EXPECT_EQ(f, 3);
    half(std::make_shared<Vector2Tween>(ValueCallback<Vector2>::Free([&](Vector2 x) { v2 = x; }), Vector2{},
                                        Vector2{2, 4}));
    EXPECT_EQ(v2, (Vector2{1, 2}));
    half(std::make_shared<Vector3Tween>(ValueCallback<Vector3>::Free([&](Vector3 x) { v3 = x; }), Vector3{},
                                        Vector3{2, 4, 6}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    half(std::make_shared<QuaternionTween>(ValueCallback<Quaternion>::Free([&](Quaternion x) { q = x; }),
                                           Quaternion{}, Quaternion::Euler(90, 0, 0)));
    // Compares by angle because two quaternions with opposite signs describe the same rotation.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(45, 0, 0)), 0, 1e-2);
    // AlphaTween takes no end values: it hands its callback the progress itself, running from 0 to
    // 1.
    half(std::make_shared<AlphaTween>(ValueCallback<float>::Free([&](float x) { f = x; })));
    EXPECT_EQ(f, 0.5f);
}

// These classes place the target at the first object as soon as they are built, without waiting
// for a first Execute. The parent at x = 10 exposes a mix-up of spaces: local (1, 2, 0) is world
// (11, 2, 0).
TEST_F(TweenFixture, TwoObjectPositionClassesMoveTheirTargetAtConstruction) {
    Transform* parent = MakeTransform("Parent", {10, 0, 0});
    Transform* from = MakeTransform("From", {1, 2, 0});
    Transform* to = MakeTransform("To", {5, 2, 0});
    GameObject* camObject = GameObject::Create("Camera");
    camObject->GetTransform()->SetPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ZestTweener>(Transform*)> make;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    // The expected positions are worked out once, while the table is built, which holds because
    // neither the two ends nor the camera move afterwards.
    const Case cases[] = {
        {"world", [&](Transform* t) { return std::make_shared<TransformPositionFromTransformPositionToTransformPosition>(t, from, to); },
         [](Transform* t) { return t->position(); }, from->position()},
        {"local",
         [&](Transform* t) {
             return std::make_shared<TransformLocalPositionFromTransformLocalPositionToTransformLocalPosition>(t, from, to);
         },
         [](Transform* t) { return t->localPosition(); }, from->localPosition()},
        {"screen space",
         [&](Transform* t) {
             return std::make_shared<TransformPositionFromTransformPositionToTransformPositionInScreenSpace>(t, from, to,
                                                                                                           cam);
         },
         [](Transform* t) { return t->position(); }, cam->WorldToScreenPoint(from->position())},
    };
    for (const Case& c : cases) {
        Transform* t = MakeTransform("T");
        t->SetParent(parent, false);  // local and world positions differ
        auto tween = c.make(t);
        ExpectNear(c.read(t), c.expected, c.what);
        tween->Stop();  // stopping before any run undoes nothing
        ExpectNear(c.read(t), c.expected, c.what);
    }
}

// Checks that the ends are read and projected anew on each Execute, unlike the target tweeners
// that fix their start at construction.
TEST_F(TweenFixture, ScreenSpaceTweenFollowsBothEndsAndTheCamera) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->GetTransform()->SetPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    Transform* from = MakeTransform("From", {-1, 0, 0});
    Transform* to = MakeTransform("To", {1, 0, 0});
    Transform* hand = MakeTransform("Hand");
    auto tween = std::make_shared<TransformPositionFromTransformPositionToTransformPositionInScreenSpace>(hand, from,
                                                                                                        to, cam);
    tween->Execute(0.5f);
    const Vector3 centre = cam->WorldToScreenPoint(Vector3{0, 0, 0});
    // The camera sits 10 units behind the origin, and z carries that depth. Both ends share it, so
    // the middle of their screen points is also the projection of their world middle.
    EXPECT_EQ(centre.z, 10.0f);
    ExpectNear(hand->position(), centre);
    camObject->GetTransform()->SetPosition({1, 0, -10});
    // The ends are now at x = -1 and 3, with their middle at 1, right in front of the moved
    // camera. Positions remembered from construction would give a middle of 0, off centre.
    to->SetPosition({3, 0, 0});
    tween->Execute(0.5f);
    ExpectNear(hand->position(), centre);  // the middle of the ends is the camera's centre again
}

TEST_F(TweenFixture, AlphaTweenWithoutCallbackIsATimer) {
    Counter fired;
    auto timer = ZestTween::TweenAlpha(0.5f, {});
    timer->SetCallback(fired.Make(), 0.5f);
    // Frame 0 is step 2, so frame 14 is step 16, half of the 32 steps. Running on past the end
    // would reveal a second firing.
    RunThrough(40);
    EXPECT_EQ(fired.frames, (std::vector<int>{14}));  // step 16 of 32
}

namespace {
// The guide's press: a looping cursor tween whose callback makes a release timer and
// attaches it to the cursor tween, which the guide holds in a field.
struct PressingGuide final : Component {
    std::shared_ptr<ZestTweener> cursorTween;
    // Weak, so that watching the release timer does not keep it alive. The strong reference is the
    // one in the cursor tween's child list.
    std::weak_ptr<ZestTweener> lastRelease;
    bool pressed = false;
    int presses = 0;
    void Open() {
        cursorTween = ZestTween::TweenAlpha(1, {});
        // The press comes a quarter of the way through each one-second loop. The half-second
        // release therefore ends at about three quarters, before the next press.
        cursorTween->SetLoops(-1, 0, true)->SetCallback(Callback::Lambda(this, [this] { Press(); }), 0.25f);
    }
    // Runs from inside the cursor tween's own Execute and adds a child to that same tween, so the
    // tween must tolerate changes to its child list while its callback is running.
    void Press() {
        pressed = true;
        ++presses;
        auto release = ZestTween::TweenAlpha(0.5f, {});
        release->SetCallback(Callback::Lambda(this, [this] { pressed = false; }), 1);
        cursorTween->SetChildTween(release);
        lastRelease = release;
    }
};
}  // namespace

// Sets up three ownership patterns that could form cycles of shared pointers, lets them run, and
// then requires that dropping the outside references frees them.
TEST_F(TweenFixture, TweenersThatReferBackToThemselvesAreFreedOnceNothingHoldsThem) {
    // 1. The guide's press, with the cursor tween in the guide's field.
    auto* guide = GameObject::Create("Guide")->AddComponent<PressingGuide>();
    guide->Open();
    std::weak_ptr<ZestTweener> cursor = guide->cursorTween;
    // 2. A tween whose callback reaches its own tweener through a weak reference.
    auto selfRef = ZestTween::TweenAlpha(0.25f, {});
    // The callback is stored in the tweener, so capturing a shared pointer to it would make the
    // tweener own itself and it would never be freed.
    std::weak_ptr<ZestTweener> self = selfRef;
    // Captured by reference, so it has to outlive the callback's runs. Refresh ends the tween
    // while this is still in scope.
    std::weak_ptr<ZestTweener> selfChild;
    selfRef->SetLoops(-1, 0, true)->SetCallback(Callback::Free([self, &selfChild] {
        if (auto me = self.lock()) {
            auto child = ZestTween::TweenAlpha(1, {});
            me->SetChildTween(child);
            selfChild = child;
        }
    }),
                                                  0.5f);
    // Gives up the local reference so that it cannot hide a leak, or be mistaken for the scheduler
    // keeping the tween alive.
    selfRef.reset();
    // 3. A chain: a flash whose callback tweens back.
    Image* image = GameObject::Create("Flash")->AddComponent<Image>();
    std::weak_ptr<ZestTweener> flash, back;
    auto f = ZestTweenExtensions::TweenColor(image, Color{1, 0, 0, 1}, 0.2f, 0);
    f->SetCallback(Callback::Lambda(image, [image, &back] {
        // Built after the first tween's final value has been written, so this one starts from red
        // and fades to white. Both have the same image colour as their target.
        back = ZestTweenExtensions::TweenColor(image, Color::White(), 0.2f, 0);
    }),
                   1);
    flash = f;
    f.reset();

    // Long enough for a second loop of the one-second cursor tween to reach its press, and for
    // both 0.2-second colour tweens to finish.
    Frames(150);
    EXPECT_GE(guide->presses, 2);
    // These checks give the final one its meaning: a pointer that was never set, or had already
    // expired, would pass it trivially. The return flash is over by now yet still held, so ending
    // alone does not release a tweener.
    ASSERT_FALSE(cursor.expired());
    ASSERT_FALSE(guide->lastRelease.expired());
    ASSERT_FALSE(selfChild.expired());
    ASSERT_FALSE(back.expired());

    // The guide's field is a strong reference that Refresh has no access to. Left in place, it
    // would keep the cursor tween alive.
    guide->cursorTween.reset();
    zt->Refresh();  // what the game does before it destroys a level
    for (auto* w : {&cursor, &guide->lastRelease, &self, &selfChild, &flash, &back}) EXPECT_TRUE(w->expired());
}
