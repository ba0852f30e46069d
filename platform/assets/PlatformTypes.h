#pragma once
// Makes the platform's component, asset and struct types known to loading by name. Each
// program calls it (and its upper layers' counterparts) once at start, before any load;
// false means a type name clashed and the program must not start.
bool RegisterPlatformTypes();
