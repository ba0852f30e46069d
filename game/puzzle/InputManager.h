#pragma once
// The level's input: one per level template, on an object above all its roots. It holds
// the level's lives, the layers a tap can hit and the camera zoom; it keeps the roots
// still in play and the input block that taps, swings and root removals share. Input is
// blocked from set-up until the level starts. Each frame a new press is cast as a ray
// (500 units) against the tap layers; a hit on a turner's tap collider blocks input and
// swings that turner. A press the ray misses goes to the turner whose tap area holds it
// (see TapReach.h); a press that takes nothing shows the tap ripple.
//
// The camera frames the level: at the first frame the play area is measured (PlayArea.h)
// and the camera zooms and moves so that it sits centred in the part of the screen the
// interface leaves free, never with a half-height below cameraSize; again whenever that
// part of the screen changes (a resize, a turn of the phone).
#include "platform/core/Component.h"
#include "PlayArea.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/ui/UiRect.h"

#include <vector>

class Camera;
class Root;
class Turner;

class InputManager final : public Component {
    RS_COMPONENT(InputManager)
public:
    int lifeCount = 3;                                    // lives at the level's start
    int rotateLayer = 1 << PhysicsLayers::Tap;            // layer mask of the tap colliders
    float cameraSize = 10;                                // the camera's smallest orthographic size here
    std::vector<Ref<Root>> roots;                         // roots still in play
    bool isBlocked = true;                                // while true, taps are ignored
    static void Reflect(TypeBuilder<InputManager>& t);

    static constexpr float kTapDistance = 500;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Whether any turner of the level is armed, swinging or turning back.
    bool AnyTurnerMoving() const;

    const PlayArea& GetPlayArea() const { return _playArea; }
    // Frames the play area again (the screen or the interface's layout changed).
    void FrameCamera();

private:
    void OnLevelStartedHandler();

    Turner* TurnerAt(const Camera& camera, Vector2 press) const;

    Ref<Camera> _camera;
    PlayArea _playArea;
    UiRect _framedIn{};  // the free screen rectangle of the latest framing
    std::vector<Ref<Turner>> _turners;
};
