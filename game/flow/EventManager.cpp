#include "EventManager.h"

#include "platform/core/TraceHooks.h"

#include <cstring>

RS_REGISTER_COMPONENT(EventManager, Component)

namespace {
}

#define RS_HUB_LIST(E)                           \
    EventManager::List& EventManager::_##E##List() { \
        static List list;                        \
        return list;                             \
    }
RS_HUB_LIST(OnLevelBuilt)
RS_HUB_LIST(OnLevelStarted)
RS_HUB_LIST(OnLevelCompleted)
RS_HUB_LIST(OnLevelFailed)
RS_HUB_LIST(OnLevelDestroyed)
RS_HUB_LIST(OnMainCurrencyIncreased)
RS_HUB_LIST(OnSideCurrencyIncreased)
RS_HUB_LIST(OnMainCurrencyDecreased)
RS_HUB_LIST(OnSideCurrencyDecreased)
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
    for (List* l : {&_OnLevelBuiltList(), &_OnLevelStartedList(), &_OnLevelCompletedList(), &_OnLevelFailedList(),
                    &_OnLevelDestroyedList(), &_OnMainCurrencyIncreasedList(), &_OnSideCurrencyIncreasedList(),
                    &_OnMainCurrencyDecreasedList(), &_OnSideCurrencyDecreasedList()})
        l->clear();
}

size_t EventManager::SubscriberCount(const char* name) {
    struct Entry {
        const char* name;
        List& list;
    } entries[] = {{"OnLevelBuilt", _OnLevelBuiltList()},
                   {"OnLevelStarted", _OnLevelStartedList()},
                   {"OnLevelCompleted", _OnLevelCompletedList()},
                   {"OnLevelFailed", _OnLevelFailedList()},
                   {"OnLevelDestroyed", _OnLevelDestroyedList()},
                   {"OnMainCurrencyIncreased", _OnMainCurrencyIncreasedList()},
                   {"OnSideCurrencyIncreased", _OnSideCurrencyIncreasedList()},
                   {"OnMainCurrencyDecreased", _OnMainCurrencyDecreasedList()},
                   {"OnSideCurrencyDecreased", _OnSideCurrencyDecreasedList()}};
    for (auto& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.list.size();
    return 0;
}
