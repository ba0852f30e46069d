/*
 * Registers the soundtrack asset type and exposes its three values as named fields.
 */
#include "ZestMusicClip.h"

namespace ZestWorks {

RS_REGISTER_ASSET(ZestMusicClip, Asset)

void ZestMusicClip::Reflect(TypeBuilder<ZestMusicClip>& t) {
    t.Field("clip", &ZestMusicClip::clip).Field("vol", &ZestMusicClip::vol).Field("pitch", &ZestMusicClip::pitch);
}

}  // namespace ZestWorks
