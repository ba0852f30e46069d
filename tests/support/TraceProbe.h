#pragma once
// A trace observer for tests: listens for its lifetime; each report goes to its function,
// if set (an empty function stops hearing that report).
#include "platform/core/TraceHooks.h"

#include <functional>
#include <optional>
#include <string_view>

struct TraceProbe final : TraceObserver {
    std::function<void(std::string_view)> onEvent, onSound;
    std::function<void(bool)> onMusic;
    std::function<void(const GameObject&, std::string_view)> onText;
    std::function<void(std::string_view, int)> onSetting;
    std::function<void(std::string_view, std::optional<int>)> onAnalytics;
    std::function<void(int)> onFrameRate;

    TraceProbe() { TraceHooks::AddObserver(this); }
    ~TraceProbe() override { TraceHooks::RemoveObserver(this); }
    TraceProbe(const TraceProbe&) = delete;
    TraceProbe& operator=(const TraceProbe&) = delete;

    void Event(std::string_view name) override { Call(onEvent, name); }
    void Sound(std::string_view name) override { Call(onSound, name); }
    void Music(bool playing) override { Call(onMusic, playing); }
    void Text(const GameObject& label, std::string_view value) override { Call(onText, label, value); }
    void Setting(std::string_view key, int value) override { Call(onSetting, key, value); }
    void Analytics(std::string_view call, std::optional<int> level) override { Call(onAnalytics, call, level); }
    void FrameRate(int fps) override { Call(onFrameRate, fps); }

private:
    // Copied so that a handler may replace itself while it runs.
    template <class F, class... A>
    static void Call(const F& f, A&&... a) {
        if (F copy = f) copy(a...);
    }
};
