#pragma once
// The guide overlay: teaches a gesture by moving the hand cursor (ZestCursor) over the
// screen with a highlight spot, then asks a caller's condition once per frame; when it
// holds, the guide closes and runs the caller's callback, which may open the next step.
//
// Driven by ad-hoc steps (ClickHere, ClickThis, DragDrop) or by an authored scenario of
// markers under scenarioTransform, one marker per EnterState. Every position given to the
// cursor is a screen position; world positions go through the given camera or the main one.
//
// The guide learns its cursor, spot ("Spot", a direct child with a canvas group) and
// markers when a level is built, so nothing can be opened before the first build. It hides
// itself after each build and on closing; opening shows it again. Refusals are log lines.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class CanvasGroup;
class Scene;

namespace Zestworks {

class ZestCursor;
class ZestGuideMarker;
class ZestTweener;

class ZestGuide final : public Component {
    RS_COMPONENT(ZestGuide)
public:
    Ref<ZestCursor> cursor;
    Ref<Transform> scenarioTransform;  // the container whose subtree holds the markers

    static void Reflect(TypeBuilder<ZestGuide>& t);
    void Awake() override;
    void OnEnable() override;   // hears OnLevelBuilt while active
    void OnDisable() override;
    void Update() override;     // asks the open step's condition

    // Tap at a fixed point; the spot stays where the hand is.
    static void ClickHere(Vector3 pos, bool isWorldSpace, Condition condition, Callback callback,
                          Camera* customCamera = nullptr);
    // Tap on an object, following it; the spot moves with the hand.
    static void ClickThis(Transform* t, bool isWorldSpace, Condition condition, Callback callback,
                          Camera* customCamera = nullptr);
    // Drag between two world points, converted once, at the call.
    static void DragDrop(Vector3 from, Vector3 to, Condition condition, Callback callback,
                         Camera* customCamera = nullptr);
    // Drag between two objects, following them through the main camera.
    static void DragDrop(Transform* from, Transform* to, Condition condition, Callback callback);
    // The scenario's next marker (a DropHere is skipped); replaces a step that is showing.
    // Past the last marker the guide closes and the callback is never run.
    static void EnterState(Condition condition, Callback callback);

    // The per-frame operation as an authoring tool runs it, outside play: gathers the
    // scenario's markers and refreshes each one's label and arrow.
    void AuthoringUpdate();
    // AuthoringUpdate on every guide of the scene, active or not. Returns the number of
    // markers refreshed.
    static size_t RunAuthoringRefresh(Scene& scene);

    bool IsOpen() const { return _isOpen; }
    // Whether the one guide is showing a step (false when there is no guide).
    static bool IsStepShowing();
    int32_t CurrentState() const { return _currentState; }
    const std::shared_ptr<ZestTweener>& CursorTween() const { return _cursorTween; }
    const std::shared_ptr<ZestTweener>& SpotTween() const { return _spotTween; }
    size_t MarkerCount() const { return _markers.size(); }

private:
    void OnLevelBuiltHandler();
    static ZestGuide* Ready();
    static ZestGuide* OpenCustomStep(Condition& condition, Callback& callback);
    void Store(Condition& condition, Callback& callback);
    void GatherMarkers();

    static void Close();
    void CloseStep();
    static void SetState(int32_t state, Condition condition, Callback callback);
    void ApplyState(int32_t state);

    void ClickHereIndicator(Vector3 pos, bool isWorldSpace, Camera* customCamera);
    void ClickThisIndicator(Transform* t, bool isWorldSpace, Camera* customCamera);
    void DragDropIndicator(Vector3 from, Vector3 to, Camera* customCamera);
    void DragDropIndicator(Transform* source, Transform* target, Camera* customCamera);
    void StartTapLoop(ValueCallback<float> eachStep);
    void StartDragLoop(const std::shared_ptr<ZestTweener>& move);
    void PressAction();
    void DragPressAction();
    void ReleaseAction();
    void PressFor(float seconds);

    void FixedSpotOnCursor();
    void DynamicSpotOnCursor();
    void ShowSpotUnder(Transform* parent);
    void HideSpot();

    std::shared_ptr<ZestTweener> _cursorTween;  // the endlessly looping cursor animation
    std::shared_ptr<ZestTweener> _spotTween;    // the spot's latest fade-in
    std::vector<Ref<ZestGuideMarker>> _markers;
    Ref<CanvasGroup> _spot;
    Ref<Transform> _cursorTransform;
    int32_t _currentState = 0;  // the marker the next EnterState applies; never reset
    static Ref<ZestGuide> instance;
    Condition _condition;
    Callback _callback;
    bool _isOpen = false;
    bool _levelBuilt = false;     // cursor, spot and markers are known
    uint32_t _stepSerial = 0;     // bumped whenever a step's condition and callback are stored
    std::vector<ZestGuideMarker*> _found;  // scratch for gathering
};

}  // namespace Zestworks
