#include "Tweening.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {
enum class Kind : uint8_t { LocalRotateAdd, LocalRotateTo, LocalScaleTo, DelayedCall };

struct Record {
    uint32_t generation = 0;
    bool live = false;
    Kind kind = Kind::DelayedCall;
    Ease ease = Ease::Linear;
    Ref<Object> owner;  // the animated transform, or the asking component
    double start = 0;   // on the tween's clock: scaled game time, unscaled for delayed calls
    float duration = 0;
    float lastEased = 0;
    Vector3 euler{};
    Quaternion fromRotation, toRotation;
    Vector3 turnAxis{1, 0, 0};  // LocalRotateTo: from * AngleAxis(e * turnDegrees, turnAxis)
    float turnDegrees = 0;
    Vector3 fromScale{}, toScale{};
    Callback onComplete;
    Delegate<void(Vector3, float)> onTurn;
};

// Records are pooled: slots are reused, and a steady stream of tweens allocates nothing
// once the pool has grown to the largest number alive at once.
struct Pool {
    std::vector<Record> records;
    std::vector<uint32_t> order;  // slots in creation order; finished ones leave at the pass
    std::vector<uint32_t> free;
    uint32_t nextGeneration = 1;  // never reset, so a handle from an earlier scene stays dead

    uint64_t scene = 0;  // the serial of the scene whose frames advance us

    void Clear() {
        records.clear();
        order.clear();
        free.clear();
    }
};

Pool& P() {
    static Pool p;
    return p;
}

// Held by the scene's system: when the scene goes, whatever it left pending goes with it.
struct Token {
    explicit Token(uint64_t s) : scene(s) {}
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    uint64_t scene;
    ~Token() {
        if (P().scene == scene) P().Clear();
    }
};

void Advance(uint64_t owner);

void Bind() {
    Pool& p = P();
    Scene* scene = Scene::Current();
    if (!scene || p.scene == scene->Serial()) return;
    p.Clear();
    uint64_t serial = scene->Serial();
    p.scene = serial;
    auto token = std::make_shared<Token>(serial);
    scene->AddSystem(FramePhase::BeforeUpdate, [token, serial] { Advance(serial); });
}

Record* Find(uint32_t slot, uint32_t generation) {
    Pool& p = P();
    if (generation == 0 || slot >= p.records.size()) return nullptr;
    Record& r = p.records[slot];
    return r.live && r.generation == generation ? &r : nullptr;
}

uint32_t Allocate() {
    Pool& p = P();
    uint32_t slot;
    if (!p.free.empty()) {
        slot = p.free.back();
        p.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(p.records.size());
        p.records.emplace_back();
    }
    p.order.push_back(slot);
    Record& r = p.records[slot];
    r = Record{};
    r.generation = p.nextGeneration++;
    if (p.nextGeneration == 0) p.nextGeneration = 1;
    r.live = true;
    return slot;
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
    if (s > 0) r.onTurn(v / s, 2 * std::atan2(s, q.w) * 57.29577951308232f);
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

void Finish(Record& r) {
    r.live = false;
    r.onComplete = Callback();
    r.onTurn = {};
}

// Steps one record; its completion may create records, so no reference survives it.
void Step(uint32_t slot) {
    Pool& p = P();
    Record& r = p.records[slot];
    if (!r.live) return;
    if (!r.owner.Get()) {  // the owner was destroyed: killed, never completed
        Finish(r);
        return;
    }
    double now = r.kind == Kind::DelayedCall ? Time::UnscaledTime() : Time::GameTime();
    double elapsed = now - r.start;
    bool done = elapsed >= double(r.duration) - Time::kEpsilon;
    float t = done ? 1.0f : static_cast<float>(elapsed / double(r.duration));
    Apply(r, Easing::Evaluate(r.ease, t));
    if (!done) return;
    Callback action = std::move(r.onComplete);
    Finish(r);
    action();
}

void Advance(uint64_t owner) {
    Pool& p = P();
    if (p.scene != owner) return;
    // Only what existed when the pass began: a tween started by a completion waits for the
    // next frame (and a chain of zero delays cannot loop here).
    size_t n = p.order.size();
    for (size_t i = 0; i < n; ++i) Step(p.order[i]);
    size_t kept = 0;
    for (size_t i = 0; i < p.order.size(); ++i) {
        uint32_t slot = p.order[i];
        if (p.records[slot].live)
            p.order[kept++] = slot;
        else
            p.free.push_back(slot);
    }
    p.order.resize(kept);
}

Record* NewTween(Transform* target, Kind kind, float duration, Ease ease, uint32_t& slotOut) {
    if (!target || !target->IsAlive()) return nullptr;
    Bind();
    slotOut = Allocate();
    Record& r = P().records[slotOut];
    r.kind = kind;
    r.ease = ease;
    r.owner = Ref<Object>(target);
    r.start = Time::GameTime();
    r.duration = SanitisedDuration(duration);
    return &r;
}
}  // namespace

// The handle's private constructor, for this file only.
struct TweenAccess {
    static TweenHandle Make(uint32_t slot) { return TweenHandle(slot, P().records[slot].generation); }
    static Record* Get(const TweenHandle& h) { return Find(h._slot, h._generation); }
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
    uint32_t slot = 0;
    Record* r = NewTween(target, Kind::LocalRotateAdd, duration, ease, slot);
    if (!r) return {};
    r->euler = eulerDegrees;
    return TweenAccess::Make(slot);
}

TweenHandle LocalRotateTo(Transform* target, Quaternion endValue, float duration, Ease ease) {
    uint32_t slot = 0;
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
        r->turnDegrees = 2 * std::atan2(s, rel.w) * 57.29577951308232f;
    }
    return TweenAccess::Make(slot);
}

TweenHandle LocalScaleTo(Transform* target, Vector3 endValue, float duration, Ease ease) {
    uint32_t slot = 0;
    Record* r = NewTween(target, Kind::LocalScaleTo, duration, ease, slot);
    if (!r) return {};
    r->fromScale = target->localScale();
    r->toScale = endValue;
    return TweenAccess::Make(slot);
}

TweenHandle DelayedCall(Component* owner, float delay, Callback action) {
    if (!owner || !owner->IsAlive()) return {};
    Bind();
    uint32_t slot = Allocate();
    Record& r = P().records[slot];
    r.kind = Kind::DelayedCall;
    r.owner = Ref<Object>(owner);
    r.start = Time::UnscaledTime();
    r.duration = SanitisedDuration(delay);
    r.onComplete = std::move(action);
    return TweenAccess::Make(slot);
}

size_t ActiveCount() {
    const Pool& p = P();
    size_t n = 0;
    for (uint32_t slot : p.order)
        if (p.records[slot].live) ++n;
    return n;
}
}  // namespace Tweening
