/*
 * Passes the platform's components, assets and helper types to the shared type registration in one
 * call, whose result tells the program at start whether it may go on.
 */
#include "PlatformTypes.h"

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/LandscapeLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/TextLabel.h"

// The result of RegisterTypes goes back unchanged, and nothing is logged here, so the caller must
// check it. An include above registers nothing by itself: a new platform type must also be written
// into this list.
bool RegisterPlatformTypes() {
    return RegisterTypes<Component, Transform, Asset, AudioClipRef, AudioSource, BoxCollider, Rigidbody, Camera,
                         Material, Renderer, MeshRenderer, SkinnedMeshRenderer, ParticleSystem, PersistentCall,
                         Button, Canvas, CanvasGroup, EventSystem, Image, KeepClear, LandscapeLayout, RectTransform, StandaloneInputModule,
                         TextLabel>();
}
