#pragma once
// Where the game reports the moments a run's trace records: the one observer interface of
// the engine, which the simulator's trace and the tests both use. With no observer each
// report does nothing. Game, kit and platform code call the reports, never app/.
#include <optional>
#include <string_view>

class GameObject;

class TraceObserver {
public:
    virtual ~TraceObserver() = default;
    // Every raise of a hub event, by its name ("OnLevelStarted"), subscribed or not.
    virtual void Event(std::string_view name) {}
    // One sound effect actually started, by its sound description's asset name.
    virtual void Sound(std::string_view name) {}
    // The soundtrack started (true) or stopped (false).
    virtual void Music(bool playing) {}
    // A text label's text changed to value.
    virtual void Text(const GameObject& label, std::string_view value) {}
    // A setting was written (each key of a batch write in turn).
    virtual void Setting(std::string_view key, int value) {}
    // One of the analytics calls ("started", "completed", "failed", "privacy"), after the sink.
    virtual void Analytics(std::string_view call, std::optional<int> level) {}
    // The target frame rate was set.
    virtual void FrameRate(int fps) {}
    // A contact that matters to play, in the frame it is handled: a the moving side's object,
    // b the other's; begin or end; what the game made of it ("seat", "crash", "unseat",
    // "ignored").
    virtual void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict) {}
    // A hint was shown: the hand points at this turner.
    virtual void Hint(const GameObject& turner) {}
};

namespace TraceHooks {
void Event(std::string_view name);
void Sound(std::string_view name);
void Music(bool playing);
void Text(const GameObject& label, std::string_view value);
void Setting(std::string_view key, int value);
void Analytics(std::string_view call, std::optional<int> level);
void FrameRate(int fps);
void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict);
void Hint(const GameObject& turner);

// Observers hear every report in the order they were added; one removed during a report
// hears no more.
void AddObserver(TraceObserver* observer);
void RemoveObserver(TraceObserver* observer);

// Observes for its lifetime.
class Scoped {
public:
    explicit Scoped(TraceObserver& observer) : _observer(&observer) { AddObserver(_observer); }
    ~Scoped() { RemoveObserver(_observer); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    TraceObserver* _observer;
};
}  // namespace TraceHooks
