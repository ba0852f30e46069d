#pragma once
// Registers the types of every layer (platform, kit, game) for loading by name: the first
// thing each program's main does. Every clash is reported; false means do not start.
bool RegisterAllTypes();
