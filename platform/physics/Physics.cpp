#include "Physics.h"

#include "BoxCollider.h"
#include "Collision.h"
#include "Rigidbody.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// The world belongs to one scene; a new scene (each test, a restart) gets a fresh one.
struct State {
    uint64_t scene = 0;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<BoxCollider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<ContactEvent> events;  // a copy: delivery may create or destroy colliders
    std::vector<BodyId> moved;         // bodies that a reaction moved in this delivery
    bool delivering = false;
};

State& S() {
    static State s;
    Scene* current = Scene::Current();
    uint64_t serial = current ? current->Serial() : 0;
    if (s.scene != serial || !s.world) {
        s.scene = serial;
        s.world = std::make_unique<PhysicsWorld>();
        s.colliders.clear();
        s.bodies.clear();
        if (current) current->AddSystem(FramePhase::FixedStep, [] { Physics::Step(); });
    }
    return s;
}

Rigidbody* BodyAbove(const BoxCollider* c) {
    for (Transform* t = c->GetTransform(); t; t = t->GetParent()) {
        GameObject* go = t->GetGameObject();
        if (!go->ActiveInHierarchy()) return nullptr;
        if (Rigidbody* rb = go->GetComponent<Rigidbody>())
            if (rb->IsEnabled()) return rb;
    }
    return nullptr;
}

void Deliver(const ContactEvent& e, Rigidbody* body, BoxCollider* self, BoxCollider* other) {
    Collision collision;
    collision.collider = other;
    collision.gameObject = other->GetGameObject();
    collision.thisCollider = self;
    collision.contacts = e.contacts;
    collision.turnAfter = e.turnAfter;
    Ref<GameObject> owner(body->GetGameObject());
    const auto& comps = owner->Components();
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

void Sync(State& s) {
    PhysicsWorld& w = *s.world;
    for (BoxCollider* c : s.colliders) {
        ColliderId id = c->Id();
        GameObject* go = c->GetGameObject();
        bool enabled = c->IsEnabled() && go->ActiveInHierarchy();
        w.SetEnabled(id, enabled);
        if (!enabled) continue;
        w.SetLayer(id, go->GetLayer());
        w.SetExclusion(id, LayerMask(static_cast<uint32_t>(c->excludeLayers)));
        w.SetTrigger(id, c->isTrigger);
        w.SetBox(id, OrientedBox::FromCollider(c->center, c->size, c->GetTransform()->LocalToWorldMatrix()));
        Rigidbody* rb = BodyAbove(c);
        w.SetBody(id, rb ? rb->Id() : BodyId{});
    }
}

// The turns the movers said, in world terms: about the body object's own axis through it.
void PassTurns(State& s, const Rigidbody* only) {
    for (Rigidbody* rb : s.bodies) {
        if (only && rb != only) continue;
        Vector3 axis;
        float degrees = 0;
        if (!rb->TakeTurn(axis, degrees)) continue;
        const Transform* t = rb->GetTransform();
        s.world->SetBodyTurn(rb->Id(), t->position(), t->rotation() * axis, degrees);
    }
}

void DeliverAll(State& s, std::span<const ContactEvent> events) {
    s.events.assign(events.begin(), events.end());
    s.moved.clear();
    s.delivering = true;
    for (const ContactEvent& e : s.events) {
        if (std::find(s.moved.begin(), s.moved.end(), e.body) != s.moved.end()) continue;
        BoxCollider* self = BoxCollider::FromId(e.self);
        BoxCollider* other = BoxCollider::FromId(e.other);
        if (!self || !other) continue;
        Ref<Rigidbody> body(BodyAbove(self));
        if (!body) continue;
        const Transform* t = body->GetTransform();
        const Vector3 position = t->position();
        const Quaternion rotation = t->rotation();
        Deliver(e, body.Get(), self, other);
        if (body && (t->position() != position || !(t->rotation() == rotation))) s.moved.push_back(e.body);
    }
    s.delivering = false;
    if (s.moved.empty()) return;
    Sync(s);
    for (BodyId b : s.moved) s.world->Rebase(b);
}
}  // namespace

namespace Physics {
PhysicsWorld& World() { return *S().world; }
PhysicsLayers& Layers() { return S().world->Layers(); }
int NameToLayer(std::string_view name) { return Layers().NameToLayer(name); }

void Register(BoxCollider* c) { S().colliders.push_back(c); }

void Unregister(BoxCollider* c) {
    auto& v = S().colliders;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

void Register(Rigidbody* b) { S().bodies.push_back(b); }

void Unregister(Rigidbody* b) {
    auto& v = S().bodies;
    v.erase(std::remove(v.begin(), v.end(), b), v.end());
}

void Step() {
    State& s = S();
    if (s.delivering) return;
    Sync(s);
    PassTurns(s, nullptr);
    DeliverAll(s, s.world->Step());
}

void StepBody(Rigidbody* body) {
    State& s = S();
    if (!body || !body->IsAlive() || s.delivering) return;
    Sync(s);
    PassTurns(s, body);
    DeliverAll(s, s.world->StepBody(body->Id()));
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, PhysicsHit& hit) {
    RaycastHit h;
    if (!World().RayCast(origin, direction, maxDistance, mask, h)) return false;
    BoxCollider* c = BoxCollider::FromId(h.collider);
    if (!c) return false;
    hit.collider = c;
    hit.transform = c->GetTransform();
    hit.point = h.point;
    hit.distance = h.distance;
    return true;
}
}  // namespace Physics
