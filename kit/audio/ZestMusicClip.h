#pragma once
// A soundtrack: one clip, played looping with its volume and pitch. A shared data asset.
#include "platform/audio/AudioClipRef.h"
#include "platform/core/Asset.h"

namespace ZestWorks {

class ZestMusicClip final : public Asset {
    RS_ASSET(ZestMusicClip)
public:
    AudioClipRef clip;
    float vol = 1;
    float pitch = 1;

    static void Reflect(TypeBuilder<ZestMusicClip>& t);
};

}  // namespace ZestWorks
