/*
 * Converts between screen pixels and world points for an orthographic view, and fits that view to
 * a world area. The two conversions are inverses built on the same half-extents: orthographicSize
 * upwards and that times the aspect sideways. Frame changes the size and the transform's position,
 * which later conversions then use.
 */
#include "Camera.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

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
    // mainCamera holds a plain Component, so the cast gives null when it is empty or of another
    // kind.
    return s ? dynamic_cast<Camera*>(s->mainCamera.Get()) : nullptr;
}

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

void Camera::Frame(Vector2 areaMin, Vector2 areaMax, Vector2 screenMin, Vector2 screenMax, float minOrthographicSize) {
    const float screenH = float(Screen::Height());
    const float freeW = screenMax.x - screenMin.x, freeH = screenMax.y - screenMin.y;
    const float areaW = areaMax.x - areaMin.x, areaH = areaMax.y - areaMin.y;
    float size = minOrthographicSize;
    // An empty or inverted rectangle skips the fit and leaves the minimum size.
    if (freeW > 0 && freeH > 0 && areaW > 0 && areaH > 0) {
        // Pixels per world unit that fit the area in both directions.
        float ppu = std::min(freeW / areaW, freeH / areaH);
        // The tighter direction decides. With a screen 1920 high, a free rectangle of 1080 by 1200
        // and an area of 9 by 12, ppu is min(120, 100) = 100 and size 1920 / 200 = 9.6.
        size = std::max(size, screenH / (2 * ppu));
    }
    // Written as a negation so that NaN also leaves the camera unchanged.
    if (!(size > 0) || !std::isfinite(size)) return;
    orthographicSize = size;
    // Put the area's centre where the free rectangle's centre is: offset from the screen
    // centre, converted from pixels to world units.
    const float ppu = screenH / (2 * size);
    Vector2 freeCentre{(screenMin.x + screenMax.x) * 0.5f, (screenMin.y + screenMax.y) * 0.5f};
    Vector2 offsetPx{freeCentre.x - float(Screen::Width()) * 0.5f, freeCentre.y - screenH * 0.5f};
    Vector2 areaCentre{(areaMin.x + areaMax.x) * 0.5f, (areaMin.y + areaMax.y) * 0.5f};
    // ppu comes from the final size, which the minimum may have raised. A free centre 160 pixels
    // above the middle at 100 pixels per unit puts the camera 1.6 units below the area's centre.
    Vector2 centre{areaCentre.x - offsetPx.x / ppu, areaCentre.y - offsetPx.y / ppu};
    Transform* t = GetTransform();
    Quaternion r = t->rotation();
    // In the camera's own axes, z is its place along forward; keeping it makes the move purely
    // sideways and up or down.
    Vector3 local = Quaternion::Inverse(r) * t->position();
    t->SetPosition(r * Vector3{centre.x, centre.y, local.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float halfH = orthographicSize;
    float halfW = orthographicSize * Aspect();
    // local.x from -halfW to halfW maps to 0 to the screen width; 0 lands in the middle.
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
    // Orthographic rays are parallel: the pixel shifts only the origin on the near plane, not the
    // direction.
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {origin, GetTransform()->forward().Normalized()};
}
