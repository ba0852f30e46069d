/*
 * Sizes and places root canvases from the screen, then lays out the rectangles below them from the
 * top down, handing each parent's size and pivot to its children. LayoutAll compares the screen,
 * the canvases' fields and the rectangles with what the scene's registry and the canvases remember
 * from the latest pass, and returns early when nothing differs. It starts from root canvases only,
 * because the walk down reaches the nested ones. The remembered values are taken after the layouts
 * have run, so they describe the finished state.
 */
#include "Canvas.h"

#include "LandscapeLayout.h"
#include "RectTransform.h"

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

RS_REGISTER_COMPONENT(Canvas, Component)

namespace {
// The current scene's canvases; none outside a scene.
std::vector<Ref<Canvas>>* List() {
    Engine* engine = Engine::Current();
    return engine ? &engine->canvases.canvases : nullptr;
}

// Down the tree with each parent's rectangle in hand, so every rectangle is laid out once
// without walking back up. hasRect: the parent has a rectangle to anchor in; canvas: the
// parent is a root canvas, which picks each child's frame.
// landscape: the orientation whose layout the rectangles take.
void LayoutChildren(Transform* t, bool hasRect, Vector2 size, Vector2 pivot, bool landscape,
                    const Canvas* canvas = nullptr) {
    for (size_t i = 0, n = t->ChildCount(); i < n; ++i) {
        Transform* child = t->GetChild(i);
        RectTransform* rt = nullptr;
        LandscapeLayout* turned = nullptr;
        bool nestedCanvas = false;
        for (auto& c : child->GetGameObject()->Components()) {
            if (!c->IsAlive()) continue;
            if (!rt) rt = component_detail::As<RectTransform>(c.get());
            if (!turned) turned = component_detail::As<LandscapeLayout>(c.get());
            nestedCanvas |= component_detail::As<Canvas>(c.get()) != nullptr;
        }
        // The orientation's values go in first, so the layout of this rectangle and of those below
        // it already uses them.
        if (rt && turned) turned->Apply(*rt, landscape);
        // Tested before hasRect, which is also true here: otherwise a root canvas's children would
        // be anchored in the whole canvas, not in the frame chosen for each.
        if (rt && canvas) {
            LayoutFrame frame = canvas->FrameFor(*rt);
            Vector2 own = rt->ApplyLayoutIn(frame.size, frame.pivot);
            LayoutChildren(child, true, own, rt->pivot, landscape);
        } else if (rt && hasRect) {
            Vector2 own = rt->ApplyLayoutIn(size, pivot);
            LayoutChildren(child, true, own, rt->pivot, landscape);
        } else if (rt) {
            // Below a plain object there is no rectangle to anchor in, so sizeDelta alone serves
            // as the size.
            LayoutChildren(child, true, rt->sizeDelta, rt->pivot, landscape);
        } else if (nestedCanvas) {
            Canvas* c = child->GetGameObject()->GetComponent<Canvas>();
            LayoutChildren(child, true, c->Size(), {0.5f, 0.5f}, landscape);
        } else {
            LayoutChildren(child, false, {}, {}, landscape);
        }
    }
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("minDpPerUnit", &Canvas::minDpPerUnit);
}

void Canvas::Awake() {
    if (auto* list = List()) {
        // Destroyed canvases are pruned only when another is set up, so passes over the list must
        // test each Ref.
        list->erase(std::remove_if(list->begin(), list->end(), [](const Ref<Canvas>& c) { return !c; }), list->end());
        list->emplace_back(this);
    }
    // Layout() leaves the remembered values alone; the mark makes the next LayoutAll() run in full
    // and record this canvas.
    MarkLayoutChanged();
    Layout();
}

bool Canvas::IsRootCanvas() const {
    for (Transform* p = GetTransform()->GetParent(); p; p = p->GetParent())
        if (p->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return 1;
    // Written as negations so that NaN is caught along with zero and negative sizes.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    PixelRect safe = Screen::SafeArea();
    float sx = safe.width / referenceResolution.x;
    float sy = safe.height / referenceResolution.y;
    float floor = minDpPerUnit > 0 ? minDpPerUnit * Screen::PixelsPerDp() : 0;
    // With a 1080 x 1920 reference, a safe area of 2400 x 1080 gives sx 2.22 and sy 0.5625, so
    // 0.5625 is the fit. A minDpPerUnit of 0.3 at 3 pixels per dp makes the floor 0.9, which wins.
    return std::max(std::min(sx, sy), floor);
}

LayoutFrame Canvas::FrameFor(const RectTransform& child) const {
    Vector2 size = Size();
    bool backdrop = child.anchorMin == Vector2{0, 0} && child.anchorMax == Vector2{1, 1};
    if (!IsRootCanvas() || backdrop) return {size, {0.5f, 0.5f}};
    // The safe area in this canvas's units, about the screen's centre (the canvas's origin).
    float s = ScaleFactor();
    PixelRect safe = Screen::SafeArea();
    float w = float(Screen::Width()), h = float(Screen::Height());
    Vector2 low{(safe.x - w * 0.5f) / s, (safe.y - h * 0.5f) / s};
    Vector2 safeSize{safe.width / s, safe.height / s};
    // The pivot is the screen's centre as a fraction of the safe area. On a screen 2000 high at
    // scale 1, with a safe area from 0 to 1800, low.y is -1000 and the pivot's y is 1000 / 1800,
    // about 0.56.
    return {safeSize, {-low.x / safeSize.x, -low.y / safeSize.y}};
}

Vector2 Canvas::Size() const {
    if (!IsRootCanvas()) {
        if (auto* rt = GetComponent<RectTransform>()) return rt->Size();
        return referenceResolution;
    }
    float s = ScaleFactor();
    return {float(Screen::Width()) / s, float(Screen::Height()) / s};
}

void Canvas::Layout() {
    if (Engine* engine = Engine::Current()) ++engine->canvases.layouts;
    Transform* t = GetTransform();
    if (IsRootCanvas()) {
        float s = ScaleFactor();
        Vector3 centre{float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f, 0};
        if (!(t->position() == centre)) t->SetPosition(centre);
        if (!(t->rotation() == Quaternion::Identity())) t->SetRotation(Quaternion::Identity());
        if (!(t->localScale() == Vector3{s, s, s})) t->SetLocalScale({s, s, s});
    }
    LayoutChildren(t, true, Size(), {0.5f, 0.5f}, LandscapeLayout::IsLandscape(), IsRootCanvas() ? this : nullptr);
}

void Canvas::MarkLayoutChanged() {
    if (Engine* engine = Engine::Current()) engine->canvases.dirty = true;
}

void Canvas::LayoutAll() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    CanvasRegistry& r = engine->canvases;
    const LayoutScreen screen{Screen::Width(), Screen::Height(), Screen::SafeArea(), Screen::PixelsPerDp(),
                              LandscapeLayout::IsLandscape()};
    bool changed = r.dirty || !(screen == r.screen);
    for (size_t i = 0; i < r.canvases.size() && !changed; ++i)
        if (const Canvas* c = r.canvases[i].Get())
            changed = !(Inputs{c->referenceResolution, c->minDpPerUnit, c->IsRootCanvas()} == c->_remembered);
    // A rectangle destroyed since the latest pass counts as a change.
    for (size_t i = 0; i < r.rects.size() && !changed; ++i) {
        const RectTransform* rt = r.rects[i].Get();
        changed = !rt || rt->ChangedSinceLayout();
    }
    if (!changed) return;
    auto& list = r.canvases;
    for (size_t i = 0; i < list.size(); ++i)
        if (Canvas* c = list[i].Get(); c && c->IsRootCanvas()) c->Layout();
    // Nested canvases are recorded too, since the comparison above covers them.
    for (const Ref<Canvas>& ref : list)
        if (Canvas* c = ref.Get()) c->_remembered = {c->referenceResolution, c->minDpPerUnit, c->IsRootCanvas()};
    // Must come before the loop below, which uses each Ref unchecked; a dead entry left here would
    // also force a layout on every call.
    std::erase_if(r.rects, [](const Ref<RectTransform>& rt) { return !rt; });
    for (const Ref<RectTransform>& rt : r.rects) rt->Remember();
    r.screen = screen;
    // Cleared last, so a mark set while the layouts ran does not cause another pass.
    r.dirty = false;
}
