/*
 * Turns clock readings into the shared time state and then steps the scene through one frame.
 * AdvanceTime must come first, since the fixed-step loop compares its step index with the game
 * time written there. The per-frame steps follow in a set order, and destroyed objects are freed
 * last.
 */
#include "FrameLoop.h"

#include "Scene.h"
#include "Time.h"
#include "TimeState.h"

#include <algorithm>
#include <cmath>

RealClock::RealClock() : _start(std::chrono::steady_clock::now()) {}

double RealClock::Now(int) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

FrameLoop::FrameLoop(Scene& scene, std::unique_ptr<Clock> clock) : _scene(scene), _clock(std::move(clock)) {
    TimeState& t = GetTimeState();
    t.fixedDeltaTime = static_cast<float>(kFixedStep);
    _lastScale = t.timeScale;
}

void FrameLoop::AdvanceTime() {
    TimeState& t = GetTimeState();
    double now = _clock->Now(_frame);
    double delta;
    if (_frame == 0) {
        delta = std::min(_clock->FirstDelta(), kMaxDelta);
        _lastNow = now;
        _lost = now;  // frame 0 is clock 0
    } else {
        double raw = std::max(0.0, now - _lastNow);
        _lastNow = now;
        delta = std::min(raw, kMaxDelta);
        // A gap of 1 s counts as 0.25 s; the other 0.75 s is taken off every later unscaled time.
        _lost += raw - delta;
    }
    double unscaled = now - _lost;
    if (t.timeScale != _lastScale) {  // keep the scaled clock exact between scale changes
        // t still holds the previous frame's times here. From bases of 10 and 10, a scale of 0.5
        // and an unscaled time of 12 give game time 11.
        _gameBase = t.gameTime;
        _unscaledBase = t.unscaledTime;
        _lastScale = t.timeScale;
    }
    t.frameCount = _frame;
    t.unscaledTime = unscaled;
    t.gameTime = _gameBase + (unscaled - _unscaledBase) * t.timeScale;
    t.realTime = _clock->IsSimulated() ? unscaled : now;
    t.unscaledDeltaTime = static_cast<float>(delta);
    t.deltaTime = static_cast<float>(delta * t.timeScale);
}

void FrameLoop::RunFrame() {
    AdvanceTime();
    TimeState& t = GetTimeState();
    _scene.StepInput();

    int steps = 0;
    // Step 0 is due at time 0, so frame 0 already runs one.
    while (static_cast<double>(_fixedIndex) * kFixedStep <= t.gameTime + Time::kEpsilon) {
        if (steps == kMaxFixedStepsPerFrame) {  // too far behind: drop the backlog
            // At game time 10.01 this gives index 501, due at 10.02.
            _fixedIndex = static_cast<long long>(std::floor(t.gameTime / kFixedStep)) + 1;
            break;
        }
        t.fixedTime = static_cast<double>(_fixedIndex) * kFixedStep;
        t.inFixedStep = true;
        _scene.StepFixed();
        t.inFixedStep = false;
        ++_fixedIndex;
        ++steps;
    }

    _scene.StepStarts();
    _scene.StepUpdate();
    _scene.StepFrameWaits();
    _scene.StepLate();
    _scene.StepEndOfFrame();
    _scene.FreeDestroyed();
    ++_frame;
}
