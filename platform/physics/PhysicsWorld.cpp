#include "PhysicsWorld.h"

#include "RayBox.h"
#include "Vector3d.h"
#include "platform/core/Log.h"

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
    float pad = 1e-5f + 1e-6f * m;
    Vector3 p{pad, pad, pad};
    return {b.min - p, b.max + p};
}

auto Key(const ColliderId& id) { return std::make_tuple(id.index, id.generation); }

bool PairLess(const auto& a, const auto& b) {
    return std::make_tuple(a.body.value, Key(a.self), Key(a.other)) <
           std::make_tuple(b.body.value, Key(b.self), Key(b.other));
}

bool RayHitsBounds(const Aabb& b, const Vector3d& o, const Vector3d& d, double maxDistance) {
    double enter = 0, exit = maxDistance;
    for (int k = 0; k < 3; ++k) {
        const double lo = b.min[k], hi = b.max[k];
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

bool HitBefore(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider.index < b.collider.index;
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    _bodies.reserve(8);
}

void PhysicsWorld::Reserve(int colliders) {
    if (colliders <= 0) return;
    const size_t n = size_t(colliders);
    _slots.reserve(n);
    _free.reserve(n);
    _moving.reserve(n);
    _rest.Reserve(n);
}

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
    s.layer = layer;
    s.exclusion = LayerMask::None();
    s.trigger = false;
    s.enabled = true;
    s.alive = true;
    ++_aliveCount;
    _dirty = true;
    return IdOf(index);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->alive = false;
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
    if (s->body.IsNone()) _dirty = true;
}

void PhysicsWorld::SetExclusion(ColliderId id, LayerMask mask) {
    Slot* s = Find(id);
    if (!s || s->exclusion == mask) return;
    s->exclusion = mask;
    if (s->body.IsNone()) _dirty = true;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    if (Slot* s = Find(id)) s->trigger = trigger;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot* s = Find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    _dirty = true;
}

void PhysicsWorld::SetBody(ColliderId id, BodyId body) {
    Slot* s = Find(id);
    if (!s || s->body == body) return;
    if (!body.IsNone() && !IsAlive(body)) return;
    s->body = body;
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
    _bodies.push_back(b.value);
    return b;
}

void PhysicsWorld::DestroyBody(BodyId body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), body.value);
    if (body.IsNone() || it == _bodies.end()) return;
    _bodies.erase(it);
    for (Slot& s : _slots) {
        if (s.alive && s.body == body) s.body = {};
    }
    _dirty = true;
}

bool PhysicsWorld::IsAlive(BodyId body) const {
    return !body.IsNone() && std::find(_bodies.begin(), _bodies.end(), body.value) != _bodies.end();
}

bool PhysicsWorld::Allowed(const Slot& self, const Slot& other) const {
    return _layers.Collides(self.layer, other.layer) && !self.exclusion.Contains(other.layer) &&
           !other.exclusion.Contains(self.layer);
}

bool PhysicsWorld::StillEligible(const Pair& p) const {
    const Slot* s = Find(p.self);
    const Slot* o = Find(p.other);
    return s && o && s->enabled && o->enabled && s->body == p.body && o->body.IsNone() && Allowed(*s, *o);
}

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

std::span<const ContactEvent> PhysicsWorld::Step() {
    _events.clear();
    Refresh();

    _touching.clear();
    for (uint32_t m : _moving) {
        const Slot& s = _slots[m];
        const uint32_t wanted = _layers.CollisionMask(s.layer).value & ~s.exclusion.value;
        if (wanted == 0) continue;
        const uint32_t selfBit = 1u << s.layer;
        _rest.Query(s.bounds, [&](const SweepIndex::Entry& e) {
            if (!(wanted & e.layerBit) || (e.exclusion & selfBit)) return;
            if (!BoxesTouch(s.box, _slots[e.index].box)) return;
            _touching.push_back({s.body, IdOf(m), IdOf(e.index)});
        });
    }
    std::sort(_touching.begin(), _touching.end(), [](const Pair& a, const Pair& b) { return PairLess(a, b); });

    // Ends: pairs of the last step that no longer touch.
    for (size_t i = 0, j = 0; i < _pairs.size(); ++i) {
        while (j < _touching.size() && PairLess(_touching[j], _pairs[i])) ++j;
        const bool still = j < _touching.size() && !PairLess(_pairs[i], _touching[j]);
        if (still || !StillEligible(_pairs[i])) continue;
        ContactEvent& ev = _events.emplace_back();
        ev.kind = ContactKind::End;
        ev.body = _pairs[i].body;
        ev.self = _pairs[i].self;
        ev.other = _pairs[i].other;
        ev.trigger = IsTrigger(ev.self) || IsTrigger(ev.other);
    }
    // Begins: pairs that touch now and did not.
    for (size_t i = 0, j = 0; i < _touching.size(); ++i) {
        while (j < _pairs.size() && PairLess(_pairs[j], _touching[i])) ++j;
        const bool before = j < _pairs.size() && !PairLess(_touching[i], _pairs[j]);
        if (before) continue;
        const Pair& p = _touching[i];
        const Slot& s = _slots[p.self.index];
        const Slot& o = _slots[p.other.index];
        ContactEvent& ev = _events.emplace_back();
        ev.kind = ContactKind::Begin;
        ev.body = p.body;
        ev.self = p.self;
        ev.other = p.other;
        ev.trigger = s.trigger || o.trigger;
        BoxContact(s.box, o.box, ev.contacts);
    }
    std::swap(_pairs, _touching);
    return _events;
}

template <class F>
void PhysicsWorld::ForRayCandidates(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                    F&& f) const {
    if (!(maxDistance >= 0) || mask.IsEmpty()) return;
    const Vector3d o{origin};
    Vector3d d{direction};
    const double len = std::sqrt(Vector3d::Dot(d, d));
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(o.x + o.y + o.z)) return;
    d = d * (1.0 / len);
    Refresh();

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
    if (d[axis] != 0) {
        const double far = o[axis] + d[axis] * double(maxDistance);
        lo = std::min(lo, far);
        hi = std::max(hi, far);
    }
    _rest.ForRange(std::nextafter(float(lo), -INFINITY), std::nextafter(float(hi), INFINITY),
                   [&](const SweepIndex::Entry& e) {
                       if (e.layerBit & mask.value) visit(e.index, e.bounds);
                   });
    for (uint32_t m : _moving) {
        const Slot& s = _slots[m];
        if (mask.Contains(s.layer)) visit(m, s.bounds);
    }
}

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

int PhysicsWorld::RayCastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& hits) const {
    hits.clear();
    ForRayCandidates(origin, direction, maxDistance, mask, [&](const RaycastHit& h) { hits.push_back(h); });
    std::sort(hits.begin(), hits.end(), HitBefore);
    return int(hits.size());
}
