#include "Camera.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

RS_REGISTER_COMPONENT(Camera, Component)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
}

void Camera::Awake() {
    Scene* s = Scene::Current();
    if (s && !s->mainCamera) s->mainCamera = Ref<Component>(this);
}

Camera* Camera::Main() {
    Scene* s = Scene::Current();
    return s ? dynamic_cast<Camera*>(s->mainCamera.Get()) : nullptr;
}

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float halfH = orthographicSize;
    float halfW = orthographicSize * Aspect();
    float sx = (local.x / halfW * 0.5f + 0.5f) * float(Screen::Width());
    float sy = (local.y / halfH * 0.5f + 0.5f) * float(Screen::Height());
    return {sx, sy, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform* t = GetTransform();
    float halfH = orthographicSize;
    float halfW = orthographicSize * Aspect();
    float lx = (screen.x / float(Screen::Width()) - 0.5f) * 2.0f * halfW;
    float ly = (screen.y / float(Screen::Height()) - 0.5f) * 2.0f * halfH;
    return t->position() + t->rotation() * Vector3{lx, ly, screen.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {origin, GetTransform()->forward().Normalized()};
}
