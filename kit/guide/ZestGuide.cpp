#include "kit/guide/ZestGuide.h"

#include "game/flow/EventManager.h"
#include "kit/guide/ZestCursor.h"
#include "kit/guide/ZestGuideMarker.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTween.h"
#include "kit/tween/ZestTweenExtensions.h"
#include "kit/tween/ZestTweener.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"

#include <utility>

namespace Zestworks {

RS_REGISTER_COMPONENT(ZestGuide, Component)

Ref<ZestGuide> ZestGuide::instance;

namespace {
constexpr const char* kNotInitialized =
    "ZestGuide is not initialized. Can't be used before EventManager.OnLevelStarted";
constexpr const char* kInProgress = "Cannot use custom guides while an existing tutorial is in progress";
constexpr const char* kNeedsCondition = "ZestGuide step needs a condition.";
constexpr const char* kNoDropTarget = "Drop target for marker not found.";

// One tap loop: the press at this progress, the release this long after it.
constexpr float kTapLoop = 1.0f;
constexpr float kTapPressAt = 0.25f;
constexpr float kTapHold = 0.5f;
// One drag loop: held at the start, moved pressed, held at the end.
constexpr float kDragMove = 1.0f;
constexpr float kDragRest = 0.5f;
constexpr float kSpotFade = 0.25f;
constexpr float kSpotBreath = 0.5f;
constexpr Vector3 kSpotBreathScale{1.25f, 1.25f, 1.25f};

Camera* CameraOr(Camera* custom) { return custom ? custom : Camera::Main(); }

// Puts the hand on target: through the camera for a world-space target, as it is otherwise.
// A world-space target without a camera has no screen point: the hand stays put.
void PlaceOn(Transform* hand, const Transform* target, bool isWorldSpace, const Camera* cam) {
    if (!hand || !target) return;
    if (!isWorldSpace) {
        hand->SetPosition(target->position());
    } else if (cam) {
        hand->SetPosition(cam->WorldToScreenPoint(target->position()));
    }
}
}  // namespace

void ZestGuide::Reflect(TypeBuilder<ZestGuide>& t) {
    t.Field("cursor", &ZestGuide::cursor).Field("scenarioTransform", &ZestGuide::scenarioTransform);
}

void ZestGuide::Awake() { instance = this; }

void ZestGuide::OnEnable() { EventManager::SubscribeOnLevelBuilt(Callback::Member(this, &ZestGuide::OnLevelBuiltHandler)); }

void ZestGuide::OnDisable() {
    EventManager::UnsubscribeOnLevelBuilt(Callback::Member(this, &ZestGuide::OnLevelBuiltHandler));
}

void ZestGuide::OnLevelBuiltHandler() {
    if (_isOpen) {
        // A build while a step shows: close it for real, so that its tweens stop and later
        // steps are not refused. The overlay belongs to the scene, not to the level, so what
        // the first build gathered still holds (its markers are hidden by now and could not
        // be gathered again).
        _condition = {};
        CloseStep();
        return;
    }
    ZestCursor* c = cursor.Get();
    _cursorTransform = c ? c->GetTransform() : nullptr;
    GatherMarkers();
    Transform* spot = GetTransform()->Find("Spot");
    _spot = spot ? spot->GetGameObject()->GetComponent<CanvasGroup>() : nullptr;
    for (const Ref<ZestGuideMarker>& m : _markers)
        if (ZestGuideMarker* marker = m.Get()) marker->Init(this);
    _levelBuilt = true;
    GetGameObject()->SetActive(false);
}

void ZestGuide::GatherMarkers() {
    _markers.clear();
    _found.clear();
    if (Transform* container = scenarioTransform.Get())
        container->GetGameObject()->GetComponentsInChildren<ZestGuideMarker>(_found, false);
    for (ZestGuideMarker* m : _found) _markers.emplace_back(m);
    _found.clear();
}

void ZestGuide::Update() {
    if (!_isOpen) return;
    if (!_condition.IsOwnerAlive()) {
        // Whoever asked (a level with a step open) is gone: nothing is left to wait for,
        // and its callback must not run either.
        _condition = {};
        CloseStep();
        return;
    }
    // The condition and the callback are moved out while they run, so that one of them
    // opening a new step cannot destroy the callable that is running; put back unless a
    // new step was stored meanwhile.
    const uint32_t step = _stepSerial;
    Condition asked = std::move(_condition);
    const bool holds = asked();
    if (_stepSerial != step) return;
    if (!holds) {
        _condition = std::move(asked);
        return;
    }
    CloseStep();
    if (!_callback) return;
    Callback run = std::move(_callback);
    run();
    if (_stepSerial == step) _callback = std::move(run);  // kept, as it was stored
}

bool ZestGuide::IsStepShowing() {
    const ZestGuide* g = instance.Get();
    return g && g->_isOpen;
}

ZestGuide* ZestGuide::Ready() {
    ZestGuide* g = instance.Get();
    if (!g || !g->_levelBuilt) {
        Log::Error(kNotInitialized);
        return nullptr;
    }
    return g;
}

void ZestGuide::Store(Condition& condition, Callback& callback) {
    _condition = std::move(condition);
    _callback = std::move(callback);
    ++_stepSerial;
}

ZestGuide* ZestGuide::OpenCustomStep(Condition& condition, Callback& callback) {
    ZestGuide* g = Ready();
    if (!g) return nullptr;
    if (g->_isOpen) {
        Log::Error(kInProgress, g);
        return nullptr;
    }
    if (!condition) {
        Log::Error(kNeedsCondition, g);
        return nullptr;
    }
    g->Store(condition, callback);
    g->GetGameObject()->SetActive(true);
    return g;
}

void ZestGuide::ClickHere(Vector3 pos, bool isWorldSpace, Condition condition, Callback callback,
                          Camera* customCamera) {
    ZestGuide* g = OpenCustomStep(condition, callback);
    if (!g) return;
    g->ClickHereIndicator(pos, isWorldSpace, customCamera);
    g->FixedSpotOnCursor();
    g->_isOpen = true;
}

void ZestGuide::ClickThis(Transform* t, bool isWorldSpace, Condition condition, Callback callback,
                          Camera* customCamera) {
    ZestGuide* g = OpenCustomStep(condition, callback);
    if (!g) return;
    g->ClickThisIndicator(t, isWorldSpace, customCamera);
    g->DynamicSpotOnCursor();
    g->_isOpen = true;
}

void ZestGuide::DragDrop(Vector3 from, Vector3 to, Condition condition, Callback callback, Camera* customCamera) {
    ZestGuide* g = OpenCustomStep(condition, callback);
    if (!g) return;
    g->DragDropIndicator(from, to, customCamera);
    g->DynamicSpotOnCursor();
    g->_isOpen = true;
}

void ZestGuide::DragDrop(Transform* from, Transform* to, Condition condition, Callback callback) {
    ZestGuide* g = OpenCustomStep(condition, callback);
    if (!g) return;
    g->DragDropIndicator(from, to, nullptr);
    g->DynamicSpotOnCursor();
    g->_isOpen = true;
}

void ZestGuide::EnterState(Condition condition, Callback callback) {
    ZestGuide* g = Ready();
    if (!g) return;
    if (!condition) {
        Log::Error(kNeedsCondition, g);
        return;
    }
    const int32_t s = g->_currentState;
    g->_currentState = s + 1;
    SetState(s, std::move(condition), std::move(callback));
}

void ZestGuide::Close() {
    if (ZestGuide* g = instance.Get()) g->CloseStep();
}

void ZestGuide::CloseStep() {
    // Stopping the cursor tween also stops a pending release: the hand keeps its look.
    if (_cursorTween) _cursorTween->Stop();
    if (_spotTween) _spotTween->Stop();
    GetGameObject()->SetActive(false);
    _isOpen = false;
}

void ZestGuide::SetState(int32_t state, Condition condition, Callback callback) {
    ZestGuide* g = instance.Get();
    if (!g) return;
    g->Store(condition, callback);
    g->GetGameObject()->SetActive(true);
    const int32_t n = static_cast<int32_t>(g->_markers.size());
    if (state >= n) {
        g->CloseStep();  // the scenario is over
        return;
    }
    const ZestGuideMarker* m = g->_markers[state].Get();
    if (m && m->markerType == MarkerType::DropHere) {
        ++state;
        if (state >= n) {
            g->CloseStep();
            return;
        }
    }
    g->ApplyState(state);
}

void ZestGuide::ApplyState(int32_t state) {
    _currentState = state + 1;
    const int32_t n = static_cast<int32_t>(_markers.size());
    if (_cursorTween) _cursorTween->Stop();
    if (_spotTween) _spotTween->Stop();
    ZestGuideMarker* m = _markers[state].Get();
    if (!m) {
        _isOpen = true;  // destroyed since the build: nothing to point at
        return;
    }
    const Vector3 p = m->GetTransform()->position();
    switch (m->markerType) {
        case MarkerType::DragThis: {
            const ZestGuideMarker* next = state + 1 < n ? _markers[state + 1].Get() : nullptr;
            if (next) DragDropIndicator(p, next->GetTransform()->position(), nullptr);
            else Log::Error(kNoDropTarget, m->GetGameObject());
            break;
        }
        case MarkerType::ClickHere:
            // A ClickHere marker's position is a screen position as it is.
            ClickHereIndicator(p, false, nullptr);
            break;
        case MarkerType::DropHere:
            break;  // two drop points in a row: nothing to show for the second
    }
    switch (m->spotType) {
        case SpotType::Following: DynamicSpotOnCursor(); break;
        case SpotType::Fixed: FixedSpotOnCursor(); break;
        case SpotType::Disabled: HideSpot(); break;
    }
    _isOpen = true;
}

void ZestGuide::ClickHereIndicator(Vector3 pos, bool isWorldSpace, Camera* customCamera) {
    const Camera* cam = CameraOr(customCamera);
    Transform* hand = _cursorTransform.Get();
    if (hand && (!isWorldSpace || cam)) hand->SetPosition(isWorldSpace ? cam->WorldToScreenPoint(pos) : pos);
    StartTapLoop(ValueCallback<float>());
}

void ZestGuide::ClickThisIndicator(Transform* t, bool isWorldSpace, Camera* customCamera) {
    // The object, the flag and the camera are those of this call for as long as it runs.
    Ref<Transform> hand = _cursorTransform;
    Ref<Transform> target = t;
    Ref<Camera> cam = CameraOr(customCamera);
    PlaceOn(hand.Get(), target.Get(), isWorldSpace, cam.Get());
    StartTapLoop(ValueCallback<float>::Lambda(this, [hand, target, cam, isWorldSpace](float) {
        PlaceOn(hand.Get(), target.Get(), isWorldSpace, cam.Get());
    }));
}

void ZestGuide::StartTapLoop(ValueCallback<float> eachStep) {
    std::shared_ptr<ZestTweener> tap = ZestTween::TweenAlpha(kTapLoop, std::move(eachStep));
    tap->SetLoops(-1, 0, true);
    tap->SetCallback(Callback::Member(this, &ZestGuide::PressAction), kTapPressAt);
    _cursorTween = std::move(tap);
}

void ZestGuide::DragDropIndicator(Vector3 from, Vector3 to, Camera* customCamera) {
    const Camera* cam = CameraOr(customCamera);
    Transform* hand = _cursorTransform.Get();
    if (!hand || !cam) return;
    // Both points are converted now: a later camera move does not shift them.
    const Vector3 start = cam->WorldToScreenPoint(from);
    const Vector3 end = cam->WorldToScreenPoint(to);
    hand->SetPosition(start);
    StartDragLoop(ZestTweenExtensions::TweenPosition(hand, end, kDragMove, kDragRest));
}

void ZestGuide::DragDropIndicator(Transform* source, Transform* target, Camera* customCamera) {
    Camera* cam = CameraOr(customCamera);
    Transform* hand = _cursorTransform.Get();
    if (!hand) return;
    StartDragLoop(ZestTweenExtensions::TweenPositionScreenSpace(hand, source, target, kDragMove, cam, kDragRest));
}

void ZestGuide::StartDragLoop(const std::shared_ptr<ZestTweener>& move) {
    move->SetCurve(ZestCurves::Smooth2x);
    move->SetLoops(-1, kDragRest, true);
    // At 0: the first step of each loop's movement, once the start delay is over.
    move->SetCallback(Callback::Member(this, &ZestGuide::DragPressAction), 0);
    _cursorTween = move;
}

void ZestGuide::PressAction() { PressFor(kTapHold); }

void ZestGuide::DragPressAction() { PressFor(kDragMove); }

void ZestGuide::PressFor(float seconds) {
    if (ZestCursor* c = cursor.Get()) c->SetPressed(true);
    std::shared_ptr<ZestTweener> release = ZestTween::TweenAlpha(seconds, ValueCallback<float>());
    release->SetCallback(Callback::Member(this, &ZestGuide::ReleaseAction), 1);
    // A child of the cursor tween: stopping or restarting it calls off a pending release.
    if (_cursorTween) _cursorTween->SetChildTween(std::move(release));
}

void ZestGuide::ReleaseAction() {
    if (ZestCursor* c = cursor.Get()) c->SetPressed(false);
}

void ZestGuide::FixedSpotOnCursor() { ShowSpotUnder(GetTransform()); }

void ZestGuide::DynamicSpotOnCursor() { ShowSpotUnder(_cursorTransform.Get()); }

void ZestGuide::ShowSpotUnder(Transform* parent) {
    CanvasGroup* spot = _spot.Get();
    if (!spot) return;
    Transform* st = spot->GetTransform();
    _spotTween = ZestTweenExtensions::TweenAlpha(spot, 1, kSpotFade, 0);
    // The breath lives as long as the spot does; nothing keeps hold of it.
    ZestTweenExtensions::TweenLocalScale(st, kSpotBreathScale, kSpotBreath, 0)
        ->SetLoops(-1, 0, true)
        ->SetCurve(ZestCurves::Breath);
    if (const Transform* hand = _cursorTransform.Get()) st->SetPosition(hand->position());
    if (parent) {
        // First child: drawn beneath the hand's images.
        st->SetParent(parent, true);
        st->SetSiblingIndex(0);
    }
}

void ZestGuide::HideSpot() {
    if (CanvasGroup* spot = _spot.Get()) ZestTweenExtensions::TweenAlpha(spot, 0, kSpotFade, 0);
}

void ZestGuide::AuthoringUpdate() {
    GatherMarkers();
    const size_t n = _markers.size();
    for (size_t i = 0; i < n; ++i) {
        ZestGuideMarker* m = _markers[i].Get();
        if (!m) continue;
        m->UpdateMarker(static_cast<int>(i), i + 1 < n ? _markers[i + 1].Get() : nullptr);
    }
}

size_t ZestGuide::RunAuthoringRefresh(Scene& scene) {
    std::vector<ZestGuide*> guides;
    scene.FindObjectsOfType<ZestGuide>(guides, true);
    size_t refreshed = 0;
    for (ZestGuide* g : guides) {
        g->AuthoringUpdate();
        refreshed += g->_markers.size();
    }
    return refreshed;
}

}  // namespace Zestworks
