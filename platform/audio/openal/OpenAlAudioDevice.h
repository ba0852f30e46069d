#pragma once
// The OpenAL back end (OpenAL Soft natively, the browser's built-in OpenAL on the web).
// Each clip is uploaded once into a buffer kept while the clip lives; sources are pooled, so
// creating and destroying voices allocates nothing once the pool has grown.
// Only one can be open at a time: OpenAL calls go to the one current context.
//
// A deferred clip whose samples are not made yet is made and uploaded at a later Update,
// never in the first (so the first frame is on screen before any sound is made) and never
// inside the call that set it, so a long one (the soundtrack) holds no frame back; its voice
// counts as playing meanwhile and starts once the samples are in.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceTable.h"

class OpenAlAudioDevice final : public AudioDevice {
public:
    // Opens the default output; null when there is none or one is open already (the caller
    // says what happens instead).
    static std::unique_ptr<OpenAlAudioDevice> Open();
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void ReserveVoices(int count) override { _voices.Reserve(static_cast<size_t>(count)); }
    bool IsAlive(VoiceId voice) const override;
    int LiveVoiceCount() const override;

    void SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    const std::shared_ptr<AudioClip>& Clip(VoiceId voice) const override;
    float Volume(VoiceId voice) const override;
    float Pitch(VoiceId voice) const override;
    bool Loop(VoiceId voice) const override;

    void Prepare(const std::shared_ptr<AudioClip>& clip) override;
    void Update(double unscaledDeltaTime) override;
    void Suspend() override;
    void Resume() override;
    bool IsSuspended() const override { return _suspended; }
    bool IsAudible() const override { return true; }

    // Sources made so far (in use or pooled) and clips uploaded; for tests and diagnostics.
    int SourceCount() const { return static_cast<int>(_allSources.size()); }
    int PooledSourceCount() const { return static_cast<int>(_freeSources.size()); }
    int BufferCount() const { return static_cast<int>(_buffers.size()); }

private:
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool held = false;  // paused by Suspend, or started while suspended
        bool waiting = false;      // its clip's samples are made at a later Update
        bool playWhenMade = false;  // played while waiting
    };
    struct CachedBuffer {
        std::weak_ptr<AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenAlAudioDevice(void* device, void* context);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void DropExpiredBuffers();

    void* _device;   // ALCdevice*
    void* _context;  // ALCcontext*
    VoiceTable<Voice> _voices;
    std::vector<unsigned> _allSources;
    std::vector<unsigned> _freeSources;
    std::unordered_map<const AudioClip*, CachedBuffer> _buffers;
    bool _suspended = false;
    bool _outOfSourcesReported = false;
    bool _anyWaiting = false;
    int _updates = 0;
};
