#pragma once
// A component that plays one clip on a voice of the process's sound device (AudioSystem),
// with a volume, a pitch and a loop flag. Volume and pitch changes reach a playing voice
// at the end of the frame; a new clip stops it. Disabling the source stops it; destroying
// it frees its voice. Sources are made at run time, so the clip is set in code; the other
// fields can also come from data.
#include <cstddef>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceId.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"

class AudioSource final : public Component {
    RS_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;

    ~AudioSource() override;

    // Sources come and go with every sound: their memory is recycled, and a player can keep
    // room for this many at once (see BlockPool).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    static void ReserveStorage(std::size_t count) { BlockPool::Reserve(sizeof(AudioSource), count); }

    // From the beginning, also when already playing. Without a clip nothing sounds.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // The voice it plays on, unset before its first play (diagnostics and tests).
    VoiceId Voice() const { return _voice; }

    static void Reflect(TypeBuilder<AudioSource>& t);

    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool HasVoice() const;
    bool EnsureVoice();
    void Apply();
    void FreeVoice();

    VoiceId _voice;
    uint32_t _deviceGeneration = 0;
    // What the voice was last given, so that the end of the frame pushes only changes.
    const AudioClip* _appliedClip = nullptr;
    float _appliedVolume = 1;
    float _appliedPitch = 1;
    bool _appliedLoop = false;
};
