/*
 * Forwards every call to an inner device, translating its own voice handles into that device's
 * handles. The inner device is silent at first; Update counts calls and, at the chosen one,
 * OpenNow builds the real device, rebuilds the live voices on it and swaps it in. Callers' handles
 * stay the same because only the inner handle stored in each table entry changes.
 */
#include "DeferredAudioDevice.h"

#include <utility>

#include "platform/audio/AudioClips.h"
#include "platform/audio/SilentAudioDevice.h"

namespace {
const std::shared_ptr<AudioClip> kNoClip;
}  // namespace

DeferredAudioDevice::DeferredAudioDevice(Opener open, int openAtUpdate)
    : _device(std::make_unique<SilentAudioDevice>()), _open(std::move(open)), _openAt(openAtUpdate) {}

DeferredAudioDevice::~DeferredAudioDevice() = default;

// An unknown handle gives an unset inner one, which the inner device treats as a voice that is
// gone: setters do nothing and getters read defaults.
VoiceId DeferredAudioDevice::Inner(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->inner : VoiceId{};
}

VoiceId DeferredAudioDevice::CreateVoice() {
    // The inner voice comes first, so a refusal leaves no entry behind in the table.
    VoiceId inner = _device->CreateVoice();
    if (!inner.IsSet()) return {};
    VoiceId id = _voices.Create();
    _voices.Find(id)->inner = inner;
    return id;
}

void DeferredAudioDevice::DestroyVoice(VoiceId voice) {
    if (!_voices.Find(voice)) return;
    // The inner handle is read from the table entry, so the inner voice has to go before the entry
    // does.
    _device->DestroyVoice(Inner(voice));
    _voices.Destroy(voice);
}

bool DeferredAudioDevice::IsAlive(VoiceId voice) const {
    VoiceId inner = Inner(voice);
    return inner.IsSet() && _device->IsAlive(inner);
}

int DeferredAudioDevice::LiveVoiceCount() const { return _voices.LiveCount(); }

void DeferredAudioDevice::SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) {
    _device->SetClip(Inner(voice), std::move(clip));
}
void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) { _device->SetVolume(Inner(voice), volume); }
void DeferredAudioDevice::SetPitch(VoiceId voice, float pitch) { _device->SetPitch(Inner(voice), pitch); }
void DeferredAudioDevice::SetLoop(VoiceId voice, bool loop) { _device->SetLoop(Inner(voice), loop); }
void DeferredAudioDevice::Play(VoiceId voice) { _device->Play(Inner(voice)); }
void DeferredAudioDevice::Stop(VoiceId voice) { _device->Stop(Inner(voice)); }
bool DeferredAudioDevice::IsPlaying(VoiceId voice) const { return _device->IsPlaying(Inner(voice)); }

const std::shared_ptr<AudioClip>& DeferredAudioDevice::Clip(VoiceId voice) const {
    VoiceId inner = Inner(voice);
    return inner.IsSet() ? _device->Clip(inner) : kNoClip;
}
float DeferredAudioDevice::Volume(VoiceId voice) const { return _device->Volume(Inner(voice)); }
float DeferredAudioDevice::Pitch(VoiceId voice) const { return _device->Pitch(Inner(voice)); }
bool DeferredAudioDevice::Loop(VoiceId voice) const { return _device->Loop(Inner(voice)); }

void DeferredAudioDevice::ReserveVoices(int count) {
    // Room only grows: asking for 8 and then 4 keeps 8. The largest request is remembered for
    // OpenNow.
    if (count <= _reserved) return;
    _reserved = count;
    _voices.Reserve(static_cast<size_t>(count));
    _device->ReserveVoices(count);
}

// The silent device ignores this, which is why OpenNow hands all registered clips to the real one.
void DeferredAudioDevice::Prepare(const std::shared_ptr<AudioClip>& clip) { _device->Prepare(clip); }

void DeferredAudioDevice::Update(double unscaledDeltaTime) {
    // The silent clock moves first, so a clip that ended meanwhile is not started again.
    _device->Update(unscaledDeltaTime);
    // With _openAt at 2, the first Update counts to 1 and the second opens. Counting ends once
    // _open is cleared.
    if (_open && ++_updates >= _openAt) OpenNow();
}

void DeferredAudioDevice::Suspend() { _device->Suspend(); }
void DeferredAudioDevice::Resume() { _device->Resume(); }
bool DeferredAudioDevice::IsSuspended() const { return _device->IsSuspended(); }
bool DeferredAudioDevice::IsAudible() const { return _device->IsAudible(); }

void DeferredAudioDevice::OpenNow() {
    // Cleared whatever the outcome, so a failed opening is not tried again at the next Update.
    Opener open = std::move(_open);
    _open = nullptr;
    std::unique_ptr<AudioDevice> real = open ? open() : nullptr;
    if (!real) return;  // the opener has said why; the silent device plays on
    AudioClips::PrepareAll(*real);
    if (_reserved > 0) real->ReserveVoices(_reserved);
    // Suspended before any voice is started, so that voices played below wait for Resume.
    if (_device->IsSuspended()) real->Suspend();
    AudioDevice& old = *_device;
    for (uint32_t i = 0; i < _voices.SlotCount(); ++i) {
        if (!_voices.IsLiveAt(i)) continue;
        VoiceId from = _voices.At(i).inner;
        // A voice that is dead on the old device is not given a place on the new one.
        VoiceId to = old.IsAlive(from) ? real->CreateVoice() : VoiceId{};
        if (!to.IsSet()) {
            _voices.Destroy(_voices.HandleAt(i));  // its source takes a new voice at its next play
            continue;
        }
        _voices.At(i).inner = to;
        // The clip goes first and Play last, since setting a clip stops the voice. The position is
        // not carried over.
        real->SetClip(to, old.Clip(from));
        real->SetVolume(to, old.Volume(from));
        real->SetPitch(to, old.Pitch(from));
        real->SetLoop(to, old.Loop(from));
        if (old.IsPlaying(from)) real->Play(to);
    }
    // The old device is destroyed here and no earlier, as the loop reads every voice's state from
    // it.
    _device = std::move(real);
}
