#pragma once
// Runs frames of the current scene, in this order (the program's hooks are the scene's
// AddSystem ones; the engine's are fixed, see platform/engine/Engine.h):
//  1. advance time;
//  2. input: the program's input hooks (the simulator's script), the audio advance, the
//     canvas layout, the pointer sample with its dispatch to the interface;
//  3. each fixed step that is due: fixed operations, the physics step and its contact
//     reports, fixed-step waits, the program's fixed-step hooks;
//  4. first frames;
//  5. the pointer closes, tweens and delayed calls, the program's before-update hooks,
//     per-frame operations;
//  6. next-frame and seconds waits;
//  7. late per-frame operations, the program's render hooks;
//  8. end-of-frame waits; 9. freeing of destroyed objects.
// Frame 0 runs at clock 0; the clock is pluggable (a fixed step in the simulator).
#include <chrono>
#include <memory>

class Scene;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the first frame, for the given frame number.
    virtual double Now(int frame) = 0;
    // Real time equals the unscaled clock (the simulator) or the wall clock.
    virtual bool IsSimulated() const = 0;
    // The frame time of frame 0, which has no previous frame.
    virtual double FirstDelta() const = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double dt) : _dt(dt) {}
    double Now(int frame) override { return frame * _dt; }
    bool IsSimulated() const override { return true; }
    double FirstDelta() const override { return _dt; }

private:
    double _dt;
};

class RealClock final : public Clock {
public:
    RealClock();
    double Now(int frame) override;
    bool IsSimulated() const override { return false; }
    double FirstDelta() const override { return 1.0 / 60.0; }

private:
    std::chrono::steady_clock::time_point _start;
};

class FrameLoop {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxDelta = 0.25;  // a frame's delta is clamped to this
    static constexpr int kMaxFixedStepsPerFrame = 13;

    FrameLoop(Scene& scene, std::unique_ptr<Clock> clock);
    void RunFrame();
    int NextFrame() const { return _frame; }

private:
    void AdvanceTime();
    Scene& _scene;
    std::unique_ptr<Clock> _clock;
    int _frame = 0;
    double _lastNow = 0;
    double _lost = 0;  // time dropped by the clamp
    double _gameBase = 0, _unscaledBase = 0;
    float _lastScale = 1;
    long long _fixedIndex = 0;
};
