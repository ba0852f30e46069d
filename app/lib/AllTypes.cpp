#include "AllTypes.h"

#include "game/GameTypes.h"
#include "kit/KitTypes.h"
#include "platform/assets/PlatformTypes.h"

bool RegisterAllTypes() {
    // Not short-circuited, so that one start reports every clash of every layer.
    const bool platform = RegisterPlatformTypes();
    const bool kit = RegisterKitTypes();
    const bool game = RegisterGameTypes();
    return platform && kit && game;
}
