/*
 * Ties a box component to a collider in the physics world. Awake creates the collider and stores
 * the component's key in it, which FromId later turns back into the component. Enabling and
 * disabling only report a change through Physics::MarkChanged, and OnDestroy removes the collider
 * and the watch.
 */
#include "BoxCollider.h"

#include "Physics.h"
#include "Rigidbody.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

RS_REGISTER_COMPONENT(BoxCollider, Component)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("excludeLayers", &BoxCollider::excludeLayers);
}

void BoxCollider::OnAdded() {
    MeshBounds bounds;
    // Without mesh bounds, center and size keep their values.
    if (LocalMeshBounds(*GetGameObject(), bounds)) {
        center = bounds.center;
        size = bounds.size;
    }
}

void BoxCollider::Awake() {
    PhysicsWorld* w = Physics::World();
    if (!w) return;
    _id = w->CreateCollider(OrientedBox::FromCollider(center, size, GetTransform()->LocalToWorldMatrix()),
                            GetGameObject()->GetLayer());
    w->SetUserValue(_id, Ref<BoxCollider>(this).Key());
    GetTransform()->Watch(true);
    Physics::MarkChanged(this);
}

void BoxCollider::OnEnable() { Physics::MarkChanged(this); }
void BoxCollider::OnDisable() { Physics::MarkChanged(this); }

void BoxCollider::OnDestroy() {
    // Watch is counted, so it is released only if Awake found a world and took one; an extra
    // release would upset the other watchers' count.
    if (_id) GetTransform()->Watch(false);
    if (PhysicsWorld* w = Physics::World()) w->DestroyCollider(_id);
    _id = {};
    _body = {};
}

Rigidbody* BoxCollider::Body() const { return _body.Get(); }

Vector3 BoxCollider::WorldCenter() const { return GetTransform()->TransformPoint(center); }

BoxCollider* BoxCollider::FromId(ColliderId id) {
    PhysicsWorld* w = Physics::World();
    if (!w || !w->IsAlive(id)) return nullptr;
    // For example, key 0x200000005 gives slot 5, generation 2.
    uint64_t key = w->UserValue(id);
    // The key names this collider's own slot and generation: nothing else can answer it.
    Object* o = ObjectTable::Lookup(static_cast<uint32_t>(key & 0xffffffffu), static_cast<uint32_t>(key >> 32));
    return static_cast<BoxCollider*>(o);
}
