#include "Tweening.h"

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "TweenPool.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {
using Kind = TweenPool::Kind;
using Record = TweenPool::Record;

// The current scene's pool; none outside a scene.
TweenPool* P() {
    Engine* engine = Engine::Current();
    return engine ? &engine->tweens : nullptr;
}

Record* Find(Handle h) {
    TweenPool* p = P();
    return p ? p->records.Find(h) : nullptr;
}

float SanitisedDuration(float d) { return d > 0 ? d : 0; }  // negative and NaN: at once

// The turn of one LocalRotateAdd step about the target's own axes: exact about a single
// axis, whatever its size; a turn about several axes at once as the step's rotation does it.
void AddTurnOf(const Record& r, float change) {
    const Vector3 e = r.euler * change;
    const int axes = (e.x != 0) + (e.y != 0) + (e.z != 0);
    if (axes == 0) return;
    if (axes == 1) {
        const int k = e.x != 0 ? 0 : (e.y != 0 ? 1 : 2);
        Vector3 axis{};
        axis[k] = 1;
        r.onTurn(axis, e[k]);
        return;
    }
    Quaternion q = Quaternion::Euler(e).Normalized();
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    const Vector3 v{q.x, q.y, q.z};
    const float s = v.Magnitude();
    if (s > 0) r.onTurn(v / s, 2 * Mathf::Atan2(s, q.w) * 57.29577951308232f);
}

void Apply(Record& r, float eased) {
    if (r.kind == Kind::DelayedCall) return;  // its owner is a component, not a transform
    auto* t = static_cast<Transform*>(r.owner.Get());
    switch (r.kind) {
        case Kind::LocalRotateAdd:
            if (eased != r.lastEased) {
                Quaternion step = Quaternion::Euler(r.euler * (eased - r.lastEased));
                t->SetLocalRotation((t->localRotation() * step).Normalized());
                if (r.onTurn) AddTurnOf(r, eased - r.lastEased);
                r.lastEased = eased;
            }
            break;
        case Kind::LocalRotateTo:
            t->SetLocalRotation(eased == 1 ? r.toRotation : Quaternion::SlerpUnclamped(r.fromRotation, r.toRotation, eased));
            if (eased != r.lastEased && r.onTurn && r.turnDegrees != 0)
                r.onTurn(r.turnAxis, (eased - r.lastEased) * r.turnDegrees);
            r.lastEased = eased;
            break;
        case Kind::LocalScaleTo:
            t->SetLocalScale(eased == 1 ? r.toScale : Vector3::Lerp(r.fromScale, r.toScale, eased));
            break;
        case Kind::DelayedCall:
            break;
    }
}

// Stops the record; its slot is freed at the next pass (so the pass's order stays valid).
void Finish(Record& r) {
    r.live = false;
    r.onComplete = Callback();
    r.onTurn = {};
}

// Steps one record; its completion may create records, so no reference survives it.
void Step(TweenPool& p, Handle h) {
    Record* r = p.records.Find(h);
    if (!r || !r->live) return;
    if (!r->owner.Get()) {  // the owner was destroyed: killed, never completed
        Finish(*r);
        return;
    }
    double now = r->kind == Kind::DelayedCall ? Time::UnscaledTime() : Time::GameTime();
    double elapsed = now - r->start;
    bool done = elapsed >= double(r->duration) - Time::kEpsilon;
    float t = done ? 1.0f : static_cast<float>(elapsed / double(r->duration));
    Apply(*r, Easing::Evaluate(r->ease, t));
    if (!done) return;
    Callback action = std::move(r->onComplete);
    Finish(*r);
    action();
}
}  // namespace

TweenPool::TweenPool() {
    records.Reserve(kReserved);
    order.reserve(kReserved);
}

void TweenPool::Advance() {
    // Only what existed when the pass began: a tween started by a completion waits for the
    // next frame (and a chain of zero delays cannot loop here).
    size_t n = order.size();
    for (size_t i = 0; i < n; ++i) Step(*this, order[i]);
    size_t kept = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        Handle h = order[i];
        if (records.Find(h)->live)
            order[kept++] = h;
        else
            records.Destroy(h);
    }
    order.resize(kept);
}

namespace {
// A new live record on the current scene's pool; none outside a scene.
Record* Allocate(Object* owner, Kind kind, float duration, double start, Handle& out) {
    TweenPool* p = P();
    if (!p) return nullptr;
    out = p->records.Create();
    p->order.push_back(out);
    Record* r = p->records.Find(out);
    r->live = true;
    r->kind = kind;
    r->owner = Ref<Object>(owner);
    r->start = start;
    r->duration = SanitisedDuration(duration);
    return r;
}

Record* NewTween(Transform* target, Kind kind, float duration, Ease ease, Handle& out) {
    if (!target || !target->IsAlive()) return nullptr;
    Record* r = Allocate(target, kind, duration, Time::GameTime(), out);
    if (r) r->ease = ease;
    return r;
}
}  // namespace

// The handle's private constructor, for this file only.
struct TweenAccess {
    static TweenHandle Make(Handle h) { return TweenHandle(h.index, h.generation); }
    static Record* Get(const TweenHandle& h) {
        Record* r = Find({h._slot, h._generation});
        return r && r->live ? r : nullptr;
    }
};

bool TweenHandle::IsActive() const {
    Record* r = TweenAccess::Get(*this);
    return r && r->owner.Get();
}

void TweenHandle::Kill() const {
    if (Record* r = TweenAccess::Get(*this)) Finish(*r);
}

const TweenHandle& TweenHandle::OnComplete(Callback action) const {
    if (Record* r = TweenAccess::Get(*this)) r->onComplete = std::move(action);
    return *this;
}

const TweenHandle& TweenHandle::OnTurn(Delegate<void(Vector3, float)> action) const {
    Record* r = TweenAccess::Get(*this);
    if (r && (r->kind == Kind::LocalRotateAdd || r->kind == Kind::LocalRotateTo)) r->onTurn = std::move(action);
    return *this;
}

namespace Tweening {
TweenHandle LocalRotateAdd(Transform* target, Vector3 eulerDegrees, float duration, Ease ease) {
    Handle slot;
    Record* r = NewTween(target, Kind::LocalRotateAdd, duration, ease, slot);
    if (!r) return {};
    r->euler = eulerDegrees;
    return TweenAccess::Make(slot);
}

TweenHandle LocalRotateTo(Transform* target, Quaternion endValue, float duration, Ease ease) {
    Handle slot;
    Record* r = NewTween(target, Kind::LocalRotateTo, duration, ease, slot);
    if (!r) return {};
    r->fromRotation = target->localRotation();
    r->toRotation = endValue;
    // The slerp turns about one axis of the target's frame, the shorter way round.
    Quaternion rel = (Quaternion::Inverse(r->fromRotation) * endValue).Normalized();
    if (rel.w < 0) rel = {-rel.x, -rel.y, -rel.z, -rel.w};
    const Vector3 v{rel.x, rel.y, rel.z};
    const float s = v.Magnitude();
    if (s > 0) {
        r->turnAxis = v / s;
        r->turnDegrees = 2 * Mathf::Atan2(s, rel.w) * 57.29577951308232f;
    }
    return TweenAccess::Make(slot);
}

TweenHandle LocalScaleTo(Transform* target, Vector3 endValue, float duration, Ease ease) {
    Handle slot;
    Record* r = NewTween(target, Kind::LocalScaleTo, duration, ease, slot);
    if (!r) return {};
    r->fromScale = target->localScale();
    r->toScale = endValue;
    return TweenAccess::Make(slot);
}

TweenHandle DelayedCall(Component* owner, float delay, Callback action) {
    if (!owner || !owner->IsAlive()) return {};
    Handle slot;
    Record* r = Allocate(owner, Kind::DelayedCall, delay, Time::UnscaledTime(), slot);
    if (!r) return {};
    r->onComplete = std::move(action);
    return TweenAccess::Make(slot);
}

size_t ActiveCount() {
    const TweenPool* p = P();
    if (!p) return 0;
    size_t n = 0;
    for (Handle h : p->order)
        if (p->records.Find(h)->live) ++n;
    return n;
}
}  // namespace Tweening
