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
// Order of one step's events: every End, then every Begin, each in order of body, moving
// collider slot, other collider slot.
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

    // Finds the contacts that began and ended since the previous step. The span stays
    // valid until the next Step().
    std::span<const ContactEvent> Step();
    std::span<const ContactEvent> Events() const { return _events; }

    // The nearest hit within maxDistance on a layer of mask.
    bool RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) const;
    // Every hit, nearest first, replacing the contents of hits; returns their number.
    int RayCastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                   std::vector<RaycastHit>& hits) const;

private:
    struct Slot {
        OrientedBox box;
        Aabb bounds;  // padded beyond the touch slop, for the broad phase
        uint64_t userValue = 0;
        uint32_t generation = 1;
        BodyId body;
        int layer = 0;
        LayerMask exclusion;
        bool trigger = false;
        bool enabled = true;
        bool alive = false;
    };
    struct Pair {
        BodyId body;
        ColliderId self;
        ColliderId other;
    };

    Slot* Find(ColliderId id);
    const Slot* Find(ColliderId id) const;
    ColliderId IdOf(uint32_t index) const { return {index, _slots[index].generation}; }
    bool Allowed(const Slot& self, const Slot& other) const;
    bool StillEligible(const Pair& p) const;
    void Refresh() const;
    template <class F>
    void ForRayCandidates(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, F&& f) const;

    PhysicsLayers _layers;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _bodies;  // alive body ids
    uint32_t _nextBody = 1;
    int _aliveCount = 0;

    std::vector<Pair> _pairs;     // touching at the last step, sorted
    std::vector<Pair> _touching;  // this step's, sorted
    std::vector<ContactEvent> _events;

    // Derived from the slots, rebuilt when a collider at rest (or the set of moving ones)
    // changes; ray casts between steps rebuild it too.
    mutable SweepIndex _rest;
    mutable std::vector<uint32_t> _moving;  // enabled colliders in a body, by slot
    mutable bool _dirty = true;
};
