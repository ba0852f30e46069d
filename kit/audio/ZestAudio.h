#pragma once
// The audio player: the one place where sound is made. Effects come from sound descriptions
// (ZestSoundClip) with a per-description cooldown on the game clock and an optional rising
// pitch; each effect gets a fresh audio source on the player's object, destroyed after the
// clip's length. One looping soundtrack has a source of its own, made on first need and
// kept. Both obey the persisted "sound" and "music" switches.
//
// Set-up (Awake): records the instance, publishes lib, reads both switches and starts the
// default soundtrack when music is on. Named sounds are reached as ZestAudio::lib->hit.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "kit/audio/AudioLibrary.h"
#include "kit/audio/ZestMusicClip.h"
#include "kit/audio/ZestSoundClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ZestWorks {

class ZestAudio final : public Component {
    RS_COMPONENT(ZestAudio)
public:
    // The library every other part plays from; never null (empty until a player is set up).
    static std::shared_ptr<AudioLibrary> lib;
    static bool isSfxActive;    // "sound" as last read
    static bool isMusicActive;  // "music" as last read
    std::shared_ptr<ZestMusicClip> defaultSoundtrack;  // started when music is on; may be absent

    // One effect from the description, unless the sound is off or its cooldown refuses it.
    static void Play(const std::shared_ptr<ZestSoundClip>& audioGroup);
    // One effect with exactly these values, unless the sound is off.
    static void PlayClip(const std::shared_ptr<AudioClip>& audioClip, float volume, float pitch);
    // Starts the soundtrack looping on the soundtrack source; does not look at the switch.
    static void PlaySoundtrack(const std::shared_ptr<ZestMusicClip>& soundtrack);
    // Re-read "sound".
    void OnSoundToggled();
    // Re-read "music", then start or stop the soundtrack.
    void OnMusicToggled();

    // Told of every effect started (the description's name, or the clip's for PlayClip) and
    // of every soundtrack start (true) and stop (false); the simulator traces them.

    static ZestAudio* Instance() { return _instance.Get(); }
    // The game clock of the description's last permitted play, if it ever entered the cooldown.
    static std::optional<double> LastPermittedPlay(const ZestSoundClip& audioGroup);
    AudioSource* SoundtrackSource() const { return _soundtrackSource.Get(); }

    static void Reflect(TypeBuilder<ZestAudio>& t);

    void Awake() override;

    // Effects at once whose room is kept from the player's set-up on.
    static constexpr int kReservedEffects = 8;

private:
    static bool Playable(const char* operation);
    void ReserveEffects();
    void BeginEffect(std::shared_ptr<AudioClip> clip, float volume, float pitch, const std::string& traceName);
    Sequence PlaySequence(std::shared_ptr<AudioClip> clip, float volume, float pitch);
    void StartSoundtrack(const ZestMusicClip& soundtrack);
    static void ReportMusic(bool playing);

    static Ref<ZestAudio> _instance;
    std::shared_ptr<AudioLibrary> _lib;
    // Game clock of each description's last permitted play, by asset id; never cleared.
    static std::unordered_map<int, double> _playtimes;
    Ref<AudioSource> _soundtrackSource;
};

}  // namespace ZestWorks
