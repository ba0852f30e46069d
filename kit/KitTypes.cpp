/*
 * Registers the kit's tween, guide and audio types in a single call.
 */
#include "KitTypes.h"

#include "kit/audio/AudioLibrary.h"
#include "kit/audio/ZestAudio.h"
#include "kit/audio/ZestMusicClip.h"
#include "kit/audio/ZestSoundClip.h"
#include "kit/guide/ZestCursor.h"
#include "kit/guide/ZestGuide.h"
#include "kit/guide/ZestGuideMarker.h"
#include "kit/tween/ZestCurves.h"
#include "kit/tween/ZestTween.h"

bool RegisterKitTypes() {
    // The namespaces differ by one capital: tween and guide types are in Zestworks, audio types in
    // ZestWorks.
    return RegisterTypes<Zestworks::ZestTween, Zestworks::ZestCurves, Zestworks::ZestGuide, Zestworks::ZestGuideMarker,
                         Zestworks::ZestCursor, ZestWorks::ZestAudio, ZestWorks::AudioLibrary, ZestWorks::ZestSoundClip,
                         ZestWorks::ZestMusicClip>();
}
