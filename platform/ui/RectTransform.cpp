#include "RectTransform.h"

#include "Canvas.h"

#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

RS_REGISTER_COMPONENT(RectTransform, Component)

namespace {
const Canvas* RootCanvasOn(const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return c && c->IsRootCanvas() ? c : nullptr;
}

// The rectangle this object is anchored in: its size and pivot, in the parent's units.
bool ParentRect(const RectTransform& rt, Vector2& size, Vector2& pivot) {
    Transform* p = rt.GetTransform()->GetParent();
    if (!p) return false;
    GameObject* pgo = p->GetGameObject();
    if (const Canvas* c = RootCanvasOn(pgo)) {
        LayoutFrame frame = c->FrameFor(rt);
        size = frame.size;
        pivot = frame.pivot;
        return true;
    }
    if (const RectTransform* prt = pgo->GetComponent<RectTransform>()) {
        size = prt->Size();
        pivot = prt->pivot;
        return true;
    }
    if (const Canvas* c = pgo->GetComponent<Canvas>()) {  // a nested canvas without a rectangle
        size = c->Size();
        pivot = {0.5f, 0.5f};
        return true;
    }
    return false;
}

// The four corners in world space (screen pixels under an overlay canvas), in order
// around the rectangle.
void WorldCorners(const RectTransform& rt, Vector2 (&out)[4]) {
    UiRect r = rt.LocalRect();
    Matrix4x4 m = rt.GetTransform()->LocalToWorldMatrix();
    const Vector3 local[4] = {{r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x, r.y + r.height, 0}};
    for (int i = 0; i < 4; ++i) {
        Vector3 w = m.MultiplyPoint(local[i]);
        out[i] = {w.x, w.y};
    }
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Awake() {
    if (Engine* e = Engine::Current()) e->canvases.rects.emplace_back(this);
    ApplyLayout();
}

void RectTransform::OnEnable() { Canvas::MarkLayoutChanged(); }
void RectTransform::OnDisable() { Canvas::MarkLayoutChanged(); }

// Its entry in the canvases' list reads as none from now; the next layout drops it.
void RectTransform::OnDestroy() { Canvas::MarkLayoutChanged(); }

RectTransform::Inputs RectTransform::Current() const {
    const Transform* t = GetTransform();
    const Vector3 lp = t->localPosition();
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, {lp.x, lp.y}, t->GetParent()};
}

bool RectTransform::ChangedSinceLayout() const { return !(Current() == _remembered); }
void RectTransform::Remember() { _remembered = Current(); }

Vector2 RectTransform::Size() const {
    if (const Canvas* c = RootCanvasOn(GetGameObject())) return c->Size();
    Vector2 parentSize, parentPivot;
    if (!ParentRect(*this, parentSize, parentPivot)) return sizeDelta;
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetWidth(float width) { sizeDelta.x += width - Size().x; }
void RectTransform::SetHeight(float height) { sizeDelta.y += height - Size().y; }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition = p;
    ApplyLayout();
}

UiRect RectTransform::LocalRect() const {
    Vector2 size = Size();
    Vector2 pv = RootCanvasOn(GetGameObject()) ? Vector2{0.5f, 0.5f} : pivot;
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

UiRect RectTransform::ScreenRect() const {
    Vector2 c[4];
    WorldCorners(*this, c);
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Vector2 c[4];
    WorldCorners(*this, c);
    // Inside a convex quadrilateral: on the same side of all four edges, whichever way
    // the corners wind (a mirrored scale reverses them).
    float area = Cross(c[1] - c[0], c[2] - c[0]) + Cross(c[2] - c[0], c[3] - c[0]);
    if (!(std::abs(area) > 1e-6f)) return false;
    bool anyNegative = false, anyPositive = false;
    for (int i = 0; i < 4; ++i) {
        float s = Cross(c[(i + 1) % 4] - c[i], p - c[i]);
        anyNegative |= s < 0;
        anyPositive |= s > 0;
    }
    return !(anyNegative && anyPositive);
}

void RectTransform::ApplyLayout() {
    if (RootCanvasOn(GetGameObject())) return;  // the canvas places itself
    Vector2 parentSize, parentPivot;
    if (ParentRect(*this, parentSize, parentPivot)) ApplyLayoutIn(parentSize, parentPivot);
}

Vector2 RectTransform::ApplyLayoutIn(Vector2 parentSize, Vector2 parentPivot) {
    // The anchors' reference point, relative to the parent's pivot.
    Vector2 lo{parentSize.x * (anchorMin.x - parentPivot.x), parentSize.y * (anchorMin.y - parentPivot.y)};
    Vector2 hi{parentSize.x * (anchorMax.x - parentPivot.x), parentSize.y * (anchorMax.y - parentPivot.y)};
    Vector2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};

    Transform* t = GetTransform();
    Vector3 lp = t->localPosition();
    if (!_laidOut || !(anchoredPosition == _appliedAnchored)) {
        // First layout, or anchoredPosition was written: it decides.
        t->SetLocalPosition({ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z});
    } else if (!(ref == _appliedReference)) {
        // The anchors moved (screen size, a parent's size): keep the offset from them,
        // including any move made through the Transform.
        Vector2 offset{lp.x - _appliedReference.x, lp.y - _appliedReference.y};
        t->SetLocalPosition({ref.x + offset.x, ref.y + offset.y, lp.z});
        anchoredPosition = offset;
    } else {
        anchoredPosition = {lp.x - ref.x, lp.y - ref.y};
    }
    _appliedReference = ref;
    _appliedAnchored = anchoredPosition;
    _laidOut = true;
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

UiRect ScreenRectOf(const GameObject& object) {
    if (const auto* rt = object.GetComponent<RectTransform>()) return rt->ScreenRect();
    Vector3 p = object.GetTransform()->position();
    return {p.x, p.y, 0, 0};
}
