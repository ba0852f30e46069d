#pragma once
// Slot storage behind voice handles, shared by the back ends: the engine's handle table.
#include "platform/audio/VoiceId.h"
#include "platform/core/HandleTable.h"

template <class Slot>
using VoiceTable = HandleTable<Slot>;
