#include "ZestAudio.h"

#include "platform/core/TraceHooks.h"

#include <array>

#include "game/meta/SoundSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace ZestWorks {

RS_REGISTER_COMPONENT(ZestAudio, Component)

std::shared_ptr<AudioLibrary> ZestAudio::lib = std::make_shared<AudioLibrary>();
bool ZestAudio::isSfxActive = true;
bool ZestAudio::isMusicActive = true;
Ref<ZestAudio> ZestAudio::_instance;
std::unordered_map<int, double> ZestAudio::_playtimes;

void ZestAudio::Reflect(TypeBuilder<ZestAudio>& t) {
    t.Field("_lib", &ZestAudio::_lib).Field("defaultSoundtrack", &ZestAudio::defaultSoundtrack);
    t.Operation("OnSoundToggled", &ZestAudio::OnSoundToggled).Operation("OnMusicToggled", &ZestAudio::OnMusicToggled);
}

void ZestAudio::Awake() {
    _instance = Ref<ZestAudio>(this);
    ReserveEffects();
    if (_lib) {
        lib = _lib;
    } else {
        // Callers reach named sounds through lib; an empty library keeps them from a null one.
        Log::Error("ZestAudio has no audio library.", this);
        lib = std::make_shared<AudioLibrary>();
    }
    OnSoundToggled();
    OnMusicToggled();
}

void ZestAudio::ReserveEffects() {
    // The soundtrack's source and the effects that may sound at once: their sources, their
    // places on this object, in the scene and in its sequence runner, their voices and their
    // play sequences' frames are ready before play, so that a sound in play allocates
    // nothing. More effects at once still play; they take room as they come.
    constexpr int kSources = kReservedEffects + 1;
    GetGameObject()->ReserveComponents<AudioSource>(kSources);
    AudioSource::ReserveStorage(kSources);
    Sequences::Reserve(kReservedEffects);
    AudioDevice& device = AudioSystem::Device();
    device.ReserveVoices(device.LiveVoiceCount() + kSources);
    // Frames made and dropped unstarted go back to the frame pool, sized as the next ones.
    std::array<Sequence, kReservedEffects> frames;
    for (Sequence& frame : frames) frame = PlaySequence(nullptr, 1, 1);
}

std::optional<double> ZestAudio::LastPermittedPlay(const ZestSoundClip& audioGroup) {
    auto it = _playtimes.find(audioGroup.GetInstanceID());
    if (it == _playtimes.end()) return std::nullopt;
    return it->second;
}

bool ZestAudio::Playable(const char* operation) {
    if (_instance) return true;
    Log::Error(std::string("ZestAudio.") + operation + ": the audio player is not set up.");
    return false;
}

void ZestAudio::Play(const std::shared_ptr<ZestSoundClip>& audioGroup) {
    if (!isSfxActive) return;
    if (!audioGroup) {
        Log::Error("ZestAudio.Play: no sound description.");
        return;
    }
    if (!Playable("Play")) return;
    if (audioGroup->clips.empty()) {
        Log::Error("ZestAudio.Play: sound description \"" + audioGroup->name + "\" has no clips.");
        return;
    }
    if (audioGroup->cooldown > 0) {
        const double now = Time::GameTime();
        const int key = audioGroup->GetInstanceID();
        auto it = _playtimes.find(key);
        // Kept in the clock's precision with its tolerance, so that a repeat exactly one
        // cooldown later is allowed at any frame rate.
        if (it != _playtimes.end() && now - it->second < static_cast<double>(audioGroup->cooldown) - Time::kEpsilon)
            return;
        if (it != _playtimes.end())
            it->second = now;
        else
            _playtimes.emplace(key, now);
    }
    std::shared_ptr<AudioClip> clip = audioGroup->Get_Clip();
    const float volume = audioGroup->Get_Vol();
    const float pitch = audioGroup->Get_Pitch();
    if (!clip) return;  // a variant naming no registered clip; reported by the clip field
    _instance->BeginEffect(std::move(clip), volume, pitch, audioGroup->name);
}

void ZestAudio::PlayClip(const std::shared_ptr<AudioClip>& audioClip, float volume, float pitch) {
    if (!isSfxActive) return;
    if (!audioClip) {
        Log::Error("ZestAudio.PlayClip: no clip.");
        return;
    }
    if (!Playable("PlayClip")) return;
    _instance->BeginEffect(audioClip, volume, pitch, audioClip->Name());
}

void ZestAudio::BeginEffect(std::shared_ptr<AudioClip> clip, float volume, float pitch, const std::string& traceName) {
    // Only an effect that really started reaches the trace (an inactive player starts none).
    if (!StartCoroutine(PlaySequence(std::move(clip), volume, pitch)).IsRunning()) return;
    TraceHooks::Sound(traceName);
}

Sequence ZestAudio::PlaySequence(std::shared_ptr<AudioClip> clip, float volume, float pitch) {
    auto* source = GetGameObject()->AddComponent<AudioSource>();
    source->volume = volume;
    source->pitch = pitch;
    source->clip = clip;
    source->Play();
    Ref<AudioSource> held(source);
    // The clip's nominal length whatever the pitch, plus this frame's step, in real time.
    co_await Wait::RealSeconds(static_cast<double>(clip->Length() + Time::DeltaTime()));
    if (AudioSource* s = held.Get())
        if (Scene* scene = Scene::Current()) scene->Destroy(s);
}

void ZestAudio::PlaySoundtrack(const std::shared_ptr<ZestMusicClip>& soundtrack) {
    if (!soundtrack) {
        Log::Error("ZestAudio.PlaySoundtrack: no soundtrack.");
        return;
    }
    if (!Playable("PlaySoundtrack")) return;
    _instance->StartSoundtrack(*soundtrack);
}

void ZestAudio::StartSoundtrack(const ZestMusicClip& soundtrack) {
    AudioSource* source = _soundtrackSource.Get();
    if (!source) {
        source = GetGameObject()->AddComponent<AudioSource>();
        _soundtrackSource = Ref<AudioSource>(source);
    }
    source->clip = soundtrack.clip.Get();
    source->volume = soundtrack.vol;
    source->pitch = soundtrack.pitch;
    source->loop = true;
    source->Play();
    if (source->IsPlaying()) ReportMusic(true);  // a soundtrack without a clip stays silent
}

void ZestAudio::OnSoundToggled() { isSfxActive = SoundSettings::GetValue(SoundSettings::kSound); }

void ZestAudio::OnMusicToggled() {
    isMusicActive = SoundSettings::GetValue(SoundSettings::kMusic);
    AudioSource* source = _soundtrackSource.Get();
    if (isMusicActive) {
        if (source && source->clip && !source->IsPlaying()) {
            source->Play();
            ReportMusic(true);
        } else if (defaultSoundtrack) {
            StartSoundtrack(*defaultSoundtrack);
        }
    } else if (source) {
        source->Stop();
        ReportMusic(false);
    }
}

void ZestAudio::ReportMusic(bool playing) {
    TraceHooks::Music(playing);
}

}  // namespace ZestWorks
