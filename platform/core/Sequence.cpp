/*
 * Runs coroutines from a table of slots, naming each by slot index and generation so that an ended
 * one is simply not found. Start and a nested co_await both allocate a slot and resume the frame
 * at once. A timed or phase wait files an entry in one of three lists, which the frame loop's
 * passes walk. When a frame ends, Finish frees it and resumes the sequence that awaited it.
 */
#include "Sequence.h"

#include "Component.h"
#include "Log.h"
#include "Scene.h"
#include "SequenceRunner.h"
#include "Time.h"

#include <vector>

namespace {
using PromiseHandle = Sequence::Handle;
using Slot = SequenceRunner::Slot;
using WaitEntry = SequenceRunner::WaitEntry;

// The current scene's runner; none outside a scene.
SequenceRunner* R() {
    Scene* scene = Scene::Current();
    return scene ? scene->GetSequenceRunner() : nullptr;
}

Handle Of(const Sequence::promise_type& p) { return {p.slot, p.generation}; }

bool IsLive(SequenceRunner& r, Handle h) { return r.slots.Find(h) != nullptr; }

void Resume(SequenceRunner& r, Handle h);

// The slot goes before the frame: destroying the frame runs the destructors of its locals, and a
// Stop from there then finds no slot and cannot destroy the frame twice. What is needed later is
// copied out first.
void Finish(SequenceRunner& r, Handle h, bool completed) {
    Slot* s = r.slots.Find(h);
    Handle awaiter = s->awaiter;
    PromiseHandle frame = s->handle;
    r.slots.Destroy(h);
    frame.destroy();
    if (completed && IsLive(r, awaiter)) Resume(r, awaiter);
}

void Resume(SequenceRunner& r, Handle h) {
    Slot* s = r.slots.Find(h);
    if (!s) return;
    // While running is above zero StopSlot only sets a flag, so a sequence that stops itself is
    // destroyed below, once it has suspended, and not while its code runs.
    s->running += 1;
    PromiseHandle frame = s->handle;
    frame.resume();
    s = r.slots.Find(h);  // the table may have grown during the resume
    s->running -= 1;
    // A stop request wins over a normal end: with both, completed is false and the awaiter is not
    // resumed.
    if (s->running == 0 && (s->stopRequested || frame.done())) Finish(r, h, !s->stopRequested);
}

Handle Allocate(SequenceRunner& r, PromiseHandle frame, const Component* owner) {
    Handle h = r.slots.Create();
    Slot& s = *r.slots.Find(h);
    s.handle = frame;
    s.owner = owner;
    frame.promise().slot = h.index;
    frame.promise().generation = h.generation;
    return h;
}

void StopSlot(SequenceRunner& r, Handle h) {
    Slot* s = r.slots.Find(h);
    if (!s) return;
    if (s->running > 0) {
        s->stopRequested = true;  // destroyed when it suspends
        return;
    }
    Finish(r, h, false);
}

bool Due(const WaitEntry& e) {
    switch (e.kind) {
        // A wait filed in frame 10 is not due in a pass of frame 10, only from frame 11 on.
        case Wait::Kind::NextFrame: return e.frame < Time::FrameCount();
        // A 0.5 s wait begun at 5.0 is due when the clock reads 5.4999995, since 0.4999995 is at
        // least 0.499999.
        case Wait::Kind::Seconds: return Time::GameTime() - e.start >= e.seconds - Time::kEpsilon;
        case Wait::Kind::RealSeconds: return Time::RealTime() - e.start >= e.seconds - Time::kEpsilon;
        default: return true;
    }
}

// Resumes every due entry registered before this pass; later registrations wait for the next.
void ResumeList(SequenceRunner& r, std::vector<WaitEntry> SequenceRunner::*which, bool checkDue) {
    std::vector<WaitEntry>& list = r.*which;
    if (list.empty()) return;
    std::vector<WaitEntry> pending;
    // The list is emptied before anything resumes, so waits filed by resumed sequences land in it
    // and not in the batch being walked. The buffers rotate through scratch and kept to reuse
    // their capacity.
    pending.swap(r.scratch);
    pending.clear();
    pending.swap(list);  // list is now empty (with the scratch's capacity)
    std::vector<WaitEntry> kept;
    kept.swap(r.kept);
    kept.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        const WaitEntry e = pending[i];
        // Stopping a sequence leaves its wait entry in the list; it is dropped here.
        if (!IsLive(r, e.sequence)) continue;
        if (checkDue && !Due(e)) {
            kept.push_back(e);
            continue;
        }
        Resume(r, e.sequence);
    }
    // Older waits first, then the ones registered during this pass.
    kept.insert(kept.end(), list.begin(), list.end());
    // If A was due and waits again while B was not yet due, kept held B and list the new A, so the
    // order is now B, A.
    list.swap(kept);
    kept.clear();
    r.kept.swap(kept);
    pending.clear();
    r.scratch.swap(pending);
}
}  // namespace

bool Coroutine::IsRunning() const {
    SequenceRunner* r = R();
    return r && IsLive(*r, {slot, generation});
}

bool Coroutine::await_suspend(coro::coroutine_handle<> h) {
    // Only our own sequences await; recover the promise to find the awaiting slot.
    auto ph = PromiseHandle::from_address(h.address());
    SequenceRunner* r = R();
    Slot* child = r ? r->slots.Find({slot, generation}) : nullptr;
    // False lets the awaiting sequence go on at once; with the child gone, nothing would wake it.
    if (!child) return false;
    child->awaiter = Of(ph.promise());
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
    SequenceRunner& r = *R();  // a running parent means a scene runs it
    const Component* owner = r.slots.Find(Of(parent.promise()))->owner;
    ::Handle h = Allocate(r, Release(), owner);
    Resume(r, h);
    Slot* c = r.slots.Find(h);
    if (!c) return false;  // ended at once: the parent goes on without waiting
    // Set only after the first resume: a child that ends at once finds no awaiter, and so does not
    // resume a parent still inside this call.
    c->awaiter = Of(parent.promise());
    return true;
}

void Wait::Awaiter::await_suspend(coro::coroutine_handle<Sequence::promise_type> h) {
    SequenceRunner& r = *R();
    WaitEntry e{Of(h.promise()), kind, Time::FrameCount(), 0, seconds};
    switch (kind) {
        case Kind::NextFrame: r.frameWaits.push_back(e); break;
        case Kind::Seconds: e.start = Time::GameTime(); r.frameWaits.push_back(e); break;
        case Kind::RealSeconds: e.start = Time::RealTime(); r.frameWaits.push_back(e); break;
        case Kind::EndOfFrame: r.endWaits.push_back(e); break;
        case Kind::FixedStep: r.fixedWaits.push_back(e); break;
    }
}

namespace Sequences {
// On each early return seq still owns its frame, and its destructor frees it with the body never
// run. The returned id may already read as finished if the sequence ended without waiting.
Coroutine Start(Component* owner, Sequence seq) {
    if (!seq.IsValid()) return {};
    if (!owner || !owner->IsAlive()) return {};
    SequenceRunner* r = R();
    if (!r) return {};
    if (!owner->IsActiveAndEnabledForSequences()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner->GetGameObjectName() +
                         "' is inactive!",
                     owner);
        return {};
    }
    Handle h = Allocate(*r, seq.Release(), owner);
    Resume(*r, h);
    return {h.index, h.generation};
}

void StopAll(const Component* owner) {
    SequenceRunner* r = R();
    if (!r) return;
    for (uint32_t i = 0; i < r->slots.SlotCount(); ++i)
        if (r->slots.IsLiveAt(i) && r->slots.At(i).owner == owner) StopSlot(*r, r->slots.HandleAt(i));
}

void Stop(Coroutine c) {
    if (SequenceRunner* r = R()) StopSlot(*r, {c.slot, c.generation});
}

void ResumeFixedStep() {
    if (SequenceRunner* r = R()) ResumeList(*r, &SequenceRunner::fixedWaits, false);
}
void ResumeFrameWaits() {
    if (SequenceRunner* r = R()) ResumeList(*r, &SequenceRunner::frameWaits, true);
}
void ResumeEndOfFrame() {
    if (SequenceRunner* r = R()) ResumeList(*r, &SequenceRunner::endWaits, false);
}

void StopEvery(SequenceRunner& r) {
    for (uint32_t i = 0; i < r.slots.SlotCount(); ++i)
        if (r.slots.IsLiveAt(i)) {
            r.slots.At(i).running = 0;
            // Passing false keeps awaiting sequences from being resumed during the teardown.
            Finish(r, r.slots.HandleAt(i), false);
        }
    r.frameWaits.clear();
    r.endWaits.clear();
    r.fixedWaits.clear();
}

void Reserve(size_t n) {
    SequenceRunner* r = R();
    if (!r) return;
    r->slots.Reserve(r->slots.SlotCount() + n);
    // A pass over a list holds its waits in the scratch list and those not yet due in kept.
    for (auto* list : {&r->frameWaits, &r->endWaits, &r->fixedWaits, &r->scratch, &r->kept})
        list->reserve(list->size() + n);
}

size_t RunningCount() {
    SequenceRunner* r = R();
    return r ? static_cast<size_t>(r->slots.LiveCount()) : 0;
}
}  // namespace Sequences
