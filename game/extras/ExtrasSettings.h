#pragma once
// The persisted keys of the player aids, kept in the same settings store as the progress:
// "hints_used" (hints ever taken), "stars_<level name>" (the best stars of that level, 0 to
// 3) and "ending_seen" (1 once the ending card has shown). A missing key, or a value out of
// its range (a damaged store), reads as its default.
#include <string>
#include <string_view>
#include <vector>

namespace Extras {
inline constexpr std::string_view kHintsUsedKey = "hints_used";
inline constexpr std::string_view kEndingSeenKey = "ending_seen";
inline constexpr std::string_view kStarsKeyPrefix = "stars_";

int HintsUsed();
void SetHintsUsed(int count);

std::string StarsKey(std::string_view levelName);
int BestStars(std::string_view levelName);
// Keeps stars when better than the best so far; returns the best after the call.
int KeepBestStars(std::string_view levelName, int stars);
int TotalStars(const std::vector<std::string>& levelNames);

bool EndingSeen();
void SetEndingSeen();
}  // namespace Extras
