#include "Sequence.h"

#include "Component.h"
#include "Log.h"
#include "Time.h"

#include <vector>

namespace {
using PromiseHandle = Sequence::Handle;

struct Slot {
    PromiseHandle handle = nullptr;
    const Component* owner = nullptr;
    uint32_t generation = 0;
    int running = 0;
    bool stopRequested = false;
    bool active = false;
    uint32_t awaiterSlot = 0;
    uint32_t awaiterGeneration = 0;  // 0: nobody waits
};

struct WaitEntry {
    uint32_t slot;
    uint32_t generation;
    Wait::Kind kind;
    int frame;
    double start;
    double seconds;
};

struct Runner {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t running = 0;
    std::vector<WaitEntry> frameWaits, endWaits, fixedWaits;
    std::vector<WaitEntry> scratch, kept;
};

Runner& R() {
    static Runner r;
    return r;
}

bool IsLive(uint32_t slot, uint32_t gen) {
    auto& r = R();
    return gen != 0 && slot < r.slots.size() && r.slots[slot].active && r.slots[slot].generation == gen;
}

void Resume(uint32_t slot, uint32_t gen);

void Finish(uint32_t slot, bool completed) {
    auto& r = R();
    Slot& s = r.slots[slot];
    uint32_t aSlot = s.awaiterSlot, aGen = s.awaiterGeneration;
    PromiseHandle h = s.handle;
    s.handle = nullptr;
    s.owner = nullptr;
    s.active = false;
    s.stopRequested = false;
    s.awaiterGeneration = 0;
    s.generation += 1;
    if (s.generation == 0) s.generation = 1;
    r.free.push_back(slot);
    --r.running;
    h.destroy();
    if (completed && IsLive(aSlot, aGen)) Resume(aSlot, aGen);
}

void Resume(uint32_t slot, uint32_t gen) {
    auto& r = R();
    if (!IsLive(slot, gen)) return;
    r.slots[slot].running += 1;
    PromiseHandle h = r.slots[slot].handle;
    h.resume();
    Slot& s = r.slots[slot];  // the table may have grown during the resume
    s.running -= 1;
    if (s.running == 0 && (s.stopRequested || h.done())) Finish(slot, !s.stopRequested);
}

uint32_t Allocate(PromiseHandle h, const Component* owner) {
    auto& r = R();
    uint32_t slot;
    if (!r.free.empty()) {
        slot = r.free.back();
        r.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[slot];
    s.generation += 1;
    if (s.generation == 0) s.generation = 1;
    s.handle = h;
    s.owner = owner;
    s.active = true;
    s.running = 0;
    s.stopRequested = false;
    s.awaiterGeneration = 0;
    h.promise().slot = slot;
    h.promise().generation = s.generation;
    ++r.running;
    return slot;
}

void StopSlot(uint32_t slot) {
    auto& r = R();
    Slot& s = r.slots[slot];
    if (!s.active) return;
    if (s.running > 0) {
        s.stopRequested = true;  // destroyed when it suspends
        return;
    }
    Finish(slot, false);
}

bool Due(const WaitEntry& e) {
    switch (e.kind) {
        case Wait::Kind::NextFrame: return e.frame < Time::FrameCount();
        case Wait::Kind::Seconds: return Time::GameTime() - e.start >= e.seconds - Time::kEpsilon;
        case Wait::Kind::RealSeconds: return Time::RealTime() - e.start >= e.seconds - Time::kEpsilon;
        default: return true;
    }
}

// Resumes every due entry registered before this pass; later registrations wait for the next.
void ResumeList(std::vector<WaitEntry>& list, bool checkDue) {
    auto& r = R();
    if (list.empty()) return;
    std::vector<WaitEntry> pending;
    pending.swap(r.scratch);
    pending.clear();
    pending.swap(list);  // list is now empty (with the scratch's capacity)
    std::vector<WaitEntry> kept;
    kept.swap(r.kept);
    kept.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        const WaitEntry e = pending[i];
        if (!IsLive(e.slot, e.generation)) continue;
        if (checkDue && !Due(e)) {
            kept.push_back(e);
            continue;
        }
        Resume(e.slot, e.generation);
    }
    // Older waits first, then the ones registered during this pass.
    kept.insert(kept.end(), list.begin(), list.end());
    list.swap(kept);
    kept.clear();
    r.kept.swap(kept);
    pending.clear();
    r.scratch.swap(pending);
}
}  // namespace

bool Coroutine::IsRunning() const { return IsLive(slot, generation); }

bool Coroutine::await_suspend(coro::coroutine_handle<> h) {
    // Only our own sequences await; recover the promise to find the awaiting slot.
    auto ph = PromiseHandle::from_address(h.address());
    if (!IsRunning()) return false;
    Slot& child = R().slots[slot];
    child.awaiterSlot = ph.promise().slot;
    child.awaiterGeneration = ph.promise().generation;
    return true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (_h) _h.destroy();
}

bool Sequence::await_suspend(coro::coroutine_handle<promise_type> parent) {
    auto& r = R();
    const Slot& p = r.slots[parent.promise().slot];
    PromiseHandle h = Release();
    uint32_t slot = Allocate(h, p.owner);
    uint32_t gen = r.slots[slot].generation;
    Resume(slot, gen);
    if (!IsLive(slot, gen)) return false;  // ended at once: the parent goes on without waiting
    Slot& c = r.slots[slot];
    c.awaiterSlot = parent.promise().slot;
    c.awaiterGeneration = parent.promise().generation;
    return true;
}

void Wait::Awaiter::await_suspend(coro::coroutine_handle<Sequence::promise_type> h) {
    auto& r = R();
    WaitEntry e{h.promise().slot, h.promise().generation, kind, Time::FrameCount(), 0, seconds};
    switch (kind) {
        case Kind::NextFrame: r.frameWaits.push_back(e); break;
        case Kind::Seconds: e.start = Time::GameTime(); r.frameWaits.push_back(e); break;
        case Kind::RealSeconds: e.start = Time::RealTime(); r.frameWaits.push_back(e); break;
        case Kind::EndOfFrame: r.endWaits.push_back(e); break;
        case Kind::FixedStep: r.fixedWaits.push_back(e); break;
    }
}

namespace Sequences {
Coroutine Start(Component* owner, Sequence seq) {
    if (!seq.IsValid()) return {};
    if (!owner || !owner->IsAlive()) return {};
    if (!owner->IsActiveAndEnabledForSequences()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner->GetGameObjectName() +
                         "' is inactive!",
                     owner);
        return {};
    }
    PromiseHandle h = seq.Release();
    uint32_t slot = Allocate(h, owner);
    uint32_t gen = R().slots[slot].generation;
    Resume(slot, gen);
    return {slot, gen};
}

void StopAll(const Component* owner) {
    auto& r = R();
    for (uint32_t i = 0; i < r.slots.size(); ++i)
        if (r.slots[i].active && r.slots[i].owner == owner) StopSlot(i);
}

void Stop(Coroutine c) {
    if (IsLive(c.slot, c.generation)) StopSlot(c.slot);
}

void ResumeFixedStep() { ResumeList(R().fixedWaits, false); }
void ResumeFrameWaits() { ResumeList(R().frameWaits, true); }
void ResumeEndOfFrame() { ResumeList(R().endWaits, false); }

void Reset() {
    auto& r = R();
    for (uint32_t i = 0; i < r.slots.size(); ++i)
        if (r.slots[i].active) {
            r.slots[i].running = 0;
            Finish(i, false);
        }
    r.frameWaits.clear();
    r.endWaits.clear();
    r.fixedWaits.clear();
}

size_t RunningCount() { return R().running; }
}  // namespace Sequences
