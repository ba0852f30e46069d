#include "platform/core/Core.h"
#include "tests/support/LogCapture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct RenderFixture {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
};
}  // namespace

// A copied level keeps each renderer's building block and shares its material; the two
// renderer kinds are told apart, and either gives the bounds colliders fit to.
TEST(RendererComponents, CopiesKeepMeshAndShareMaterialBoundsComeFromTheMesh) {
    RenderFixture f;
    auto material = std::make_shared<Material>();
    auto* level = GameObject::Create("Level");
    auto* pipe = GameObject::Create("Pipe", level->GetTransform());
    auto* bent = pipe->AddComponent<SkinnedMeshRenderer>();
    bent->mesh = MeshKind::Pipe;
    bent->material = material;
    auto* body = GameObject::Create("Body", level->GetTransform())->AddComponent<MeshRenderer>();
    body->mesh = MeshKind::SocketRing;
    body->material = material;

    GameObject* copy = f.scene.Instantiate(*level);
    auto* copiedBent = copy->GetComponentInChildren<SkinnedMeshRenderer>();
    auto* copiedBody = copy->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(copiedBent && copiedBody);
    EXPECT_EQ(copiedBent->mesh, MeshKind::Pipe);
    EXPECT_EQ(copiedBent->material, material);
    EXPECT_EQ(copiedBody->material, material);

    MeshBounds b;
    ASSERT_TRUE(LocalMeshBounds(*copiedBody->GetGameObject(), b));
    EXPECT_EQ(b.size, Mesh::Get(MeshKind::SocketRing).bounds.size);
    ASSERT_TRUE(LocalMeshBounds(*copiedBent->GetGameObject(), b));
    EXPECT_EQ(b.size, Mesh::Get(MeshKind::Pipe).bounds.size);
    EXPECT_FALSE(LocalMeshBounds(*copy, b));
}

TEST(RendererComponents, AMeshValueNamingNoBlockIsReportedAndShowsABox) {
    RenderFixture f;
    auto* source = GameObject::Create("Source");
    source->SetActive(false);
    source->AddComponent<MeshRenderer>()->mesh = static_cast<MeshKind>(200);  // as bad data would load it
    LogCapture log;
    GameObject* copy = f.scene.Instantiate(*source);
    copy->SetActive(true);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    EXPECT_EQ(&copy->GetComponent<MeshRenderer>()->GetMesh(), &Mesh::Get(MeshKind::Box));
}

// The hit effect: placed and played, it bursts where it stands, children too, and ends after
// its lifetime; played again while playing, it bursts anew at its new place.
TEST(RendererComponents, AParticleBurstPlaysWhereItIsAndEndsAfterItsLifetime) {
    RenderFixture f;
    auto* fx = GameObject::Create("HitParticle")->AddComponent<ParticleSystem>();
    auto* sparks = GameObject::Create("Sparks", fx->GetTransform())->AddComponent<ParticleSystem>();
    fx->burstCount = 8;
    fx->lifetime = 0.5f;
    sparks->lifetime = 0.25f;
    f.Frames(1);
    EXPECT_FALSE(fx->IsPlaying());

    fx->GetTransform()->SetPosition({1, 2, 3});
    fx->Play();
    ASSERT_EQ(fx->Particles().size(), 8u);
    EXPECT_EQ(fx->Particles()[0].position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(sparks->IsPlaying());
    f.Frames(10);
    EXPECT_NE(fx->Particles()[0].position, (Vector3{1, 2, 3}));
    EXPECT_LT(fx->ColorOf(fx->Particles()[0]).a, fx->color.a);

    fx->GetTransform()->SetPosition({-4, 0, 0});
    fx->Play(false);
    EXPECT_EQ(fx->Particles()[0].position, (Vector3{-4, 0, 0}));
    f.Frames(29);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    f.Frames(1);  // 0.5 s after the second play
    EXPECT_FALSE(fx->IsPlaying());
}
