#include "SceneDrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace {

// A locked button reads as locked: its image darkens and fades a little.
constexpr Color kLockedTint{0.78f, 0.78f, 0.78f, 0.5f};

template <class T>
bool Is(const Component& c) {
    return &c.GetType() == &T::StaticType();
}

bool Live(const Component& c) { return c.IsAlive() && c.IsEnabled(); }

Matrix4x4 WorldOf(const Transform& t, const Matrix4x4& parentWorld) {
    return parentWorld * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

// The alpha an object's enabled groups leave for it and its subtree.
float GroupAlpha(const GameObject& go, float alpha) {
    for (const auto& c : go.Components())
        if (Is<CanvasGroup>(*c) && Live(*c)) alpha *= static_cast<const CanvasGroup&>(*c).alpha;
    return alpha;
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

float Length2(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// An interface rectangle as it lands on the screen: its centre, its own width and height
// there, its lean, its axis-aligned bounds and the screen pixels per unit of its object.
struct Placed {
    Vector2 center;
    Vector2 size;
    float rotation = 0;  // degrees counter-clockwise
    ScreenRect bounds;
    Vector2 origin;      // the object's position (its pivot)
    float scale = 1;     // along its vertical axis
    bool valid = false;
};

Placed Place(const RectTransform& rt, const Matrix4x4& world) {
    Placed p;
    UiRect r = rt.LocalRect();
    Vector3 c0 = world.MultiplyPoint({r.x, r.y, 0});
    Vector3 c1 = world.MultiplyPoint({r.x + r.width, r.y, 0});
    Vector3 c2 = world.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    Vector3 c3 = world.MultiplyPoint({r.x, r.y + r.height, 0});
    Vector2 across{c1.x - c0.x, c1.y - c0.y}, up{c3.x - c0.x, c3.y - c0.y};
    p.size = {Length2(across), Length2(up)};
    if (!(p.size.x > 0) || !(p.size.y > 0)) return p;
    p.center = {(c0.x + c2.x) * 0.5f, (c0.y + c2.y) * 0.5f};
    p.rotation = std::atan2(across.y, across.x) * Mathf::Rad2Deg;
    float lox = std::min(std::min(c0.x, c1.x), std::min(c2.x, c3.x));
    float hix = std::max(std::max(c0.x, c1.x), std::max(c2.x, c3.x));
    float loy = std::min(std::min(c0.y, c1.y), std::min(c2.y, c3.y));
    float hiy = std::max(std::max(c0.y, c1.y), std::max(c2.y, c3.y));
    p.bounds = {lox, loy, hix - lox, hiy - loy};
    Vector3 o = world.Translation();
    p.origin = {o.x, o.y};
    p.scale = Length2({world.m[1][0], world.m[1][1]});
    p.valid = true;
    return p;
}

bool LockedButton(const GameObject& go) {
    for (const auto& c : go.Components())
        if (Is<Button>(*c) && Live(*c)) return !static_cast<const Button&>(*c).IsInteractable();
    return false;
}

void AddImage(const Image& image, const Placed& p, float alpha, bool locked, DrawList& list) {
    Color color = Faded(image.color, alpha);
    if (locked) color = Tinted(color, kLockedTint);
    if (!(color.a > 0)) return;
    const std::string& shape = image.shape;
    float radius = std::min(p.size.x, p.size.y) * 0.5f;
    if (shape == "circle") {
        list.AddCircle(p.center, radius, color);
    } else if (shape == "spot") {
        list.AddSoftSpot(p.center, radius, color);
    } else if (shape == "hand" || shape == "handPressed") {
        list.AddHand(p.origin, p.size.y, shape == "handPressed", p.rotation, color);
    } else {
        float corner = shape == "rounded" ? std::min(image.cornerRadius * p.scale, radius) : 0;
        list.AddRect(ScreenRect::Centered(p.center, p.size), color, std::max(corner, 0.0f), p.rotation);
    }
}

void AddLabel(const TextLabel& label, const Placed& p, float alpha, DrawList& list) {
    const std::string& text = label.GetText();
    Color color = Faded(label.color, alpha);
    if (text.empty() || !(color.a > 0)) return;
    // TextAlignment and TextAlign list the nine placements in the same order.
    list.AddText(text, p.bounds, label.fontSize * p.scale, color, static_cast<TextAlign>(label.alignment), label.bold,
                 label.wrap);
}

}  // namespace

void SceneDrawList::Build(const Scene& scene, DrawList& list) {
    list.Clear();
    list.screenWidth = Screen::Width();
    list.screenHeight = Screen::Height();
    const Camera* cam = dynamic_cast<const Camera*>(scene.mainCamera.Get());
    if (cam && cam->IsEnabled() && cam->GetGameObject()->ActiveInHierarchy()) {
        const Transform* t = cam->GetTransform();
        list.camera.position = t->position();
        list.camera.rotation = t->rotation();
        list.camera.cameraSize = cam->orthographicSize;
        list.camera.nearClip = cam->nearClipPlane;
        list.camera.farClip = cam->farClipPlane;
        list.background = cam->backgroundColor;
    } else {
        list.camera.cameraSize = 0;  // nothing sees the world
    }

    _canvases.clear();
    const Matrix4x4 identity;
    for (const Transform* root : scene.RootObjects()) Walk3D(*root, identity, 1, false, list);

    // Lower sorting orders first; equal ones keep their hierarchy order. An insertion sort:
    // a scene has a handful of canvases, and std::stable_sort would allocate every frame.
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && _canvases[j].sortingOrder < _canvases[j - 1].sortingOrder; --j)
            std::swap(_canvases[j], _canvases[j - 1]);
    for (const RootCanvas& c : _canvases) WalkUi(*c.transform, c.world, c.alpha, list);
}

void SceneDrawList::Walk3D(const Transform& t, const Matrix4x4& parentWorld, float alpha, bool inCanvas,
                           DrawList& list) {
    const GameObject& go = *t.GetGameObject();
    if (!go.IsAlive() || !go.ActiveInHierarchy()) return;
    const Matrix4x4 world = WorldOf(t, parentWorld);
    for (const auto& owned : go.Components()) {
        const Component& c = *owned;
        if (!Live(c)) continue;
        if (Is<MeshRenderer>(c) || Is<SkinnedMeshRenderer>(c)) {
            const auto& r = static_cast<const Renderer&>(c);
            list.AddMesh(r.GetMesh(), world, r.material ? r.material->color : Color::White());
        } else if (Is<ParticleSystem>(c)) {
            const auto& ps = static_cast<const ParticleSystem&>(c);
            for (const Particle& p : ps.Particles()) list.AddParticle(p.position, ps.SizeOf(p), ps.ColorOf(p));
        } else if (Is<Canvas>(c) && !inCanvas) {
            _canvases.push_back({&t, parentWorld, alpha, static_cast<const Canvas&>(c).sortingOrder});
            inCanvas = true;
        }
    }
    alpha = GroupAlpha(go, alpha);
    for (size_t i = 0, n = t.ChildCount(); i < n; ++i) Walk3D(*t.GetChild(i), world, alpha, inCanvas, list);
}

void SceneDrawList::WalkUi(const Transform& t, const Matrix4x4& parentWorld, float alpha, DrawList& list) const {
    const GameObject& go = *t.GetGameObject();
    if (!go.IsAlive() || !go.ActiveInHierarchy()) return;
    alpha = GroupAlpha(go, alpha);
    if (!(alpha > 0)) return;  // a faded-out group hides everything below it
    const Matrix4x4 world = WorldOf(t, parentWorld);
    Placed placed;
    for (const auto& c : go.Components())
        if (Is<RectTransform>(*c) && c->IsAlive()) {
            placed = Place(static_cast<const RectTransform&>(*c), world);
            break;
        }
    bool lockChecked = false, locked = false;
    for (const auto& owned : go.Components()) {
        if (!placed.valid) break;  // no rectangle, or one of no size: nothing to draw
        const Component& c = *owned;
        if (!Live(c)) continue;
        bool image = Is<Image>(c), label = Is<TextLabel>(c);
        if (!image && !label) continue;
        if (image) {
            if (!lockChecked) {
                locked = LockedButton(go);
                lockChecked = true;
            }
            AddImage(static_cast<const Image&>(c), placed, alpha, locked, list);
        } else {
            AddLabel(static_cast<const TextLabel&>(c), placed, alpha, list);
        }
    }
    for (size_t i = 0, n = t.ChildCount(); i < n; ++i) WalkUi(*t.GetChild(i), world, alpha, list);
}
