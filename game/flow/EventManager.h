#pragma once
// The process-wide event hub: nine events without data, each a list of callbacks.
// Subscribing appends; unsubscribing removes the last entry with the same owner and
// operation; raising calls a snapshot of the list in subscription order.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

#include <functional>
#include <vector>

class EventManager final : public Component {
    RS_COMPONENT(EventManager)
public:
#define RS_HUB_EVENT(E, list)                                               \
    static void Subscribe##E(const Callback& cb) { Add(list(), cb); }      \
    static void Unsubscribe##E(const Callback& cb) { Remove(list(), cb); } \
    static void Raise##E() { Raise(list(), #E); }

    RS_HUB_EVENT(OnLevelBuilt, _onLevelBuilt)
    RS_HUB_EVENT(OnLevelStarted, _onLevelStarted)
    RS_HUB_EVENT(OnLevelCompleted, _onLevelCompleted)
    RS_HUB_EVENT(OnLevelFailed, _onLevelFailed)
    RS_HUB_EVENT(OnLevelDestroyed, _onLevelDestroyed)
    RS_HUB_EVENT(OnMainCurrencyIncreased, _onMainCurrencyIncreased)
    RS_HUB_EVENT(OnSideCurrencyIncreased, _onSideCurrencyIncreased)
    RS_HUB_EVENT(OnMainCurrencyDecreased, _onMainCurrencyDecreased)
    RS_HUB_EVENT(OnSideCurrencyDecreased, _onSideCurrencyDecreased)
#undef RS_HUB_EVENT

    // Told of every raise, subscribed or not (the simulator traces them).
    // Empties every list (a new scene in tests).
    static void Clear();
    static size_t SubscriberCount(const char* eventName);

private:
    using List = std::vector<Callback>;
    static void Add(List& list, const Callback& cb);
    static void Remove(List& list, const Callback& cb);
    static void Raise(List& list, const char* name);
    static List& _onLevelBuilt();
    static List& _onLevelStarted();
    static List& _onLevelCompleted();
    static List& _onLevelFailed();
    static List& _onLevelDestroyed();
    static List& _onMainCurrencyIncreased();
    static List& _onSideCurrencyIncreased();
    static List& _onMainCurrencyDecreased();
    static List& _onSideCurrencyDecreased();
};
