#include "ExtrasSettings.h"

#include <algorithm>

#include "platform/prefs/Prefs.h"

namespace Extras {
int HintsUsed() {
    const int used = Prefs::GetInt(kHintsUsedKey, 0);
    return used < 0 ? 0 : used;
}

void SetHintsUsed(int count) { Prefs::SetInt(kHintsUsedKey, std::max(0, count)); }

std::string StarsKey(std::string_view levelName) {
    std::string key(kStarsKeyPrefix);
    key += levelName;
    return key;
}

int BestStars(std::string_view levelName) {
    const int stars = Prefs::GetInt(StarsKey(levelName), 0);
    return stars < 0 || stars > 3 ? 0 : stars;
}

int KeepBestStars(std::string_view levelName, int stars) {
    const int best = BestStars(levelName);
    if (stars <= best || stars > 3) return best;
    Prefs::SetInt(StarsKey(levelName), stars);
    return stars;
}

int TotalStars(const std::vector<std::string>& levelNames) {
    int total = 0;
    for (const std::string& name : levelNames) total += BestStars(name);
    return total;
}

bool EndingSeen() { return Prefs::GetInt(kEndingSeenKey, 0) == 1; }

void SetEndingSeen() { Prefs::SetInt(kEndingSeenKey, 1); }
}  // namespace Extras
