#pragma once
// Timed sequences: C++20 coroutines run by the frame loop. A sequence is started on a
// component (Component::StartCoroutine), runs at once up to its first wait, and is resumed
// by the loop after each wait. Waits:
//   co_await Wait::NextFrame();        resumes in the next frame
//   co_await Wait::EndOfFrame();       resumes at the end of this frame
//   co_await Wait::FixedStep();        resumes in the next fixed step
//   co_await Wait::Seconds(s);         s seconds of scaled game time
//   co_await Wait::RealSeconds(s);     s seconds of real (unscaled) time
//   co_await OtherSequence();          runs it nested; resumes when it ends, in that frame
//   co_await coroutineHandle;          waits for a sequence started elsewhere
// Stopping a component's sequences destroys their frames; a sequence never outlives its
// component.
#include "BlockPool.h"
#include "CoroutineSupport.h"

#include <cstddef>
#include <cstdint>
#include <exception>

class Component;
class SequenceRunner;

// A started sequence, as a checked id. Reads as finished once it ended or was stopped.
struct Coroutine {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool IsRunning() const;
    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(coro::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

class Sequence {
public:
    struct promise_type {
        uint32_t slot = 0;
        uint32_t generation = 0;
        // Frames are recycled: sequences started in play allocate nothing once the same
        // kinds of sequence ran before.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the frame to the runner (which then owns it).
    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }
    bool IsValid() const { return static_cast<bool>(_h); }

    // co_await on an unstarted sequence runs it nested on the awaiting sequence's owner.
    bool await_ready() const noexcept { return !_h; }
    bool await_suspend(coro::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    explicit Sequence(Handle h) : _h(h) {}
    Handle _h = nullptr;
};

namespace Wait {
enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds };

struct Awaiter {
    Kind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};

inline Awaiter NextFrame() { return {Kind::NextFrame}; }
inline Awaiter EndOfFrame() { return {Kind::EndOfFrame}; }
inline Awaiter FixedStep() { return {Kind::FixedStep}; }
inline Awaiter Seconds(double s) { return {Kind::Seconds, s}; }
inline Awaiter RealSeconds(double s) { return {Kind::RealSeconds, s}; }
}  // namespace Wait

// The runner of every sequence; the frame loop drives it.
namespace Sequences {
Coroutine Start(Component* owner, Sequence seq);
void StopAll(const Component* owner);
void Stop(Coroutine c);
// Frame-loop phases.
void ResumeFixedStep();
void ResumeFrameWaits();  // next-frame and seconds waits
void ResumeEndOfFrame();
// Stops every sequence of this runner (its scene's teardown).
void StopEvery(SequenceRunner& runner);
size_t RunningCount();
// Room in the current scene's runner for n more sequences at once, each in one wait.
void Reserve(size_t n);
}  // namespace Sequences
