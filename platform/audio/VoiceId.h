#pragma once
// A checked handle to a voice of an audio device: a slot index and the slot's generation.
// A handle outlives its voice safely: once the voice is destroyed the handle no longer
// matches and every operation through it does nothing.
#include "platform/core/HandleTable.h"

using VoiceId = Handle;
