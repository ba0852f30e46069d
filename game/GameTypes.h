#pragma once
// Makes the game's component types known to loading by name (see RegisterPlatformTypes);
// false when a name clashed.
bool RegisterGameTypes();
