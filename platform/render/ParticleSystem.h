#pragma once
// A burst of particles: Play() emits burstCount particles at the object's world position,
// flying outwards in fixed, evenly spread directions (no randomness, so it never disturbs
// the game's random sequence), slowing and fading over their lifetime in scaled game time.
// Playing again while it plays starts a new burst at the object's current place.
#include "platform/core/Component.h"

#include <vector>

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;  // seconds since its emission
};

class ParticleSystem final : public Component {
    RS_COMPONENT(ParticleSystem)
public:
    int burstCount = 12;
    Color color{1, 0.35f, 0.25f, 1};
    float lifetime = 0.5f;    // seconds
    float startSpeed = 3;     // world units per second
    float startSize = 0.25f;  // diameter in world units
    static void Reflect(TypeBuilder<ParticleSystem>& t);
    void Update() override;

    // Emits a burst here; withChildren plays every particle system below too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);  // clears the particles at once
    bool IsPlaying() const { return !_particles.empty(); }

    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's colour and size now: it fades out and shrinks over its life.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    void Emit();
    std::vector<Particle> _particles;
};
