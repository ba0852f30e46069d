#include "KeepClear.h"

#include "RectTransform.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <vector>

RS_REGISTER_COMPONENT(KeepClear, Component)

namespace {
std::vector<Ref<KeepClear>>& Marked() {
    static std::vector<Ref<KeepClear>> list;
    return list;
}

// The latest answer and what it was worked out from: the marks' rectangles follow from the
// layout (fields, parents, canvas, screen) and their objects' world poses, so while no
// layout ran and no mark moved, the answer stands. Asked every frame by the level.
struct Answer {
    uint64_t scene = 0, layouts = 0;
    LayoutScreen screen;
    float aspect = 0;
    std::vector<Matrix4x4> poses;  // per mark; an inactive one counts as a zero matrix
    UiRect rect;
    bool valid = false;
};

Answer& Latest() {
    static Answer answer;
    return answer;
}

bool SamePose(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(a.m[c][r] == b.m[c][r])) return false;
    return true;
}

// How large an area of the aspect shows in the rectangle: its scale, in pixels per unit
// of the area's height.
float FitScale(const UiRect& r, float aspect) {
    if (!(r.width > 0) || !(r.height > 0)) return 0;
    return std::min(r.height, r.width / aspect);
}
}  // namespace

void KeepClear::Reflect(TypeBuilder<KeepClear>&) {}

void KeepClear::Awake() {
    auto& list = Marked();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<KeepClear>& k) { return !k; }), list.end());
    list.emplace_back(this);
}

UiRect KeepClear::FreeScreenRect(float areaAspect) {
    Scene* scene = Scene::Current();
    Engine* engine = Engine::Current();
    if (!scene || !engine) return Compute(areaAspect);
    Answer& a = Latest();
    const LayoutScreen screen{Screen::Width(), Screen::Height(), Screen::SafeArea(), 0, false};
    bool same = a.valid && a.scene == scene->Serial() && a.layouts == engine->canvases.layouts &&
                a.screen == screen && a.aspect == areaAspect && a.poses.size() == Marked().size();
    a.poses.resize(Marked().size());
    for (size_t i = 0; i < Marked().size(); ++i) {
        Matrix4x4 pose{};
        pose.m[3][3] = 0;
        const KeepClear* mark = Marked()[i].Get();
        const RectTransform* rt = mark ? mark->GetComponent<RectTransform>() : nullptr;
        if (rt && mark->IsEnabled() && mark->GetGameObject()->ActiveInHierarchy()) {
            if (rt->ChangedSinceLayout()) same = false;  // written since the latest layout
            pose = rt->GetTransform()->LocalToWorldMatrix();
        }
        if (!SamePose(pose, a.poses[i])) {
            a.poses[i] = pose;
            same = false;
        }
    }
    if (same) return a.rect;
    a.rect = Compute(areaAspect);
    a.scene = scene->Serial();
    a.layouts = engine->canvases.layouts;
    a.screen = screen;
    a.aspect = areaAspect;
    a.valid = true;
    return a.rect;
}

UiRect KeepClear::Compute(float areaAspect) {
    const float w = float(Screen::Width()), h = float(Screen::Height());
    // The level keeps out of the insets too (a notch, a home bar), as the interface does.
    const PixelRect safe = Screen::SafeArea();
    const UiRect screen{safe.x, safe.y, safe.width, safe.height};
    const float top = safe.y + safe.height, right = safe.x + safe.width;
    bool any = false;
    Vector2 lo{w, h}, hi{0, 0};
    for (const Ref<KeepClear>& k : Marked()) {
        const KeepClear* mark = k.Get();
        if (!mark || !mark->IsEnabled() || !mark->GetGameObject()->ActiveInHierarchy()) continue;
        const RectTransform* rt = mark->GetComponent<RectTransform>();
        if (!rt) continue;
        UiRect r = rt->ScreenRect();
        // Only what lies on the screen reserves any of it.
        Vector2 a{std::max(r.x, 0.0f), std::max(r.y, 0.0f)};
        Vector2 b{std::min(r.x + r.width, w), std::min(r.y + r.height, h)};
        if (!(b.x > a.x) || !(b.y > a.y)) continue;
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        any = true;
    }
    if (!any) return screen;
    if (!(areaAspect > 0)) areaAspect = 1;
    const UiRect strips[4] = {
        {safe.x, safe.y, safe.width, lo.y - safe.y},  // below
        {safe.x, hi.y, safe.width, top - hi.y},       // above
        {safe.x, safe.y, lo.x - safe.x, safe.height}, // left
        {hi.x, safe.y, right - hi.x, safe.height},    // right
    };
    UiRect best{};
    float bestScale = 0;
    for (const UiRect& s : strips)
        if (float f = FitScale(s, areaAspect); f > bestScale) {
            bestScale = f;
            best = s;
        }
    return bestScale > 0 ? best : screen;
}
