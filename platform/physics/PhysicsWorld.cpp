/*
 * Keeps box colliders in slots checked by generation and reports when colliders of bodies begin or
 * stop touching resting ones. Setters write the slots and mark the derived lists dirty; Refresh
 * later splits the enabled colliders into _moving (with a body) and _rest (an index of those
 * without). A step follows turned bodies along their arc in Sweep, tests the other moving
 * colliders where they are, compares the result with the sorted _pairs of the last step and
 * returns sorted events. Two moving colliders are not tested against each other. Ray casts read
 * both lists.
 */
#include "PhysicsWorld.h"

#include "RayBox.h"
#include "Vector3d.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
const OrientedBox kDefaultBox{};

// Bounds are padded well beyond the touch slop (and float rounding of the bounds
// themselves), so the broad phase never drops a pair or a ray hit the exact tests accept.
Aabb PaddedBounds(const OrientedBox& box) {
    Aabb b = box.Bounds();
    float m = std::max({std::fabs(box.center.x), std::fabs(box.center.y), std::fabs(box.center.z),
                        box.halfExtents.x, box.halfExtents.y, box.halfExtents.z});
    // The padding grows with the coordinates, as float rounding does: a box centred 100 units out
    // gets about 0.00011 on each side.
    float pad = 1e-5f + 1e-6f * m;
    Vector3 p{pad, pad, pad};
    return {b.min - p, b.max + p};
}

auto Key(const ColliderId& id) { return std::make_tuple(id.index, id.generation); }

// The one order for pairs: body, then self, then other. The binary searches and the merge in
// StepBodies work only on lists sorted by it.
bool PairLess(const auto& a, const auto& b) {
    return std::make_tuple(a.body.value, Key(a.self), Key(a.other)) <
           std::make_tuple(b.body.value, Key(b.self), Key(b.other));
}

// Slab test: cuts the ray's interval from 0 to maxDistance down to the part between the two planes
// of each axis, and misses as soon as the interval is empty.
bool RayHitsBounds(const Aabb& b, const Vector3d& o, const Vector3d& d, double maxDistance) {
    double enter = 0, exit = maxDistance;
    for (int k = 0; k < 3; ++k) {
        const double lo = b.min[k], hi = b.max[k];
        // A ray parallel to these planes is either between them all the way or not at all;
        // dividing by zero could give NaN for an origin on a plane.
        if (d[k] == 0) {
            if (o[k] < lo || o[k] > hi) return false;
            continue;
        }
        double t0 = (lo - o[k]) / d[k], t1 = (hi - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

// Equal distances are settled by slot index, so the result does not depend on the order in which
// colliders are visited.
bool HitBefore(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider.index < b.collider.index;
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    _bodies.reserve(8);
    // Sweeps of up to 255 poses fit in these tables; a longer one makes them grow.
    _cos.reserve(256);
    _sin.reserve(256);
}

void PhysicsWorld::Reserve(int colliders) {
    if (colliders <= 0) return;
    const size_t n = size_t(colliders);
    _slots.reserve(n);
    _free.reserve(n);
    _moving.reserve(n);
    _rest.Reserve(n);
    _turned.reserve(n);
    _sweptSlots.reserve(n);
    _endError.reserve(n);
    _poseScale.reserve(n);
}

// Turns an id into its slot, or null if the id is empty (generation 0), out of range or from an
// earlier use of the slot. The pointer holds only until a collider is created, since _slots may
// then move.
PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) {
    if (id.generation == 0 || id.index >= _slots.size()) return nullptr;
    Slot& s = _slots[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->Find(id);
}

bool PhysicsWorld::IsAlive(ColliderId id) const { return Find(id) != nullptr; }

ColliderId PhysicsWorld::CreateCollider(const OrientedBox& box, int layer, BodyId body) {
    if (!LayerMask::IsValidLayer(layer)) {
        Log::Error("Collider layer must be between 0 and 31.");
        return {};
    }
    if (!box.IsFinite()) {
        Log::Error("Collider box is not finite.");
        return {};
    }
    uint32_t index;
    if (!_free.empty()) {
        // A reused slot keeps the generation that DestroyCollider raised, so ids of its former
        // collider stay dead.
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
        // The derived lists hold at most one entry per slot; growing them here keeps
        // Step() and ray casts free of allocations.
        _moving.reserve(_slots.capacity());
        _rest.Reserve(_slots.capacity());
        _free.reserve(_slots.capacity());
    }
    Slot& s = _slots[index];
    s.box = box;
    s.bounds = PaddedBounds(box);
    s.userValue = 0;
    s.body = IsAlive(body) ? body : BodyId{};
    // With no last step to start from, the collider is tested in place at its first step instead
    // of being swept.
    s.stepBody = {};
    s.layer = layer;
    s.exclusion = LayerMask::None();
    s.trigger = false;
    s.enabled = true;
    s.alive = true;
    ++_aliveCount;
    _dirty = true;
    return IdOf(index);
}

// Frees the slot for reuse. Pairs with this collider are not ended by an event: at the next step
// StillEligible no longer finds it and the pair just drops out.
void PhysicsWorld::DestroyCollider(ColliderId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->alive = false;
    // The raised generation makes old ids fail in Find: after id (3, 1) is destroyed, slot 3 is
    // next handed out as (3, 2). Zero is skipped on wrap-around because it marks the empty id.
    if (++s->generation == 0) s->generation = 1;
    _free.push_back(id.index);
    --_aliveCount;
    _dirty = true;
}

void PhysicsWorld::SetBox(ColliderId id, const OrientedBox& box) {
    Slot* s = Find(id);
    if (!s) return;
    if (!box.IsFinite()) {
        Log::Error("Collider box is not finite.");
        return;
    }
    if (s->box == box) return;
    s->box = box;
    s->bounds = PaddedBounds(box);
    // Moving colliders are read from their slots; only the resting index copies bounds.
    if (s->body.IsNone() && s->enabled) _dirty = true;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Slot* s = Find(id);
    if (!s) return;
    if (!LayerMask::IsValidLayer(layer)) {
        Log::Error("Collider layer must be between 0 and 31.");
        return;
    }
    if (s->layer == layer) return;
    s->layer = layer;
    // The resting index holds copies of layer and exclusion, so it must be rebuilt; moving
    // colliders are read from their slots.
    if (s->body.IsNone()) _dirty = true;
}

void PhysicsWorld::SetExclusion(ColliderId id, LayerMask mask) {
    Slot* s = Find(id);
    if (!s || s->exclusion == mask) return;
    s->exclusion = mask;
    if (s->body.IsNone()) _dirty = true;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    // No rebuild is needed: the flag does not decide what touches and is read only when an event
    // is made.
    if (Slot* s = Find(id)) s->trigger = trigger;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot* s = Find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    s->stepBody = {};  // enabled again it begins afresh, not from where it was
    _dirty = true;
}

void PhysicsWorld::SetBody(ColliderId id, BodyId body) {
    Slot* s = Find(id);
    if (!s || s->body == body) return;
    // A body that does not exist is refused and the collider keeps the one it has; only the empty
    // id takes it out of its body.
    if (!body.IsNone() && !IsAlive(body)) return;
    s->body = body;
    // The last step's box did not belong to this body, so its turn must not be applied to it.
    s->stepBody = {};
    _dirty = true;
}

void PhysicsWorld::SetUserValue(ColliderId id, uint64_t value) {
    if (Slot* s = Find(id)) s->userValue = value;
}

const OrientedBox& PhysicsWorld::Box(ColliderId id) const {
    const Slot* s = Find(id);
    return s ? s->box : kDefaultBox;
}
int PhysicsWorld::Layer(ColliderId id) const {
    const Slot* s = Find(id);
    return s ? s->layer : PhysicsLayers::Default;
}
LayerMask PhysicsWorld::Exclusion(ColliderId id) const {
    const Slot* s = Find(id);
    return s ? s->exclusion : LayerMask{};
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Slot* s = Find(id);
    return s && s->trigger;
}
bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Slot* s = Find(id);
    return s && s->enabled;
}
BodyId PhysicsWorld::Body(ColliderId id) const {
    const Slot* s = Find(id);
    return s ? s->body : BodyId{};
}
uint64_t PhysicsWorld::UserValue(ColliderId id) const {
    const Slot* s = Find(id);
    return s ? s->userValue : 0;
}

BodyId PhysicsWorld::CreateBody() {
    if (_nextBody == 0) _nextBody = 1;  // after 2^32 bodies; ids of long-dead bodies return
    BodyId b{_nextBody++};
    BodyState& state = _bodies.emplace_back();
    state.id = b;
    return b;
}

PhysicsWorld::BodyState* PhysicsWorld::FindBody(BodyId body) {
    if (body.IsNone()) return nullptr;
    for (BodyState& b : _bodies)
        if (b.id == body) return &b;
    return nullptr;
}

// Leaves the body's colliders in the world as resting ones. Their old pairs end without an event,
// because the slot's body no longer matches the pair's.
void PhysicsWorld::DestroyBody(BodyId body) {
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [&](const BodyState& b) { return b.id == body; });
    if (body.IsNone() || it == _bodies.end()) return;
    _bodies.erase(it);
    for (Slot& s : _slots) {
        if (s.alive && s.body == body) {
            s.body = {};
            s.stepBody = {};
        }
    }
    _dirty = true;
}

bool PhysicsWorld::IsAlive(BodyId body) const { return const_cast<PhysicsWorld*>(this)->FindBody(body) != nullptr; }

// Stores the turn that led to the boxes set now, for the next step of this body to sweep and then
// clear. A zero or non-finite turn leaves hasTurn false, so the body is tested in place.
void PhysicsWorld::SetBodyTurn(BodyId body, Vector3 pivot, Vector3 axis, float degrees) {
    BodyState* b = FindBody(body);
    if (!b) return;
    const Vector3d a{axis};
    const double len = std::sqrt(Vector3d::Dot(a, a));
    // One NaN or infinite coordinate makes the whole sum non-finite, so a single test covers all
    // three.
    const bool finite = std::isfinite(pivot.x + pivot.y + pivot.z) && std::isfinite(len) && std::isfinite(degrees);
    b->hasTurn = finite && len > 0 && degrees != 0;
    if (!b->hasTurn) return;
    b->pivot = Vector3d{pivot};
    b->axis = a * (1.0 / len);
    b->radians = double(degrees) * (3.141592653589793 / 180.0);
}

// Both directions must agree: the layer matrix allows the pair and neither collider excludes the
// other's layer.
bool PhysicsWorld::Allowed(const Slot& self, const Slot& other) const {
    return _layers.Collides(self.layer, other.layer) && !self.exclusion.Contains(other.layer) &&
           !other.exclusion.Contains(self.layer);
}

// An end is reported only if the pair could still touch by the rules. One that was disabled,
// destroyed, given another body or barred by its layers stops without an event.
bool PhysicsWorld::StillEligible(const Pair& p) const {
    const Slot* s = Find(p.self);
    const Slot* o = Find(p.other);
    return s && o && s->enabled && o->enabled && s->body == p.body && o->body.IsNone() && Allowed(*s, *o);
}

// Rebuilds the moving list and the resting index if a setter marked them dirty. It is const so
// that ray casts can call it too, and several changes between two uses cost one rebuild.
void PhysicsWorld::Refresh() const {
    if (!_dirty) return;
    _dirty = false;
    _moving.clear();
    _rest.Clear();
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (!s.alive || !s.enabled) continue;
        if (!s.body.IsNone())
            _moving.push_back(i);
        else
            _rest.Add({s.bounds, i, 1u << s.layer, s.exclusion.value});
    }
    _rest.Build();
}

std::span<const ContactEvent> PhysicsWorld::Step() { return StepBodies({}); }

std::span<const ContactEvent> PhysicsWorld::StepBody(BodyId body) {
    // The empty id must not get through to StepBodies, where it stands for all bodies.
    if (!IsAlive(body)) {
        _events.clear();
        return _events;
    }
    return StepBodies(body);
}

bool PhysicsWorld::WasTouching(const Pair& p) const {
    return std::binary_search(_pairs.begin(), _pairs.end(), p, [](const Pair& a, const Pair& b) { return PairLess(a, b); });
}

void PhysicsWorld::AddEnd(const Pair& p, float along, float turnAfter) {
    ContactEvent& ev = _events.emplace_back();
    ev.kind = ContactKind::End;
    ev.body = p.body;
    ev.self = p.self;
    ev.other = p.other;
    ev.trigger = IsTrigger(p.self) || IsTrigger(p.other);
    ev.along = along;
    ev.turnAfter = turnAfter;
}

// Takes the box at the pose where the contact begins, which in a sweep may lie before the box in
// the slot, so that the contact points belong to the moment of touch.
void PhysicsWorld::AddBegin(const Pair& p, const OrientedBox& self, float along, float turnAfter) {
    const Slot& s = _slots[p.self.index];
    const Slot& o = _slots[p.other.index];
    ContactEvent& ev = _events.emplace_back();
    ev.kind = ContactKind::Begin;
    ev.body = p.body;
    ev.self = p.self;
    ev.other = p.other;
    ev.trigger = s.trigger || o.trigger;
    ev.along = along;
    ev.turnAfter = turnAfter;
    BoxContact(self, o.box, ev.contacts);
}

// A moving collider tested only where it is now.
void PhysicsWorld::StepInPlace(uint32_t m) {
    const Slot& s = _slots[m];
    // Folds the matrix row and the collider's own exclusions into one mask: a row of 0b1010 with
    // layer 3 excluded leaves 0b0010. The other side's exclusions are tested for each entry.
    const uint32_t wanted = _layers.CollisionMask(s.layer).value & ~s.exclusion.value;
    if (wanted == 0) return;
    const uint32_t selfBit = 1u << s.layer;
    _rest.Query(s.bounds, [&](const SweepIndex::Entry& e) {
        if (!(wanted & e.layerBit) || (e.exclusion & selfBit)) return;
        if (!BoxesTouch(s.box, _slots[e.index].box)) return;
        const Pair p{s.body, IdOf(m), IdOf(e.index)};
        _touching.push_back(p);
        // Place 1 with no turn left: the contact is known only at the final pose.
        if (!WasTouching(p)) AddBegin(p, s.box, 1, 0);
    });
}

namespace {
constexpr int kMaxPoses = 4096;        // poses of one sweep, whatever the turn and the sizes
constexpr double kThinnestFloor = 1e-3;  // a flat box spaces the poses as one this thin
// A sweep whose turn does not bring the last step's boxes to the boxes set now (by more
// than this) was told wrong, and the body is tested where it is instead.
constexpr double kTurnMismatch = 1e-3;
// How far a pose computed along the turn may lie from the same pose set exactly.
constexpr double kPoseRounding = 1e-4;
// ... and, per unit of the size of its numbers, the float rounding of a pose's box.
constexpr double kRoundingPerSize = 1e-6;
// Room beyond the balls round two boxes for the touch slop and the rounding of the poses.
constexpr double kMeetMargin = 1e-3;

// Zero half extents are passed over, since a flat box would otherwise ask for endless poses.
double ThinnestHalf(const OrientedBox& b, double thinnest) {
    for (int k = 0; k < 3; ++k)
        if (b.halfExtents[k] > 0) thinnest = std::min(thinnest, double(b.halfExtents[k]));
    return thinnest;
}

Aabb Union(const Aabb& a, const Aabb& b) {
    Aabb u;
    for (int k = 0; k < 3; ++k) {
        u.min[k] = std::min(a.min[k], b.min[k]);
        u.max[k] = std::max(a.max[k], b.max[k]);
    }
    return u;
}
}  // namespace

// The body's colliders that were in it at its last step, tested along its turn from their
// boxes then to their boxes now. The others are left to StepInPlace.
void PhysicsWorld::Sweep(const BodyState& b) {
    _turned.clear();
    _sweptSlots.clear();
    _candidates.clear();
    double reach = 0, thinnest = INFINITY;
    const double c1 = Mathf::Cos(b.radians), s1 = Mathf::Sin(b.radians);
    for (uint32_t m : _moving) {
        const Slot& s = _slots[m];
        // A collider that joined or was enabled since the last step has no start box on this turn.
        if (s.body != b.id || s.stepBody != b.id) continue;
        const TurnedBox turned(s.stepBox, b.pivot, b.axis, b.radians, c1, s1);
        const OrientedBox end = turned.At(c1, s1);
        const double scale = std::max({1.0, double(std::fabs(s.box.center.x)), double(std::fabs(s.box.center.y)),
                                       double(std::fabs(s.box.center.z))});
        const Vector3d off = Vector3d{end.center} - Vector3d{s.box.center};
        // Compares squares to save the root. The tolerance grows with the distance from the
        // origin: with a centre coordinate of 50 the end may be off by 0.05.
        if (Vector3d::Dot(off, off) > (kTurnMismatch * scale) * (kTurnMismatch * scale)) {
            _sweptSlots.clear();  // told wrong: the whole body is tested where it is
            return;
        }
        _sweptSlots.push_back(m);
        _turned.push_back(turned);
    }
    _poseScale.clear();
    for (size_t i = 0; i < _sweptSlots.size(); ++i) {
        const Slot& s = _slots[_sweptSlots[i]];
        reach = std::max(reach, _turned[i].Reach());
        thinnest = ThinnestHalf(s.box, thinnest);
        // The size of the numbers of its poses, for their float rounding.
        const Aabb swept = _turned[i].SweptBounds();
        double scale = 0;
        for (int k = 0; k < 3; ++k)
            scale = std::max({scale, double(std::fabs(swept.min[k])), double(std::fabs(swept.max[k])),
                              double(s.box.halfExtents[k])});
        _poseScale.push_back(scale);
        const uint32_t wanted = _layers.CollisionMask(s.layer).value & ~s.exclusion.value;
        if (wanted == 0) continue;
        const uint32_t selfBit = 1u << s.layer;
        // The box set now may lie slightly off the turn's end, so its bounds are searched as well
        // as the swept ones.
        _rest.Query(Union(swept, s.bounds), [&](const SweepIndex::Entry& e) {
            if (!(wanted & e.layerBit) || (e.exclusion & selfBit)) return;
            if (!_turned[i].MayMeet(_slots[e.index].box, kMeetMargin) && !s.bounds.Overlaps(e.bounds)) return;
            // The first number indexes _turned and _sweptSlots, not _slots; the second is a slot
            // index.
            _candidates.push_back({uint32_t(i), e.index});
            thinnest = ThinnestHalf(_slots[e.index].box, thinnest);
        });
    }
    if (_sweptSlots.empty()) return;

    // Poses so close that no point moves more than half the thinnest half extent between two.
    thinnest = std::max(std::isfinite(thinnest) ? thinnest : 1.0, kThinnestFloor);
    const double angle = std::fabs(b.radians);
    // A point at the reach moves angle * reach in all. For a 90 degree turn (1.571), reach 2 and
    // thinnest half extent 0.1 that is 3.142 / 0.05 = 62.8, so 63 poses. At the upper limit the
    // poses lie further apart than the rule asks.
    const int poses = int(std::clamp(std::ceil(angle * reach / (thinnest * 0.5)), 1.0, double(kMaxPoses)));
    _cos.resize(size_t(poses) + 1);
    _sin.resize(size_t(poses) + 1);
    const double cd = Mathf::Cos(b.radians / poses), sd = Mathf::Sin(b.radians / poses);
    _cos[0] = 1;
    _sin[0] = 0;
    // Each pose's cosine and sine follow from the one before by the angle addition formulas, so
    // the whole table needs just one call of each function.
    for (int k = 1; k <= poses; ++k) {
        _cos[size_t(k)] = _cos[size_t(k) - 1] * cd - _sin[size_t(k) - 1] * sd;
        _sin[size_t(k)] = _sin[size_t(k) - 1] * cd + _cos[size_t(k) - 1] * sd;
    }
    const double degrees = b.radians * (180.0 / 3.141592653589793);
    const double perPose = angle / poses;
    // How far each box set now lies from the turn's last pose.
    _endError.clear();
    for (size_t i = 0; i < _sweptSlots.size(); ++i)
        _endError.push_back(_turned[i].Deviation(_cos[size_t(poses)], _sin[size_t(poses)], _slots[_sweptSlots[i]].box));

    for (const Candidate& c : _candidates) {
        const uint32_t m = _sweptSlots[c.self];
        const Slot& s = _slots[m];
        const Slot& o = _slots[c.other];
        const TurnedBox& turned = _turned[c.self];
        const Pair p{b.id, IdOf(m), IdOf(c.other)};
        // The walk starts from the last step's status, so an event is made only where the status
        // changes.
        bool touching = WasTouching(p);
        // Remembered so that StepBodies does not report a second end for a pair whose end was
        // found here.
        if (touching) _walkedFromTouching.push_back(p);
        const TurnPair pair(turned, o.box);
        const double slop = TouchSlop(s.box, o.box);
        double scale = _poseScale[c.self];
        for (int k = 0; k < 3; ++k)
            scale = std::max({scale, double(std::fabs(o.box.center[k])), double(o.box.halfExtents[k])});
        const double band = kPoseRounding + kRoundingPerSize * scale;
        const double endError = _endError[c.self];
        // Turns a pose number into the event's place on the turn: pose 16 of 64 in a 90 degree
        // turn gives along 0.25 and 67.5 degrees still to go.
        auto report = [&](int k, bool now, const OrientedBox& box) {
            const float along = float(double(k) / poses);
            const float after = float(degrees * (1.0 - double(k) / poses));
            if (now)
                AddBegin(p, box, along, after);
            else
                AddEnd(p, along, after);
            touching = now;
        };
        // Each probe tells the status at its pose (the box test decides where the probe is
        // unsure) and how many poses on it provably stays; the next probe goes just past.
        // The last pose is the box set now.
        for (int k = 0;;) {
            const TurnPair::Probe probe = pair.At(_cos[size_t(k)], _sin[size_t(k)], slop, band, endError);
            // Pose 0 is where the last step ended, so it is probed for how long its status lasts
            // but gets no event of its own.
            if (k > 0) {
                const TurnPair::Status status = k == poses ? probe.endStatus : probe.status;
                bool now = status == TurnPair::Status::Touching;
                OrientedBox box;
                // Building a box costs more than a probe, so it is done only for the exact test or
                // for the contact points of an event.
                const bool needBox = status == TurnPair::Status::Unsure || now != touching;
                if (needBox) box = k == poses ? s.box : turned.At(_cos[size_t(k)], _sin[size_t(k)]);
                if (status == TurnPair::Status::Unsure) now = BoxesTouch(box, o.box);
                if (now != touching) report(k, now, box);
                if (k == poses) break;
            }
            if (probe.status == TurnPair::Status::Unsure) {
                ++k;
                continue;
            }
            // Poses k+1 .. k+run share the probe's status; the box set now only when the
            // bound holds for it too.
            const double keepPoses = probe.keep / perPose;
            // Rounds down to whole poses: a status kept for 0.05 radians at 0.02 per pose covers 2
            // more poses. It is capped at the poses left.
            int run = keepPoses >= 1 ? int(std::min(std::floor(keepPoses), double(poses - k))) : 0;
            // The last pose is the box set now, not one computed from the turn, so it needs its
            // own bound. If that falls short, the run stops one pose earlier and the last one is
            // probed itself.
            if (k + run >= poses && !(probe.keepEnd >= (poses - k) * perPose)) run = poses - k - 1;
            // Beyond the bound, the witness itself is checked pose by pose: a few multiply-adds.
            using Kind = TurnPair::Witness::Kind;
            const TurnPair::Witness& w = probe.witness;
            while (k + run < poses && w.kind != Kind::None) {
                const int next = k + run + 1;
                const bool last = next == poses;
                if (last && w.kind == Kind::MovingFace) break;
                // On the last pose the band also takes in how far the box set now lies from the
                // computed pose.
                if (!pair.Holds(w, _cos[size_t(next)], _sin[size_t(next)], slop, last ? band + endError : band)) break;
                ++run;
            }
            if (run > 0) {
                const bool now = probe.status == TurnPair::Status::Touching;
                // This can differ only for k = 0, as a later pose has already reported its change
                // above. It happens when the probe at the start disagrees with the last step's
                // status, for instance after the resting box was moved; the change is then
                // reported at pose 1.
                if (now != touching) {
                    const int first = k + 1;
                    report(first, now, first == poses ? s.box : turned.At(_cos[size_t(first)], _sin[size_t(first)]));
                }
                k += run;
                if (k == poses) break;
            }
            // Goes to the first pose the run does not cover.
            ++k;
        }
        if (touching) _touching.push_back(p);
    }
}

// Steps one body, or all of them for the empty id. While it runs, _pairs still holds the last
// step's contacts and _touching collects the new ones; they change places at the end. The returned
// span shows _events, which the next step overwrites.
std::span<const ContactEvent> PhysicsWorld::StepBodies(BodyId only) {
    _events.clear();
    Refresh();
    _touching.clear();
    _walkedFromTouching.clear();
    auto stepped = [&](BodyId body) { return only.IsNone() || body == only; };
    // Stepping one body keeps the others' pairs as they are.
    if (!only.IsNone())
        for (const Pair& p : _pairs)
            if (p.body != only) _touching.push_back(p);

    for (const BodyState& b : _bodies) {
        // Bodies without a turn are left to StepInPlace below.
        if (!stepped(b.id) || !b.hasTurn) continue;
        Sweep(b);
        for (uint32_t m : _sweptSlots) _slots[m].swept = true;
    }
    for (uint32_t m : _moving) {
        Slot& s = _slots[m];
        if (!stepped(s.body)) continue;
        if (!s.swept) StepInPlace(m);
        // Cleared for the next step; the present box and body then become the start of the next
        // sweep.
        s.swept = false;
        s.stepBox = s.box;
        s.stepBody = s.body;
    }
    std::sort(_touching.begin(), _touching.end(), [](const Pair& a, const Pair& b) { return PairLess(a, b); });
    std::sort(_walkedFromTouching.begin(), _walkedFromTouching.end(),
              [](const Pair& a, const Pair& b) { return PairLess(a, b); });

    // Ends at the pose set now: pairs of the last step that no longer touch and that no
    // sweep followed (a sweep reports its own ends where they happen).
    for (size_t i = 0, j = 0; i < _pairs.size(); ++i) {
        const Pair& p = _pairs[i];
        if (!stepped(p.body)) continue;
        while (j < _touching.size() && PairLess(_touching[j], p)) ++j;
        // Neither pair being less than the other means they are equal. Both lists are sorted, so j
        // only moves forward and one pass compares them.
        const bool still = j < _touching.size() && !PairLess(p, _touching[j]);
        if (still || !StillEligible(p)) continue;
        if (std::binary_search(_walkedFromTouching.begin(), _walkedFromTouching.end(), p,
                               [](const Pair& a, const Pair& b) { return PairLess(a, b); }))
            continue;
        AddEnd(p, 1, 0);
    }
    // Events come in the order they happen along the turn. At the same place ends go before
    // begins, and ids settle the rest, so the order is the same on each run.
    std::sort(_events.begin(), _events.end(), [](const ContactEvent& a, const ContactEvent& b) {
        const int ka = a.kind == ContactKind::End ? 0 : 1, kb = b.kind == ContactKind::End ? 0 : 1;
        return std::make_tuple(a.along, ka, a.body.value, Key(a.self), Key(a.other)) <
               std::make_tuple(b.along, kb, b.body.value, Key(b.self), Key(b.other));
    });
    // A turn serves one step; kept longer, it would be applied again from boxes that already
    // include it.
    for (BodyState& b : _bodies)
        if (stepped(b.id)) b.hasTurn = false;
    std::swap(_pairs, _touching);
    return _events;
}

// Makes the body's present boxes its new starting point without any events. Its pairs are found
// afresh, so what it touches here gives no begin at the next step, and what it left gives no end.
void PhysicsWorld::Rebase(BodyId body) {
    BodyState* b = FindBody(body);
    if (!b) return;
    b->hasTurn = false;
    Refresh();
    _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return p.body == body; }),
                 _pairs.end());
    for (uint32_t m : _moving) {
        Slot& s = _slots[m];
        if (s.body != body) continue;
        s.stepBox = s.box;
        s.stepBody = body;
        const uint32_t wanted = _layers.CollisionMask(s.layer).value & ~s.exclusion.value;
        if (wanted == 0) continue;
        const uint32_t selfBit = 1u << s.layer;
        _rest.Query(s.bounds, [&](const SweepIndex::Entry& e) {
            if (!(wanted & e.layerBit) || (e.exclusion & selfBit)) return;
            if (BoxesTouch(s.box, _slots[e.index].box)) _pairs.push_back({body, IdOf(m), IdOf(e.index)});
        });
    }
    // WasTouching searches this list by halves, so the pairs added at the back must be sorted in.
    std::sort(_pairs.begin(), _pairs.end(), [](const Pair& a, const Pair& b) { return PairLess(a, b); });
}

template <class F>
void PhysicsWorld::ForRayCandidates(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                    F&& f) const {
    // Written as a negation so that a NaN distance is refused too.
    if (!(maxDistance >= 0) || mask.IsEmpty()) return;
    const Vector3d o{origin};
    Vector3d d{direction};
    const double len = std::sqrt(Vector3d::Dot(d, d));
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(o.x + o.y + o.z)) return;
    // With unit length, the ray parameter is the distance itself, as the limit and the hit point
    // below need.
    d = d * (1.0 / len);
    Refresh();

    // The cheap test against the padded bounds comes first; RayBox then decides on the true box.
    // Triggers are hit like other colliders.
    auto visit = [&](uint32_t index, const Aabb& bounds) {
        if (!RayHitsBounds(bounds, o, d, maxDistance)) return;
        const Slot& s = _slots[index];
        float distance = 0;
        if (RayBox(s.box, origin, direction, maxDistance, distance)) {
            const Vector3d p = o + d * double(distance);
            f(RaycastHit{IdOf(index), p.ToFloat(), distance});
        }
    };

    // The ray's interval along the resting index's axis.
    const int axis = _rest.Axis();
    double lo = o[axis], hi = o[axis];
    // Skipped for a ray square to the axis, where an infinite maxDistance times zero would be NaN;
    // the interval is then the origin alone.
    if (d[axis] != 0) {
        const double far = o[axis] + d[axis] * double(maxDistance);
        lo = std::min(lo, far);
        hi = std::max(hi, far);
    }
    // Rounding to float may pull the ends inwards, so each is moved one float outwards to keep
    // colliders at the edge.
    _rest.ForRange(std::nextafter(float(lo), -INFINITY), std::nextafter(float(hi), INFINITY),
                   [&](const SweepIndex::Entry& e) {
                       if (e.layerBit & mask.value) visit(e.index, e.bounds);
                   });
    for (uint32_t m : _moving) {
        const Slot& s = _slots[m];
        if (mask.Contains(s.layer)) visit(m, s.bounds);
    }
}

// Keeps the nearest hit as candidates come in. When nothing is hit, hit is left untouched.
bool PhysicsWorld::RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) const {
    bool found = false;
    ForRayCandidates(origin, direction, maxDistance, mask, [&](const RaycastHit& h) {
        if (!found || HitBefore(h, hit)) {
            hit = h;
            found = true;
        }
    });
    return found;
}

// Replaces the contents of hits with every hit, nearest first, and returns their number.
int PhysicsWorld::RayCastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& hits) const {
    hits.clear();
    ForRayCandidates(origin, direction, maxDistance, mask, [&](const RaycastHit& h) { hits.push_back(h); });
    std::sort(hits.begin(), hits.end(), HitBefore);
    return int(hits.size());
}
