#include "EventManager.h"

#include "platform/core/TraceHooks.h"

#include <cstring>

RS_REGISTER_COMPONENT(EventManager, Component)

namespace {
}

#define RS_HUB_LIST(list)                      \
    EventManager::List& EventManager::list() { \
        static List l;                         \
        return l;                              \
    }
RS_HUB_LIST(_onLevelBuilt)
RS_HUB_LIST(_onLevelStarted)
RS_HUB_LIST(_onLevelCompleted)
RS_HUB_LIST(_onLevelFailed)
RS_HUB_LIST(_onLevelDestroyed)
RS_HUB_LIST(_onMainCurrencyIncreased)
RS_HUB_LIST(_onSideCurrencyIncreased)
RS_HUB_LIST(_onMainCurrencyDecreased)
RS_HUB_LIST(_onSideCurrencyDecreased)
#undef RS_HUB_LIST

void EventManager::Add(List& list, const Callback& cb) { list.push_back(cb); }

void EventManager::Remove(List& list, const Callback& cb) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == cb) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

void EventManager::Raise(List& list, const char* name) {
    TraceHooks::Event(name);
    if (list.empty()) return;
    // A snapshot: handlers that subscribe or unsubscribe change only later raises.
    List snapshot = list;
    for (const Callback& cb : snapshot) cb();
}

void EventManager::Clear() {
    for (List* l : {&_onLevelBuilt(), &_onLevelStarted(), &_onLevelCompleted(), &_onLevelFailed(),
                    &_onLevelDestroyed(), &_onMainCurrencyIncreased(), &_onSideCurrencyIncreased(),
                    &_onMainCurrencyDecreased(), &_onSideCurrencyDecreased()})
        l->clear();
}

size_t EventManager::SubscriberCount(const char* name) {
    struct Entry {
        const char* name;
        List& list;
    } entries[] = {{"OnLevelBuilt", _onLevelBuilt()},
                   {"OnLevelStarted", _onLevelStarted()},
                   {"OnLevelCompleted", _onLevelCompleted()},
                   {"OnLevelFailed", _onLevelFailed()},
                   {"OnLevelDestroyed", _onLevelDestroyed()},
                   {"OnMainCurrencyIncreased", _onMainCurrencyIncreased()},
                   {"OnSideCurrencyIncreased", _onSideCurrencyIncreased()},
                   {"OnMainCurrencyDecreased", _onMainCurrencyDecreased()},
                   {"OnSideCurrencyDecreased", _onSideCurrencyDecreased()}};
    for (auto& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.list.size();
    return 0;
}
