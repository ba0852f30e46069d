/*
 * Advances one process-wide counter, without locking, for handle tables of every type.
 */
#include "HandleTable.h"

namespace {
uint32_t g_last = 0;
}

namespace HandleGeneration {
uint32_t Take() {
    g_last = After(g_last);
    return g_last;
}
}  // namespace HandleGeneration
