/*
 * Runs a turner's move from tap to rest. RotateSystem arms it by adding a body, switching layers
 * and gathering the later turners under it; a delayed StartSwing then turns it by tween. Contacts
 * reach OnCollisionEnter, which either seats the arm or sends the part back through TurnBack.
 * EndSwing or EndReturn undoes the arming and releases input, so a path that skips both would
 * leave input blocked. The match flag is shared by the whole arm, while the collision latch
 * belongs to one turner.
 */
#include "Turner.h"

#include "Arm.h"
#include "ArmLayout.h"
#include "InputManager.h"
#include "LifeSystem.h"
#include "ParticleManager.h"
#include "Pipe.h"
#include "PuzzleSound.h"
#include "Root.h"
#include "Target.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TraceHooks.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tweening/Tweening.h"

#include <cmath>

RS_REGISTER_COMPONENT(Turner, Component)

void Turner::Reflect(TypeBuilder<Turner>& t) {
    t.Field("collisionObject", &Turner::collisionObject);
    // Wherever turners can be loaded, so can arms written by segment.
    ArmLayout::Install();
}

void Turner::Awake() {
    _transform = GetTransform();
    _root = GetComponentInParent<Root>();
    _myArm = GetComponentInParent<Arm>();
    // Gathered once at set-up, before a swing puts later turners below this one, so that their
    // pipes do not join this list during a move.
    std::vector<Pipe*> pipes;
    GetGameObject()->GetComponentsInChildren<Pipe>(pipes);
    _pipes.assign(pipes.begin(), pipes.end());
    if (GameObject* joint = collisionObject.Get()) collisionCollider = joint->GetComponent<BoxCollider>();
    _isCollided = false;
    _isMatch = false;
}

void Turner::Start() {
    // One past this turner's place in the arm, which is where the later turners begin: the third
    // of five gets 3, so TryGetOtherTurners handles entries 3 and 4.
    _index = 0;
    if (Arm* arm = _myArm.Get()) {
        const auto& turners = arm->Turners();
        for (size_t i = 0; i < turners.size(); ++i)
            if (turners[i].Get() == this) _index = static_cast<int>(i) + 1;
    }
}

Root* Turner::GetRoot() const { return _root.Get(); }
Arm* Turner::GetArm() const { return _myArm.Get(); }

// With forward (0,0,1) and right (1,0,0) the result is -90: a turn of -90 about right brings
// forward upright, and twice that carries it to (0,0,-1).
float Turner::SwingAngle(Vector3 f, Vector3 r) {
    const Vector3 u = Vector3::Up();
    double d = std::sqrt(double(f.SqrMagnitude()) * double(u.SqrMagnitude()));
    if (d < 1e-15) return 0;
    double c = double(Vector3::Dot(f, u)) / d;
    // Rounding can push the cosine slightly past 1, where the arc cosine has no value.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    float a = static_cast<float>(Mathf::Acos(c) * 180.0 / 3.14159265358979323846);
    float s = Vector3::Dot(r, Vector3::Cross(f, u));
    return s >= 0 ? a : -a;
}

void Turner::RotateSystem() {
    Transform* t = _transform.Get();
    if (!t) return;
    _isCollided = false;
    // Taken before anything moves, as this is the pose TurnBack restores after a crash.
    _firstRotation = t->localRotation();
    float angle = SwingAngle(t->forward(), t->right());
    // The flag means remove, so false adds the body.
    AddRemoveRb(false);
    ChangeLayer(true);
    TryGetOtherTurners(true);
    // Only a departure from rest counts, so the counter does not rise if a moving turner is armed
    // again.
    if (_motion == Motion::Resting) ++_starts;
    _motion = Motion::Armed;
    // Lambdas holding `this` (and a value) fit inside a callback, where an operation pointer
    // and its owner would take the heap at every tap.
    _swingStart = Tweening::DelayedCall(this, kArmDelay, Callback::Lambda(this, [this, angle] { StartSwing(angle); }));
}

void Turner::StartSwing(float angle) {
    Transform* t = _transform.Get();
    if (!t) return;
    _motion = Motion::Swinging;
    PuzzleSound::Rotate();
    // Turning by the angle alone would stop upright; doubling it reaches the mirror pose. A part
    // at 40 degrees from vertical turns 80 and rests 40 degrees beyond it.
    _rotateTween = Tweening::LocalRotateAdd(t, Vector3{2 * angle, 0, 0}, kSwingDuration, Ease::InOutSine);
    _rotateTween.OnComplete(Callback::Lambda(this, [this] { EndSwing(); }));
    _rotateTween.OnTurn(TurnCallback());
}

Delegate<void(Vector3, float)> Turner::TurnCallback() {
    return Delegate<void(Vector3, float)>::Lambda(this, [this](Vector3 axis, float degrees) { AddTurn(axis, degrees); });
}

void Turner::AddTurn(Vector3 localAxis, float degrees) {
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->AddTurn(localAxis, degrees);
}

// The tween's last frame moved the part after the latest collision step; its contacts
// there must be found before the pieces leave the body.
void Turner::StepLastStretch() {
    if (Rigidbody* rb = GetComponent<Rigidbody>()) Physics::StepBody(rb);
}

void Turner::EndSwing() {
    StepLastStretch();
    // Stepping the body can call OnCollisionEnter, and so TurnBack, before it returns. In that
    // case the body, the layers and the input block must stay as they are until EndReturn. A seat
    // found there leaves the motion as Swinging and the clean-up goes on.
    if (_motion != Motion::Swinging) return;  // it crashed on that stretch and turns back
    if (BoxCollider* joint = collisionCollider.Get()) joint->excludeLayers = 0;
    ChangeLayer(false);
    TryGetOtherTurners(false);
    AddRemoveRb(true);
    _motion = Motion::Resting;
    ReleaseInput();
}

namespace {
void ReportContact(bool begin, const Collision& c, std::string_view verdict) {
    if (c.thisCollider && c.gameObject) TraceHooks::Contact(begin, *c.thisCollider->GetGameObject(), *c.gameObject, verdict);
}
}  // namespace

// Only the first contact of a hit is acted on: the latch set below makes the others ignored, so
// one crash with several touching colliders costs a single life. A seated arm ignores new contacts
// altogether until OnCollisionExit clears the match.
void Turner::OnCollisionEnter(const Collision& collision) {
    if (_isMatch || _isCollided) {
        ReportContact(true, collision, "ignored");
        return;
    }
    _isCollided = true;
    Root* root = _root.Get();
    Arm* arm = _myArm.Get();
    Target* target = collision.gameObject ? collision.gameObject->GetComponent<Target>() : nullptr;
    Pipe* pipe = collision.thisCollider ? collision.thisCollider->GetGameObject()->GetComponent<Pipe>() : nullptr;
    // The touching collider must belong to the arm's last pipe; another pipe of the arm reaching
    // the socket is a crash.
    bool isTip = pipe && arm && !arm->Pipes().empty() && arm->Pipes().back().Get() == pipe;
    if (root && root->OwnsTarget(target) && isTip) {
        target->isMatched = true;
        SetArmMatch(true);
        ReportContact(true, collision, "seat");
        // Must follow setting isMatched, since the root decides from its sockets' flags. The tween
        // is not stopped by a seat and runs on to its normal end.
        root->CheckTargets();
        PuzzleSound::Plug();
        return;
    }
    // Found part-way along a step's arc: back to where it first touched, so the return
    // starts there, as it would at any frame rate.
    if (collision.turnAfter != 0)
        if (Rigidbody* rb = GetComponent<Rigidbody>())
            if (Transform* t = _transform.Get())
                t->SetLocalRotation(t->localRotation() * Quaternion::AngleAxis(-collision.turnAfter, rb->TurnAxis()));
    ReportContact(true, collision, "crash");
    if (LifeSystem* lives = LifeSystem::instance.Get()) lives->ChangeLifeCount(true);
    PuzzleSound::Hit();
    if (collision.ContactCount() > 0) ParticleManager::HitParticle(collision.GetContact(0));
    TurnBack();
}

// Runs when a later move pulls the tip out of its socket. Because the match is marked on every
// turner of the arm, whichever one is swinging can clear it; from then on contacts count again for
// all of them.
void Turner::OnCollisionExit(const Collision& collision) {
    if (!_isMatch) return;
    Root* root = _root.Get();
    Target* target = collision.gameObject ? collision.gameObject->GetComponent<Target>() : nullptr;
    if (!root || !root->OwnsTarget(target)) return;
    ReportContact(false, collision, "unseat");
    target->isMatched = false;
    SetArmMatch(false);
    _isCollided = false;
}

void Turner::TurnBack() {
    if (Root* root = _root.Get())
        if (InputManager* im = root->GetInputManager()) im->isBlocked = true;
    _rotateTween.Kill();
    // A crash before the swing started calls the start off, so no swing runs beside the
    // return; a second crash during a return replaces that return, so only one tween turns
    // the part and only the last return's end releases input and drops the body.
    _swingStart.Kill();
    _returnTween.Kill();
    // Set before the tweens' end handlers look at it: EndSwing sees that the motion is no longer
    // Swinging and leaves the clean-up to the return.
    _motion = Motion::Returning;
    PuzzleSound::TurnBack();
    if (Transform* t = _transform.Get()) {
        // Aims at the saved pose rather than undoing an angle, so the part ends exactly where it
        // began, wherever it crashed.
        _returnTween = Tweening::LocalRotateTo(t, _firstRotation, kReturnDuration, Ease::InOutSine);
        _returnTween.OnComplete(Callback::Lambda(this, [this] { EndReturn(); }));
        _returnTween.OnTurn(TurnCallback());
    }
    // The latch covers the first 0.25 s of the 0.5 s return, while the part is still leaving what
    // it hit. A contact in the second half is a new crash, with its own life and a fresh return.
    Tweening::DelayedCall(this, kLatchDuration, Callback::Lambda(this, [this] { ReleaseLatch(); }));
}

void Turner::EndReturn() {
    StepLastStretch();
    // The motion is Returning whether or not a new crash came, so it cannot tell the cases apart;
    // an active handle shows that TurnBack has put a new tween in place.
    if (_returnTween.IsActive()) return;  // it crashed on that stretch and turns back again
    if (BoxCollider* joint = collisionCollider.Get()) joint->excludeLayers = 0;
    ChangeLayer(false);
    TryGetOtherTurners(false);
    _motion = Motion::Resting;
    ReleaseInput();
    AddRemoveRb(true);
}

void Turner::ReleaseLatch() { _isCollided = false; }

void Turner::ReleaseInput() {
    if (Root* root = _root.Get())
        if (InputManager* im = root->GetInputManager()) im->isBlocked = false;
}

// Marks all the arm's turners, because any of them may carry the tip on the next move.
void Turner::SetArmMatch(bool isMatch) {
    Arm* arm = _myArm.Get();
    if (!arm) return;
    for (const Ref<Turner>& t : arm->Turners())
        if (Turner* turner = t.Get()) turner->_isMatch = isMatch;
}

void Turner::ChangeLayer(bool isDynamic) {
    int layer = Physics::NameToLayer(isDynamic ? DynamicLayer : StaticLayer);
    if (layer < 0) return;  // reported by the lookup
    if (GameObject* joint = collisionObject.Get()) joint->SetLayer(layer);
    for (const Ref<Pipe>& p : _pipes)
        if (Pipe* pipe = p.Get()) pipe->GetGameObject()->SetLayer(layer);
}

void Turner::TryGetOtherTurners(bool isDynamic) {
    Arm* arm = _myArm.Get();
    Transform* self = _transform.Get();
    if (!arm || !self) return;
    // For a move the later turners hang directly under this one so that they turn with it;
    // afterwards they go back to the arm. Passing true keeps their world pose across the change,
    // so nothing jumps.
    Transform* parent = isDynamic ? self : arm->GetTransform();
    const auto& turners = arm->Turners();
    for (size_t i = static_cast<size_t>(_index); i < turners.size(); ++i) {
        Turner* later = turners[i].Get();
        if (!later) continue;
        later->ChangeLayer(isDynamic);
        later->GetTransform()->SetParent(parent, true);
    }
}

void Turner::AddRemoveRb(bool isRemove) {
    if (isRemove) {
        if (Rigidbody* rb = GetComponent<Rigidbody>()) Scene::Current()->Destroy(rb);
        return;
    }
    Rigidbody* rb = GetGameObject()->AddComponent<Rigidbody>();
    // The tween alone moves the part; without gravity and with every axis frozen, the body serves
    // just to gather contacts.
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeAll;
}
