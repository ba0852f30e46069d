#pragma once
// The player's wallet, a global service (one instance, `instance`): two persisted currencies,
// read, tested, earned and spent through class-level operations, with a sound for each
// earning, spending and refused spending, and a hub event (OnMainCurrencyIncreased or
// OnMainCurrencyDecreased, whichever currency changed) whenever a persisted amount changes.
// A silent change touches only the amount in memory.
//
// The currency display is switched off by authoring the first currency text's parent as
// inactive: set-up then removes every currency text's parent and the manager itself, and
// `instance` stays unset (the operations then log an error and do nothing). Each text
// shows its currency's amount, written at set-up and after every change.
#include <memory>
#include <string>
#include <vector>

#include "game/meta/CurrencyType.h"
#include "platform/core/Component.h"

class TextLabel;
namespace ZestWorks {
class ZestSoundClip;
}

class CurrencyManager final : public Component {
    RS_COMPONENT(CurrencyManager)
public:
    static inline Ref<CurrencyManager> instance;
    // One per currency, in the order of CurrencyType; texts beyond the currencies are ignored.
    std::vector<Ref<TextLabel>> currencyTexts;
    std::vector<std::shared_ptr<ZestWorks::ZestSoundClip>> currencyEarnSfxs;   // per currency
    std::vector<std::shared_ptr<ZestWorks::ZestSoundClip>> currencySpendSfxs;  // per currency
    std::shared_ptr<ZestWorks::ZestSoundClip> currencyNotEnoughSfx;
    static void Reflect(TypeBuilder<CurrencyManager>& t);

    void Awake() override;

    // The amount in memory.
    static int Get(CurrencyType currencyType);
    // Whether the balance is strictly greater than amount.
    static bool IsEnough(int amount, CurrencyType currencyType);
    // An amount below 1 does nothing.
    static void Add(int amount, CurrencyType currencyType, bool isSilent);
    // True when the amount was spent. An amount below 1 is refused quietly; one above the
    // balance plays the not-enough sound (even a silent spend) and changes nothing.
    static bool TrySpend(int amount, CurrencyType currencyType, bool isSilent);

private:
    static CurrencyManager* Require(const char* operation, CurrencyType currencyType);
    // Persists, then raises the main increase or decrease event if the amount changed.
    void Set(int amount, CurrencyType currencyType);
    void SetSilent(int amount, CurrencyType currencyType);
    void ShowAmount(size_t index) const;
    static void PlayFrom(const std::vector<std::shared_ptr<ZestWorks::ZestSoundClip>>& sounds, size_t index);

    std::vector<std::string> _currencyPrefKeys;
    std::vector<int> _currencyLastAmount;
};
