/*
 * Registers the audio library asset and ties its soundtracks and its sounds for presses, hits,
 * turns, plugs and removals to the field names used in loading.
 */
#include "AudioLibrary.h"

namespace ZestWorks {

RS_REGISTER_ASSET(AudioLibrary, Asset)

void AudioLibrary::Reflect(TypeBuilder<AudioLibrary>& t) {
    t.Field("soundtracks", &AudioLibrary::soundtracks)
        .Field("buttonPress", &AudioLibrary::buttonPress)
        .Field("hit", &AudioLibrary::hit)
        .Field("rotate", &AudioLibrary::rotate)
        .Field("turnBack", &AudioLibrary::turnBack)
        .Field("plug", &AudioLibrary::plug)
        .Field("destroy", &AudioLibrary::destroy);
}

}  // namespace ZestWorks
