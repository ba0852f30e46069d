#pragma once
// A collision world on plain data: box colliders on named layers, moving bodies, contact
// begin and end reports, and ray casts.
//
// Colliders and bodies are reached through checked ids: once destroyed, an id reads as
// none, operations through it do nothing and queries through it read defaults.
//
// Bodies. A collider belongs to one moving body or is at rest (body none). Step() reports
// contacts between the colliders of each moving body and the colliders at rest; colliders
// at rest report nothing among themselves, and two moving bodies report nothing between
// each other. A pair reports only when both colliders are enabled, the layer matrix lets
// their layers collide, and neither collider's exclusion mask holds the other's layer.
// Triggers report like solid colliders; events say when either side is a trigger.
//
// Contacts. The caller sets each collider's world box whenever its object moves; Step()
// compares the touching pairs (BoxContact.h's rule) with those of the previous step:
// - Begin: a pair touches now and did not at the previous step (so a body made while
//   already overlapping begins at its first step). Carries at least one contact point,
//   deepest first.
// - End: a pair that touched stops touching while both colliders are still alive, enabled,
//   in the same places (moving collider in the same body, the other at rest) and still
//   allowed by the layers and masks. Carries no points.
// A pair ended any other way (a collider disabled or destroyed, its body destroyed or
// changed, a layer or mask change that filters it) ends silently: no End. So removing a
// seated arm's body when its swing ends leaves the seat standing, and a later body that
// starts inside it begins again. A collider enabled again, or moved back, begins afresh.
//
// Contacts along the path. A body whose mover says how it turned since the previous step
// (SetBodyTurn: an angle about an axis through a pivot, a swing about its joint) is tested
// at poses along that turn, not only where it ends, so that what it touches, and in which
// order, does not hang on how far it moved between two steps. The poses are the turn's own
// (the previous step's boxes turned by fractions of the angle, however large: a 360 degree
// turn goes all the way round), spaced so that no point of the body moves more than half
// the thinnest half extent of its colliders and of those it may meet; the last one is the
// box set now. A pair may begin and end within one step (a socket passed through). Each
// event says where on the path it was found (`along`) and how much of the turn lay beyond
// (`turnAfter`), so that a crash can be put back where it first touched; Begin points are
// those of that first touching pose. A body with no turn said is tested where it is.
// Order of one step's events: by where on the path they were found; at one place every
// End before every Begin; then by body, moving collider slot, other collider slot. (With
// no turns that is: every End, then every Begin.)
//
// Ray casts see every enabled collider, moving or at rest, triggers included, whose layer
// is in the mask; see RayBox.h for the exact test. Ties in distance go to the lower slot.
//
// Steady play allocates nothing: Step() reuses its event buffer, and the broad phase is
// rebuilt (without allocating once warmed) only when a collider at rest changes.
#include "BoxContact.h"
#include "LayerMask.h"
#include "OrientedBox.h"
#include "PhysicsLayers.h"
#include "SweepIndex.h"
#include "TurnSweep.h"
#include "Vector3d.h"

#include <cstdint>
#include <span>
#include <vector>

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: none

    constexpr bool IsNone() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

struct BodyId {
    uint32_t value = 0;  // 0: none (at rest)

    constexpr bool IsNone() const { return value == 0; }
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

enum class ContactKind : uint8_t { Begin, End };

struct ContactEvent {
    ContactKind kind = ContactKind::Begin;
    BodyId body;             // the moving body
    ColliderId self;         // its collider
    ColliderId other;        // the collider at rest
    bool trigger = false;    // either collider is a trigger
    ContactPoints contacts;  // Begin: at least one point, deepest first; End: none
    float along = 1;         // where on the step's path: 1 is the pose set now
    float turnAfter = 0;     // degrees of the body's turn (SetBodyTurn) beyond that pose
};

struct RaycastHit {
    ColliderId collider;
    Vector3 point;
    float distance = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();

    // The layer names and collision matrix that Step() consults.
    PhysicsLayers& Layers() { return _layers; }
    const PhysicsLayers& Layers() const { return _layers; }

    // An enabled, solid collider with no exclusion and user value 0. Returns none, with an
    // error line, for a layer outside 0..31 or a box that is not finite. A body that is
    // not alive counts as none.
    ColliderId CreateCollider(const OrientedBox& box, int layer = PhysicsLayers::Default, BodyId body = {});
    void DestroyCollider(ColliderId id);
    bool IsAlive(ColliderId id) const;
    int ColliderCount() const { return _aliveCount; }
    // Grows the arrays for this many colliders up front.
    void Reserve(int colliders);

    // A box that is not finite is refused with an error line; so is an invalid layer.
    void SetBox(ColliderId id, const OrientedBox& box);
    void SetLayer(ColliderId id, int layer);
    // The layers this collider reports no contact with.
    void SetExclusion(ColliderId id, LayerMask mask);
    void SetTrigger(ColliderId id, bool trigger);
    void SetEnabled(ColliderId id, bool enabled);
    // none puts the collider at rest; a body that is not alive is ignored.
    void SetBody(ColliderId id, BodyId body);
    // The caller's value (the engine's component, say); never read here.
    void SetUserValue(ColliderId id, uint64_t value);

    const OrientedBox& Box(ColliderId id) const;
    int Layer(ColliderId id) const;
    LayerMask Exclusion(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    bool IsEnabled(ColliderId id) const;
    BodyId Body(ColliderId id) const;
    uint64_t UserValue(ColliderId id) const;

    BodyId CreateBody();
    // Its colliders go to rest; their pairs end silently.
    void DestroyBody(BodyId body);
    bool IsAlive(BodyId body) const;
    // How the body moved since the previous step: a turn of `degrees` about `axis` through
    // `pivot` (world space), taking the boxes of that step to the boxes set now. The next
    // step of the body sweeps it and forgets it. Refused (the body is then tested where it
    // is) for an axis of no length or values that are not finite.
    void SetBodyTurn(BodyId body, Vector3 pivot, Vector3 axis, float degrees);

    // Finds the contacts that began and ended since the previous step. The span stays
    // valid until the next Step().
    std::span<const ContactEvent> Step();
    // The same for one body alone, between steps: for code about to stop a body (remove it,
    // change its layers), so the stretch it moved since the last step is not lost.
    std::span<const ContactEvent> StepBody(BodyId body);
    // The boxes of the body's colliders as set now are where the body is: a reaction to a
    // contact moved it (put back where it first touched). Its next step sweeps from here,
    // and its touching pairs are taken at these poses, without events.
    void Rebase(BodyId body);
    std::span<const ContactEvent> Events() const { return _events; }

    // The nearest hit within maxDistance on a layer of mask.
    bool RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) const;
    // Every hit, nearest first, replacing the contents of hits; returns their number.
    int RayCastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                   std::vector<RaycastHit>& hits) const;

private:
    struct Slot {
        OrientedBox box;
        OrientedBox stepBox;  // its box at the body's last step, where a sweep starts
        Aabb bounds;          // padded beyond the touch slop, for the broad phase
        uint64_t userValue = 0;
        uint32_t generation = 1;
        BodyId body;
        BodyId stepBody;  // the body it was stepped in last; none if it has not been since it joined
        int layer = 0;
        LayerMask exclusion;
        bool trigger = false;
        bool enabled = true;
        bool alive = false;
        bool swept = false;  // within Step(): a sweep has tested it
    };
    struct Pair {
        BodyId body;
        ColliderId self;
        ColliderId other;
    };
    struct BodyState {
        BodyId id;
        bool hasTurn = false;
        Vector3d pivot, axis;
        double radians = 0;
    };
    struct Candidate {  // a moving collider and a resting one its sweep may meet
        uint32_t self;
        uint32_t other;
    };

    Slot* Find(ColliderId id);
    const Slot* Find(ColliderId id) const;
    ColliderId IdOf(uint32_t index) const { return {index, _slots[index].generation}; }
    bool Allowed(const Slot& self, const Slot& other) const;
    bool StillEligible(const Pair& p) const;
    void Refresh() const;
    BodyState* FindBody(BodyId body);
    std::span<const ContactEvent> StepBodies(BodyId only);
    void StepInPlace(uint32_t m);
    void Sweep(const BodyState& b);
    bool WasTouching(const Pair& p) const;
    void AddEnd(const Pair& p, float along, float turnAfter);
    void AddBegin(const Pair& p, const OrientedBox& self, float along, float turnAfter);
    template <class F>
    void ForRayCandidates(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, F&& f) const;

    PhysicsLayers _layers;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::vector<BodyState> _bodies;  // alive bodies
    uint32_t _nextBody = 1;
    int _aliveCount = 0;

    std::vector<Pair> _pairs;     // touching at the last step, sorted
    std::vector<Pair> _touching;  // this step's, sorted
    std::vector<ContactEvent> _events;
    // Scratch of the sweeps, kept so that steady play allocates nothing.
    std::vector<Candidate> _candidates;
    std::vector<TurnedBox> _turned;         // per moving collider of the body swept
    std::vector<uint32_t> _sweptSlots;      // those colliders' slots, same order
    std::vector<double> _cos, _sin;         // the turn's poses
    std::vector<double> _endError;          // per swept collider: its box now against the last pose
    std::vector<double> _poseScale;         // per swept collider: the size of its poses' numbers
    std::vector<Pair> _walkedFromTouching;  // pairs touching at the last step that a sweep followed

    // Derived from the slots, rebuilt when a collider at rest (or the set of moving ones)
    // changes; ray casts between steps rebuild it too.
    mutable SweepIndex _rest;
    mutable std::vector<uint32_t> _moving;  // enabled colliders in a body, by slot
    mutable bool _dirty = true;
};
