#pragma once
// A tappable joint of an arm. A tap swings the part of the arm from this joint to the tip
// about the joint's own right axis, over the top to the mirror position across the
// vertical: 0.1 s after the tap, over 0.5 s. For the swing the turner carries a frozen
// rigid body, so every collider below it (the later turners of its arm are re-parented
// under it) is one moving body whose contacts come here, and its joint collider and pipes
// move to the "Dynamic" layer. The tip pipe touching a socket of its own root seats the
// arm; any other contact is a crash: a life, the hit effect, and a 0.5 s turn back to the
// pose the swing started from. The end of a swing or of a return releases input.
//
// The swing and the return tell the rigid body each turn they add, so the physics finds
// the contacts along the whole arc, however long the frames: a crash found part-way along
// a step's arc first puts the part back where it first touched, and turns back from there;
// the end of a swing or a return has the last stretch stepped before the body goes.
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/tweening/TweenHandle.h"

#include <vector>

class Arm;
class BoxCollider;
class Pipe;
class Root;

class Turner final : public Component {
    RS_COMPONENT(Turner)
public:
    static constexpr const char* StaticLayer = "Static";
    static constexpr const char* DynamicLayer = "Dynamic";

    Ref<GameObject> collisionObject;     // the joint's collision object, in this subtree
    Ref<BoxCollider> collisionCollider;  // its box collider, taken at set-up
    static void Reflect(TypeBuilder<Turner>& t);

    static constexpr float kArmDelay = 0.1f;       // from the tap to the swing start
    static constexpr float kSwingDuration = 0.5f;
    static constexpr float kReturnDuration = 0.5f;
    static constexpr float kLatchDuration = 0.25f;  // contacts ignored after a crash

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    // The swing; the input manager calls it on a tap, after blocking input.
    void RotateSystem();

    // Degrees from forward to world up about right, signed by the turn's direction.
    static float SwingAngle(Vector3 forward, Vector3 right);

    enum class Motion { Resting, Armed, Swinging, Returning };
    bool IsMoving() const { return _motion != Motion::Resting; }
    // How many times any turner left rest, in this process: a turner starts moving only
    // here, so a watcher that saw every turner resting need not look again until it changes.
    static uint64_t StartsSoFar() { return _starts; }
    bool IsMatch() const { return _isMatch; }
    Root* GetRoot() const;
    Arm* GetArm() const;
    const std::vector<Ref<Pipe>>& OwnPipes() const { return _pipes; }

private:
    static inline uint64_t _starts = 0;
    void StartSwing(float angle);
    void EndSwing();
    void TurnBack();
    void EndReturn();
    void ReleaseLatch();
    void ChangeLayer(bool isDynamic);
    void TryGetOtherTurners(bool isDynamic);
    void AddRemoveRb(bool isRemove);
    void ReleaseInput();
    void SetArmMatch(bool isMatch);
    void AddTurn(Vector3 localAxis, float degrees);
    // What the swing and the return hand their tween for each step's turn.
    Delegate<void(Vector3, float)> TurnCallback();
    void StepLastStretch();

    Ref<Transform> _transform;
    Ref<Root> _root;
    Ref<Arm> _myArm;
    Quaternion _firstRotation;
    int _index = 0;
    TweenHandle _rotateTween;
    TweenHandle _swingStart;   // the pending swing start, until it runs
    TweenHandle _returnTween;  // the latest turn-back
    std::vector<Ref<Pipe>> _pipes;
    bool _isCollided = false;
    bool _isMatch = false;
    Motion _motion = Motion::Resting;
};
