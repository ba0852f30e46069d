/*
 * Drives colliders and rigid bodies through a scene and its frame loop, then checks the contact
 * callbacks, the ray queries and the state of the physics world. Changes made to components
 * between frames reach the world in the fixed step of the next RunFrame, so the tests change
 * something, run a frame and then look. The clock advances 1/50 s a frame to give one step each,
 * which lets the expected rows name exact frames.
 */
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {
// Turns contact callbacks into text rows such as "begin Wall by Tip 1 @1": the other object, the
// own collider's object, whether there were contact points, and the frame.
struct ContactLog : Component {
    std::vector<std::string> rows;
    void OnCollisionEnter(const Collision& c) override {
        // The comparison prints as 1 or 0, so a row does not depend on how many points the contact
        // has.
        rows.push_back("begin " + c.gameObject->GetName() + " by " + c.thisCollider->GetGameObjectName() + " " +
                       std::to_string(c.ContactCount() > 0) + " @" + std::to_string(Time::FrameCount()));
    }
    void OnCollisionExit(const Collision& c) override {
        rows.push_back("end " + c.gameObject->GetName() + " @" + std::to_string(Time::FrameCount()));
    }
};

struct PhysicsFixture {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 50.0)};  // one fixed step a frame
    GameObject* Box(const char* name, Vector3 pos, int layer, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<BoxCollider>();
        return go;
    }
};
}  // namespace

TEST(PhysicsComponents, BodyContactsBeginAndEndOnTheBodysObject) {
    PhysicsFixture f;
    f.Box("Wall", {3, 0, 0}, PhysicsLayers::Static);
    auto* arm = GameObject::Create("Arm");
    // The log sits beside the body on the parent while the collider is on the child, so a row
    // proves that the contact was delivered to the body's object.
    auto* log = arm->AddComponent<ContactLog>();
    arm->AddComponent<Rigidbody>();
    auto* tip = f.Box("Tip", {0, 0, 0}, PhysicsLayers::Dynamic, arm->GetTransform());
    f.loop.RunFrame();  // frame 0: apart
    // Tip then spans x from 1.5 to 2.5 and Wall from 2.5 to 3.5.
    arm->GetTransform()->SetPosition({2, 0, 0});  // faces touch at x = 2.5
    f.loop.RunFrame();
    arm->GetTransform()->SetPosition({0, 0, 0});
    f.loop.RunFrame();
    EXPECT_EQ(log->rows, (std::vector<std::string>{"begin Wall by Tip 1 @1", "end Wall @2"}));
    (void)tip;
}

TEST(PhysicsComponents, LayersMatrixExclusionAndBodyMembership) {
    PhysicsFixture f;
    // All the boxes in this test overlap at the origin, so only the layers, the exclusion and the
    // body decide which contacts begin.
    f.Box("Other", {0, 0, 0}, PhysicsLayers::Default);   // Default does not collide with Dynamic
    f.Box("Socket", {0, 0, 0}, PhysicsLayers::Target);
    auto* staticPiece = f.Box("Static", {0, 0, 0}, PhysicsLayers::Static);
    auto* arm = GameObject::Create("Arm");
    auto* log = arm->AddComponent<ContactLog>();
    auto* piece = f.Box("Joint", {0, 0, 0}, PhysicsLayers::Dynamic, arm->GetTransform());
    // Excludes a layer for this one collider, on top of the general layer rules.
    piece->GetComponent<BoxCollider>()->excludeLayers = int(LayerMask::Of(PhysicsLayers::Static).value);
    f.loop.RunFrame();
    EXPECT_TRUE(log->rows.empty()) << "no body yet: everything at rest";
    // Adding the body above an existing collider must make that collider part of it by the next
    // step.
    arm->AddComponent<Rigidbody>();
    f.loop.RunFrame();
    ASSERT_EQ(log->rows.size(), 1u);
    EXPECT_EQ(log->rows[0], "begin Socket by Joint 1 @1") << "the static piece is excluded, Default filtered";
    (void)staticPiece;
}

TEST(PhysicsComponents, RayHitsTheNearestColliderOfTheMask) {
    PhysicsFixture f;
    f.Box("Near", {0, 0, 5}, PhysicsLayers::Tap);
    f.Box("Far", {0, 0, 9}, PhysicsLayers::Tap);
    f.Box("Blocker", {0, 0, 2}, PhysicsLayers::Static);
    // The ray needs a step first, so that the new colliders are in the world.
    f.loop.RunFrame();
    PhysicsHit hit;
    // The near face is at z = 4.5, so a ray from z = -10 travels 14.5. Blocker is closer but not
    // in the mask.
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 500, LayerMask::Of(PhysicsLayers::Tap), hit));
    EXPECT_EQ(hit.collider->GetGameObjectName(), "Near");
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
    // The same ray limited to 14 ends 0.5 before that face.
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 14, LayerMask::Of(PhysicsLayers::Tap), hit));
}

TEST(PhysicsComponents, ColliderAddedFromCodeFitsTheMeshBounds) {
    PhysicsFixture f;
    auto* go = GameObject::Create("Pipe");
    // The mesh has to be set before the collider is added, because the size is checked without
    // running a frame in between.
    go->AddComponent<MeshRenderer>()->mesh = MeshKind::Pipe;
    auto* c = go->AddComponent<BoxCollider>();
    MeshBounds b;
    ASSERT_TRUE(LocalMeshBounds(*go, b));
    EXPECT_EQ(c->size, b.size);
    EXPECT_EQ(c->center, b.center);
}

TEST(PhysicsComponents, DestroyedColliderEndsSilentlyAndIsGoneForRays) {
    PhysicsFixture f;
    auto* wall = f.Box("Wall", {0, 0, 0}, PhysicsLayers::Static);
    auto* arm = GameObject::Create("Arm");
    auto* log = arm->AddComponent<ContactLog>();
    arm->AddComponent<Rigidbody>();
    f.Box("Tip", {0.5f, 0, 0}, PhysicsLayers::Dynamic, arm->GetTransform());
    f.loop.RunFrame();
    // Tip spans x from 0 to 1 and overlaps Wall, so one begin row must exist before the silent end
    // can be tested.
    ASSERT_EQ(log->rows.size(), 1u);
    f.scene.Destroy(wall);
    f.loop.RunFrame();
    // Still only the begin row: destroying the other collider adds no end row.
    EXPECT_EQ(log->rows.size(), 1u);
    PhysicsHit hit;
    // The mask leaves out Tip, which is on another layer, so only a leftover of Wall could be hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 500, LayerMask::Of(PhysicsLayers::Static), hit));
}

// Only what changed is synced, so each kind of change must reach the world: a move of an
// ancestor, a layer change at rest, a new parent under a body, a body removed, disabled.
TEST(PhysicsComponents, EveryChangeOfAColliderAtRestReachesTheWorldAtTheNextStep) {
    PhysicsFixture f;
    auto* holder = GameObject::Create("Holder");
    auto* piece = f.Box("Piece", {0, 0, 0}, PhysicsLayers::Static, holder->GetTransform());
    auto* arm = GameObject::Create("Arm");
    auto* body = arm->AddComponent<Rigidbody>();
    f.loop.RunFrame();
    PhysicsWorld* w = Physics::World();
    const BoxCollider* c = piece->GetComponent<BoxCollider>();
    ASSERT_TRUE(w && c->Id());
    // The collider is not under Arm yet, so it belongs to no body.
    EXPECT_TRUE(w->Body(c->Id()).IsNone());

    holder->GetTransform()->SetPosition({4, 0, 0});
    f.loop.RunFrame();
    // The piece itself was not touched, so its box must follow the matrix of its parent.
    EXPECT_NEAR(w->Box(c->Id()).center.x, 4, 1e-5f) << "an ancestor's move";

    piece->SetLayer(PhysicsLayers::Target);
    f.loop.RunFrame();
    EXPECT_EQ(w->Layer(c->Id()), PhysicsLayers::Target) << "a layer change at rest";

    // Neither the collider nor the body changes here, only the hierarchy between them.
    holder->GetTransform()->SetParent(arm->GetTransform());
    f.loop.RunFrame();
    EXPECT_EQ(w->Body(c->Id()), body->Id()) << "a new parent under a body";

    body->SetEnabled(false);
    f.loop.RunFrame();
    EXPECT_TRUE(w->Body(c->Id()).IsNone()) << "the body disabled";
    body->SetEnabled(true);
    f.loop.RunFrame();
    EXPECT_EQ(w->Body(c->Id()), body->Id()) << "the body enabled again";

    // Destroys only the component: Arm and the piece below it live on, and the collider goes back
    // to having no body.
    f.scene.Destroy(body);
    f.loop.RunFrame();
    EXPECT_TRUE(w->Body(c->Id()).IsNone()) << "the body removed";

    piece->SetActive(false);
    f.loop.RunFrame();
    // The world can still be asked about the collider while its object is inactive. It is switched
    // off there, not removed.
    EXPECT_FALSE(w->IsEnabled(c->Id())) << "deactivated";
    piece->SetActive(true);
    f.loop.RunFrame();
    EXPECT_TRUE(w->IsEnabled(c->Id())) << "active again";
}
