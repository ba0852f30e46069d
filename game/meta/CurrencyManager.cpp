/*
 * Holds the balances in memory, one slot per name in kCurrencyTypeNames, filled from the
 * preferences when Awake runs. The class-level operations go through Require, which finds the live
 * instance and checks the currency before a slot is touched. Earning and spending work out the new
 * balance and hand it to Set or SetSilent, and both rewrite the label. Until Awake has run there
 * is no instance, so an operation called earlier has no effect on any balance.
 */
#include "CurrencyManager.h"

#include <climits>
#include <cstdint>

#include "game/flow/EventManager.h"
#include "kit/audio/ZestAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextLabel.h"

RS_REGISTER_COMPONENT(CurrencyManager, Component)

using ZestWorks::ZestAudio;
using ZestWorks::ZestSoundClip;

void CurrencyManager::Reflect(TypeBuilder<CurrencyManager>& t) {
    t.Field("currencyTexts", &CurrencyManager::currencyTexts)
        .Field("currencyEarnSfxs", &CurrencyManager::currencyEarnSfxs)
        .Field("currencySpendSfxs", &CurrencyManager::currencySpendSfxs)
        .Field("currencyNotEnoughSfx", &CurrencyManager::currencyNotEnoughSfx);
}

void CurrencyManager::Awake() {
    // The first text's parent is the display's switch: its own flag, whatever is above it.
    // With no text, or a first text at the top, there is nothing to switch the manager off.
    const TextLabel* first = currencyTexts.empty() ? nullptr : currencyTexts.front().Get();
    const GameObject* switchObject = first ? first->GetGameObject()->ParentObject() : nullptr;
    if (switchObject && !switchObject->ActiveSelf()) {
        Scene* scene = Scene::Current();
        for (const Ref<TextLabel>& text : currencyTexts)
            if (TextLabel* label = text.Get())
                if (GameObject* parent = label->GetGameObject()->ParentObject()) scene->Destroy(parent);
        scene->Destroy(this);
        return;
    }
    instance = this;
    _currencyPrefKeys.assign(kCurrencyTypeNames.begin(), kCurrencyTypeNames.end());
    // Sized by the currency names and not by the texts, so a currency without a label still has a
    // balance.
    _currencyLastAmount.assign(_currencyPrefKeys.size(), 0);
    for (size_t i = 0; i < _currencyPrefKeys.size(); ++i) {
        // A key that was never written reads as 0.
        _currencyLastAmount[i] = Prefs::GetInt(_currencyPrefKeys[i], 0);
        ShowAmount(i);
    }
}

CurrencyManager* CurrencyManager::Require(const char* operation, CurrencyType currencyType) {
    CurrencyManager* m = instance.Get();
    if (!m) {
        Log::Error(std::string("CurrencyManager.") + operation + ": the currency manager is not set up.");
        return nullptr;
    }
    // The cast turns a negative value into a huge one, so this one test refuses both ends: with
    // two currencies, 2 fails and so does -1.
    if (static_cast<size_t>(currencyType) >= m->_currencyLastAmount.size()) {
        Log::Error(std::string("CurrencyManager.") + operation + ": unknown currency type " +
                       std::to_string(static_cast<int>(currencyType)) + ".",
                   m);
        return nullptr;
    }
    return m;
}

int CurrencyManager::Get(CurrencyType currencyType) {
    CurrencyManager* m = Require("Get", currencyType);
    // A failed lookup also gives 0; only the logged error tells it from an empty balance.
    return m ? m->_currencyLastAmount[static_cast<size_t>(currencyType)] : 0;
}

bool CurrencyManager::IsEnough(int amount, CurrencyType currencyType) {
    CurrencyManager* m = Require("IsEnough", currencyType);
    return m && m->_currencyLastAmount[static_cast<size_t>(currencyType)] > amount;
}

void CurrencyManager::Add(int amount, CurrencyType currencyType, bool isSilent) {
    // Tested before Require, so a zero or negative amount logs nothing even when there is no
    // manager.
    if (amount < 1) return;
    CurrencyManager* m = Require("Add", currencyType);
    if (!m) return;
    const size_t i = static_cast<size_t>(currencyType);
    // Held at the largest amount a setting can keep rather than wrapping to a debt.
    const int64_t sum = int64_t{m->_currencyLastAmount[i]} + amount;
    // A balance 5 below INT_MAX that earns 10 ends at INT_MAX.
    const int newAmount = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    if (isSilent) {
        m->SetSilent(newAmount, currencyType);
        return;
    }
    m->Set(newAmount, currencyType);
    PlayFrom(m->currencyEarnSfxs, i);
}

bool CurrencyManager::TrySpend(int amount, CurrencyType currencyType, bool isSilent) {
    if (amount < 1) return false;
    CurrencyManager* m = Require("TrySpend", currencyType);
    if (!m) return false;
    const size_t i = static_cast<size_t>(currencyType);
    // Worked out in 64 bits so the subtraction cannot overflow. From a balance of 30, spending 30
    // leaves 0 and passes; spending 31 gives -1 and is refused.
    const int64_t left = int64_t{m->_currencyLastAmount[i]} - amount;
    if (left < 0) {
        if (m->currencyNotEnoughSfx) ZestAudio::Play(m->currencyNotEnoughSfx);
        return false;
    }
    if (isSilent) {
        m->SetSilent(static_cast<int>(left), currencyType);
    } else {
        m->Set(static_cast<int>(left), currencyType);
        PlayFrom(m->currencySpendSfxs, i);
    }
    return true;
}

void CurrencyManager::Set(int amount, CurrencyType currencyType) {
    const size_t i = static_cast<size_t>(currencyType);
    // Kept before the slot is overwritten, because the choice of event below compares against it.
    const int old = _currencyLastAmount[i];
    // Store, slot and label are all updated before an event is raised, so a listener that calls
    // Get reads the new amount.
    Prefs::SetInt(_currencyPrefKeys[i], amount);
    _currencyLastAmount[i] = amount;
    ShowAmount(i);
    // Both currencies announce through the main events: nothing listens for the side ones.
    if (amount > old)
        EventManager::RaiseOnMainCurrencyIncreased();
    else if (amount < old)
        EventManager::RaiseOnMainCurrencyDecreased();
}

void CurrencyManager::SetSilent(int amount, CurrencyType currencyType) {
    const size_t i = static_cast<size_t>(currencyType);
    // The stored amount stays behind until the next Set, which writes the whole balance in memory.
    // With 100 stored, a silent 20 shows 120 and a normal 5 after it stores 125.
    _currencyLastAmount[i] = amount;
    ShowAmount(i);
}

void CurrencyManager::ShowAmount(size_t index) const {
    // A currency beyond the authored texts keeps its balance and is simply not displayed.
    if (index >= currencyTexts.size()) return;
    if (TextLabel* label = currencyTexts[index].Get()) label->SetText(std::to_string(_currencyLastAmount[index]));
}

void CurrencyManager::PlayFrom(const std::vector<std::shared_ptr<ZestSoundClip>>& sounds, size_t index) {
    // Authored lists may be short; a currency without its clip changes in silence.
    if (index < sounds.size() && sounds[index]) ZestAudio::Play(sounds[index]);
}
