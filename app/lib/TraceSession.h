#pragma once
// Writes a run's trace (Trace.h) from everything the game reports: its log lines, the
// objects it activates and deactivates, and the trace observers' reports. The simulator
// and the games use the same one, so that a recorded session and its replay write the
// same lines. Everything is taken out again when it ends.
#include "Trace.h"
#include "platform/core/TraceHooks.h"

class Scene;

class TraceSession final : public TraceObserver {
public:
    // Log lines also go on to standard error when logToStderr is set.
    TraceSession(Scene& scene, Trace& trace, bool logToStderr);
    ~TraceSession() override;
    TraceSession(const TraceSession&) = delete;
    TraceSession& operator=(const TraceSession&) = delete;

    // Settings are traced from here on: the run's own start values are in.
    void ObserveSettings() { _settings = true; }

    void Event(std::string_view name) override { _trace.Event(name); }
    void Hint(const GameObject& turner) override { _trace.Hint(turner); }
    void Sound(std::string_view name) override { _trace.Sound(name); }
    void Music(bool playing) override { _trace.Music(playing); }
    void Text(const GameObject& label, std::string_view value) override { _trace.Text(label, value); }
    void Setting(std::string_view key, int value) override {
        if (_settings) _trace.Setting(key, value);
    }
    void Analytics(std::string_view call, std::optional<int> level) override { _trace.Analytics(call, level); }
    void FrameRate(int fps) override { _trace.FrameRate(fps); }
    void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict) override {
        _trace.Contact(begin, a, b, verdict);
    }

private:
    Scene& _scene;
    Trace& _trace;
    bool _settings = false;
    int _sink = 0;
};
