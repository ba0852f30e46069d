#pragma once
// A checked handle to a voice of an audio device: a slot index and the slot's generation.
// A handle outlives its voice safely: once the voice is destroyed the handle no longer
// matches and every operation through it does nothing.
#include <cstdint>

struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live voice

    constexpr bool IsSet() const { return generation != 0; }
    constexpr bool operator==(const VoiceId&) const = default;
};
