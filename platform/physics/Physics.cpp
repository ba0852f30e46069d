/*
 * Connects the game's components to the collision world of the current engine. Components queue
 * their changes; a step copies moved and queued colliders into the world, hands over the bodies'
 * turns, steps the world and last calls the collision callbacks. That order matters, since the
 * world tests only the boxes and turns it was given beforehand. A callback may move its body, so
 * delivery ends with a second sync and a rebase of the bodies that moved. Except for Step, which
 * is passed its scene, the functions find their state through the current engine and fall back to
 * null, false or defaults without one.
 */
#include "Physics.h"

#include "BoxCollider.h"
#include "Collision.h"
#include "Rigidbody.h"
#include "PhysicsScene.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// The current scene's physics; none outside a scene.
PhysicsScene* S() {
    Engine* engine = Engine::Current();
    return engine ? &engine->physics : nullptr;
}

// Walks from the collider's own object up through its parents to the nearest enabled body. A
// disabled body is passed over and the walk goes on, but an inactive object on the way ends it
// with no body.
Rigidbody* BodyAbove(const BoxCollider* c) {
    for (Transform* t = c->GetTransform(); t; t = t->GetParent()) {
        GameObject* go = t->GetGameObject();
        if (!go->ActiveInHierarchy()) return nullptr;
        if (Rigidbody* rb = go->GetComponent<Rigidbody>())
            if (rb->IsEnabled()) return rb;
    }
    return nullptr;
}
}  // namespace

struct PhysicsSync {
    static void Queue(PhysicsScene& s, BoxCollider& c) {
        // The flag keeps a collider from entering the list twice; Collider() clears it, so a later
        // change can queue it again.
        if (c._changeQueued || !c.IsAlive()) return;
        c._changeQueued = true;
        s.changed.emplace_back(&c);
    }

    // The world's copy of one collider; its body looked up again when asked.
    static void Collider(PhysicsScene& s, BoxCollider& c, bool findBody) {
        c._changeQueued = false;
        PhysicsWorld& w = s.world;
        const ColliderId id = c.Id();
        // A collider of another scene's world (moved while this scene was current) is not ours.
        if (!c.IsAlive() || !w.IsAlive(id) || w.UserValue(id) != Ref<BoxCollider>(&c).Key()) return;
        GameObject* go = c.GetGameObject();
        const bool enabled = c.IsEnabled() && go->ActiveInHierarchy();
        w.SetEnabled(id, enabled);
        // A disabled collider keeps its old layer, box and body in the world; they are brought up
        // to date by the first sync that finds it enabled.
        if (!enabled) return;
        w.SetLayer(id, go->GetLayer());
        w.SetExclusion(id, LayerMask(static_cast<uint32_t>(c.excludeLayers)));
        w.SetTrigger(id, c.isTrigger);
        w.SetBox(id, OrientedBox::FromCollider(c.center, c.size, c.GetTransform()->LocalToWorldMatrix()));
        if (findBody) c._body = BodyAbove(&c);
        Rigidbody* rb = c._body.Get();
        // Without a body the collider gets the empty id, which makes it a resting one that moving
        // colliders are tested against.
        w.SetBody(id, rb ? rb->Id() : BodyId{});
    }

    // What moved or changed since the last sync; objects at rest are not visited.
    static void All(PhysicsScene& s) {
        if (Scene* scene = Scene::Current()) scene->TakeMovedTransforms(s.movedTransforms);
        for (const Ref<Transform>& ref : s.movedTransforms) {
            Transform* t = ref.Get();
            if (!t) continue;
            // A plain move keeps the cached body; the walk up the parents is made only when a
            // parent changed.
            const bool reparented = t->TakeParentChanged();
            for (auto& comp : t->GetGameObject()->Components())
                if (comp->IsAlive())
                    if (auto* c = component_detail::As<BoxCollider>(comp.get())) Collider(s, *c, reparented);
        }
        // Entries may be added while syncing no more; by index all the same.
        for (size_t i = 0; i < s.changed.size(); ++i)
            if (BoxCollider* c = s.changed[i].Get()) Collider(s, *c, true);
        s.changed.clear();
    }
};

namespace {
// Calls the enter or exit callback on the live components of the body's object. The event's
// trigger flag is not looked at, so contacts of triggers arrive through the same callbacks.
void Deliver(const ContactEvent& e, Rigidbody* body, BoxCollider* self, BoxCollider* other) {
    Collision collision;
    collision.collider = other;
    collision.gameObject = other->GetGameObject();
    collision.thisCollider = self;
    collision.contacts = e.contacts;
    collision.turnAfter = e.turnAfter;
    Ref<GameObject> owner(body->GetGameObject());
    const auto& comps = owner->Components();
    // By index, with the size read again each round, because a callback may add components and so
    // move the list's storage.
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!owner) return;
        Component* c = comps[i].get();
        if (!c->IsAlive()) continue;
        if (e.kind == ContactKind::Begin)
            c->OnCollisionEnter(collision);
        else
            c->OnCollisionExit(collision);
    }
}

void Sync(PhysicsScene& s) { PhysicsSync::All(s); }

// The turns the movers said, in world terms: about the body object's own axis through it.
void PassTurns(PhysicsScene& s, const Rigidbody* only) {
    for (Rigidbody* rb : s.bodies) {
        // Skipped before TakeTurn, so in a step of one body the others keep their turns for their
        // own next step.
        if (only && rb != only) continue;
        Vector3 axis;
        float degrees = 0;
        if (!rb->TakeTurn(axis, degrees)) continue;
        const Transform* t = rb->GetTransform();
        // The axis is taken to world space with the rotation after the move; a turn about an axis
        // leaves that axis where it was, so the rotation before it would give the same.
        s.world.SetBodyTurn(rb->Id(), t->position(), t->rotation() * axis, degrees);
    }
}

void DeliverAll(PhysicsScene& s, std::span<const ContactEvent> events) {
    s.events.assign(events.begin(), events.end());
    s.moved.clear();
    // While this is set, Step and StepBody return at once, so a callback cannot start a nested
    // step that would overwrite the event list being walked.
    s.delivering = true;
    for (const ContactEvent& e : s.events) {
        // With events at 0.3 and 0.7 of a body's turn, a reaction to the first that moves the body
        // drops the second.
        if (std::find(s.moved.begin(), s.moved.end(), e.body) != s.moved.end()) continue;
        BoxCollider* self = BoxCollider::FromId(e.self);
        BoxCollider* other = BoxCollider::FromId(e.other);
        if (!self || !other) continue;
        Ref<Rigidbody> body(self->Body());
        if (!body) continue;
        const Transform* t = body->GetTransform();
        const Vector3 position = t->position();
        const Quaternion rotation = t->rotation();
        Deliver(e, body.Get(), self, other);
        // The comparison is exact, so even a tiny move counts. A body destroyed by its callback is
        // not recorded.
        if (body && (t->position() != position || !(t->rotation() == rotation))) s.moved.push_back(e.body);
    }
    s.delivering = false;
    if (s.moved.empty()) return;
    // Rebase reads the boxes stored in the world, so the new poses must be synced into it first.
    Sync(s);
    for (BodyId b : s.moved) s.world.Rebase(b);
}
}  // namespace

namespace Physics {
PhysicsWorld* World() {
    PhysicsScene* s = S();
    return s ? &s->world : nullptr;
}

const PhysicsLayers& Layers() {
    static const PhysicsLayers kProjectLayers;  // outside a scene: the project's settings
    PhysicsScene* s = S();
    return s ? s->world.Layers() : kProjectLayers;
}

int NameToLayer(std::string_view name) { return Layers().NameToLayer(name); }

void MarkChanged(BoxCollider* c) {
    if (PhysicsScene* s = S(); s && c) PhysicsSync::Queue(*s, *c);
}

// Queues the colliders below the body for a full sync, which looks up their body again. The lookup
// itself waits until that sync.
void BodyChanged(Rigidbody* b) {
    PhysicsScene* s = S();
    if (!s || !b) return;
    s->found.clear();
    b->GetGameObject()->GetComponentsInChildren<BoxCollider>(s->found, true);
    for (BoxCollider* c : s->found) PhysicsSync::Queue(*s, *c);
}

void Register(Rigidbody* b) {
    if (PhysicsScene* s = S()) s->bodies.push_back(b);
}

void Unregister(Rigidbody* b) {
    PhysicsScene* s = S();
    if (!s) return;
    auto& v = s->bodies;
    v.erase(std::remove(v.begin(), v.end(), b), v.end());
}

void Step(PhysicsScene& s) {
    if (s.delivering) return;
    Sync(s);
    PassTurns(s, nullptr);
    DeliverAll(s, s.world.Step());
}

void StepBody(Rigidbody* body) {
    PhysicsScene* s = S();
    if (!s || !body || !body->IsAlive() || s->delivering) return;
    // Syncs the whole scene, not just this body, so that it meets the resting colliders where they
    // are now.
    Sync(*s);
    PassTurns(*s, body);
    DeliverAll(*s, s->world.StepBody(body->Id()));
}

// Casts against the boxes as last synced: a transform moved since then is still hit at its old
// place. On false, hit is left as it was.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, PhysicsHit& hit) {
    PhysicsScene* s = S();
    RaycastHit h;
    if (!s || !s->world.RayCast(origin, direction, maxDistance, mask, h)) return false;
    BoxCollider* c = BoxCollider::FromId(h.collider);
    if (!c) return false;
    hit.collider = c;
    hit.transform = c->GetTransform();
    hit.point = h.point;
    hit.distance = h.distance;
    return true;
}
}  // namespace Physics
