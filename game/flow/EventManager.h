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
#define RS_HUB_EVENT(E)                                                          \
    static void Subscribe##E(const Callback& cb) { Add(_##E##List(), cb); }      \
    static void Unsubscribe##E(const Callback& cb) { Remove(_##E##List(), cb); } \
    static void Raise##E() { Raise(_##E##List(), #E); }

    RS_HUB_EVENT(OnLevelBuilt)
    RS_HUB_EVENT(OnLevelStarted)
    RS_HUB_EVENT(OnLevelCompleted)
    RS_HUB_EVENT(OnLevelFailed)
    RS_HUB_EVENT(OnLevelDestroyed)
    RS_HUB_EVENT(OnMainCurrencyIncreased)
    RS_HUB_EVENT(OnSideCurrencyIncreased)
    RS_HUB_EVENT(OnMainCurrencyDecreased)
    RS_HUB_EVENT(OnSideCurrencyDecreased)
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
    static List& _OnLevelBuiltList();
    static List& _OnLevelStartedList();
    static List& _OnLevelCompletedList();
    static List& _OnLevelFailedList();
    static List& _OnLevelDestroyedList();
    static List& _OnMainCurrencyIncreasedList();
    static List& _OnSideCurrencyIncreasedList();
    static List& _OnMainCurrencyDecreasedList();
    static List& _OnSideCurrencyDecreasedList();
};
