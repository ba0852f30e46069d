#pragma once
// The game's named sounds, reached through ZestAudio::lib. A shared data asset.
#include <memory>
#include <vector>

#include "kit/audio/ZestMusicClip.h"
#include "kit/audio/ZestSoundClip.h"
#include "platform/core/Asset.h"

namespace ZestWorks {

class AudioLibrary final : public Asset {
    RS_ASSET(AudioLibrary)
public:
    std::vector<std::shared_ptr<ZestMusicClip>> soundtracks;  // authored; nothing reads it
    std::shared_ptr<ZestSoundClip> buttonPress;  // every interface button, start and restart
    std::shared_ptr<ZestSoundClip> hit;          // a swing's crash
    std::shared_ptr<ZestSoundClip> rotate;       // a turner starts swinging
    std::shared_ptr<ZestSoundClip> turnBack;     // a struck turner starts turning back
    std::shared_ptr<ZestSoundClip> plug;         // an arm's last pipe seats in its socket
    std::shared_ptr<ZestSoundClip> destroy;      // a completed root starts shrinking away

    static void Reflect(TypeBuilder<AudioLibrary>& t);
};

}  // namespace ZestWorks
