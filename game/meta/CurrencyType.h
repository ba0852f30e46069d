#pragma once
// The two currencies. The value indexes every per-currency list of the currency manager,
// and a currency's name is the key of its persisted amount.
#include <array>
#include <string_view>

enum class CurrencyType { MainCurrency = 0, SideCurrency = 1 };

inline constexpr std::array<std::string_view, 2> kCurrencyTypeNames{"MainCurrency", "SideCurrency"};
