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
    std::vector<ContactEvent> events;  // a copy: delivery may create or destroy colliders
};

State& S() {
    static State s;
    Scene* current = Scene::Current();
    uint64_t serial = current ? current->Serial() : 0;
    if (s.scene != serial || !s.world) {
        s.scene = serial;
        s.world = std::make_unique<PhysicsWorld>();
        s.colliders.clear();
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

void Deliver(const ContactEvent& e) {
    BoxCollider* self = BoxCollider::FromId(e.self);
    BoxCollider* other = BoxCollider::FromId(e.other);
    if (!self || !other) return;
    Rigidbody* body = BodyAbove(self);
    if (!body) return;
    Collision collision;
    collision.collider = other;
    collision.gameObject = other->GetGameObject();
    collision.thisCollider = self;
    collision.contacts = e.contacts;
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

void Step() {
    State& s = S();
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
    std::span<const ContactEvent> events = w.Step();
    s.events.assign(events.begin(), events.end());
    for (const ContactEvent& e : s.events) Deliver(e);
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
