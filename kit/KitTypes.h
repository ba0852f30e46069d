#pragma once
// Makes the kit's component and asset types known to loading by name (see
// RegisterPlatformTypes); false when a name clashed.
bool RegisterKitTypes();
