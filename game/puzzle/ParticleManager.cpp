/*
 * Moves one shared particle system to a crash point and plays it. HitParticle is static and finds
 * the service through _instance, which Awake sets; a call before that, or with no particle system
 * assigned, does nothing.
 */
#include "ParticleManager.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

RS_REGISTER_COMPONENT(ParticleManager, Component)

void ParticleManager::Reflect(TypeBuilder<ParticleManager>& t) {
    t.Field("hitParticle", &ParticleManager::hitParticle);
}

void ParticleManager::Awake() {
    _instance = this;
    _camera = Camera::Main();
}

void ParticleManager::HitParticle(Vector3 worldPos) {
    ParticleManager* self = _instance.Get();
    if (!self) return;
    ParticleSystem* particles = self->hitParticle.Get();
    if (!particles) return;
    // The scene's camera may be set up after this service; then it is found here.
    if (!_camera) _camera = Camera::Main();
    // With no camera the offset stays zero and the effect plays exactly at the crash point.
    Vector3 towardsCamera = Vector3::Zero();
    if (Camera* camera = _camera.Get()) towardsCamera = camera->GetTransform()->forward();
    particles->GetTransform()->SetPosition(worldPos - towardsCamera);
    particles->Play(true);
}
