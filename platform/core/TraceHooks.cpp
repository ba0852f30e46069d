/*
 * Passes each report on to the registered observers, synchronously and in list order. The list
 * holds plain pointers and owns none of them, so an observer must be removed before it is
 * destroyed, as Scoped does.
 */
#include "TraceHooks.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<TraceObserver*>& Observers() {
    // Built on first use, so an observer added during static initialization finds a ready list.
    static std::vector<TraceObserver*> list;
    return list;
}

// By index: an observer may add or remove observers while it hears a report.
template <class F>
void Tell(F&& f) {
    auto& list = Observers();
    // The size is read again each turn, so an observer added during a report hears that same
    // report.
    for (size_t i = 0; i < list.size(); ++i)
        if (TraceObserver* o = list[i]) f(*o);
}
}  // namespace

namespace TraceHooks {
void Event(std::string_view name) { Tell([&](TraceObserver& o) { o.Event(name); }); }
void Sound(std::string_view name) { Tell([&](TraceObserver& o) { o.Sound(name); }); }
void Music(bool playing) { Tell([&](TraceObserver& o) { o.Music(playing); }); }
void Text(const GameObject& label, std::string_view value) { Tell([&](TraceObserver& o) { o.Text(label, value); }); }
void Setting(std::string_view key, int value) { Tell([&](TraceObserver& o) { o.Setting(key, value); }); }
void Analytics(std::string_view call, std::optional<int> level) {
    Tell([&](TraceObserver& o) { o.Analytics(call, level); });
}
void Hint(const GameObject& turner) { Tell([&](TraceObserver& o) { o.Hint(turner); }); }
void FrameRate(int fps) { Tell([&](TraceObserver& o) { o.FrameRate(fps); }); }
void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict) {
    Tell([&](TraceObserver& o) { o.Contact(begin, a, b, verdict); });
}

void AddObserver(TraceObserver* observer) {
    // An observer added twice hears each report twice, while one RemoveObserver call takes out
    // both entries.
    if (observer) Observers().push_back(observer);
}

void RemoveObserver(TraceObserver* observer) {
    auto& list = Observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}
}  // namespace TraceHooks
