#pragma once
// The hit-effect spawner, a global service: HitParticle moves the one authored particle
// system to one unit in front of a crash point as seen from the main camera and plays it
// (a hit while it still plays restarts it at the new place).
#include "platform/core/Component.h"

class Camera;
class ParticleSystem;

class ParticleManager final : public Component {
    RS_COMPONENT(ParticleManager)
public:
    Ref<ParticleSystem> hitParticle;
    static void Reflect(TypeBuilder<ParticleManager>& t);

    void Awake() override;
    static void HitParticle(Vector3 worldPos);

private:
    static inline Ref<ParticleManager> _instance;
    static inline Ref<Camera> _camera;
};
