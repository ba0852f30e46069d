#include "ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

RS_REGISTER_COMPONENT(ParticleSystem, Component)

namespace {
// A bursting particle stops over its life: speed falls to a fifth by the end.
constexpr float kEndSpeedFraction = 0.2f;
constexpr int kMaxBurst = 1000;

// Direction i of n, spread evenly over the sphere (a golden-angle spiral).
Vector3 Direction(int i, int n) {
    constexpr float golden = 2.39996323f;
    float y = 1.0f - (float(i) + 0.5f) * 2.0f / float(n);
    float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    float a = golden * float(i);
    return {r * std::cos(a), y, r * std::sin(a)};
}

template <class F>
void ForEachInTree(Transform* t, F& f) {
    for (auto& c : t->GetGameObject()->Components())
        if (auto* ps = component_detail::As<ParticleSystem>(c.get()); ps && ps->IsAlive()) f(*ps);
    for (size_t i = 0; i < t->ChildCount(); ++i) ForEachInTree(t->GetChild(i), f);
}
}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("burstCount", &ParticleSystem::burstCount)
        .Field("color", &ParticleSystem::color)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize);
}

void ParticleSystem::Emit() {
    int n = std::clamp(burstCount, 0, kMaxBurst);
    Vector3 origin = GetTransform()->position();
    _particles.clear();
    if (!(lifetime > 0)) return;
    for (int i = 0; i < n; ++i) _particles.push_back({origin, Direction(i, n) * startSpeed, 0});
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        Emit();
        return;
    }
    auto emit = [](ParticleSystem& ps) { ps.Emit(); };
    ForEachInTree(GetTransform(), emit);
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        _particles.clear();
        return;
    }
    auto stop = [](ParticleSystem& ps) { ps._particles.clear(); };
    ForEachInTree(GetTransform(), stop);
}

void ParticleSystem::Update() {
    if (_particles.empty()) return;
    float dt = Time::DeltaTime();
    for (Particle& p : _particles) {
        p.age += dt;
        // Linear slow-down from startSpeed to a fifth of it over the lifetime.
        float k = 1.0f - (1.0f - kEndSpeedFraction) * std::min(p.age / lifetime, 1.0f);
        p.position = p.position + p.velocity * (k * dt);
    }
    // A burst's particles share one age: they all end in the same frame.
    if (_particles.front().age >= lifetime - float(Time::kEpsilon)) _particles.clear();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float left = lifetime > 0 ? std::clamp(1.0f - p.age / lifetime, 0.0f, 1.0f) : 0.0f;
    return {color.r, color.g, color.b, color.a * left};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float left = lifetime > 0 ? std::clamp(1.0f - p.age / lifetime, 0.0f, 1.0f) : 0.0f;
    return startSize * (0.5f + 0.5f * left);
}
