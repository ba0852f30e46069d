// What set-up and the first frame make of a level's pieces: pipe colliders, the root's
// collider lists, the colour rule, the camera zoom, the lives and the input block.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"

#include "platform/physics/Physics.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <set>

using namespace puzzle_test;

TEST(PuzzlePieces, PipeColliderIsSolidAndNarrowedAlongItsLength) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    Arm* arm = b.AddArm(b.AddRoot("RootA"));
    GameObject* pipe = GameObject::Create("Pipe", arm->GetTransform());
    pipe->GetTransform()->SetLocalScale({2, 1, 1});  // mesh bounds 2 x 1 x 1
    pipe->AddComponent<Pipe>();
    b.Render(pipe, MeshKind::Pipe);
    w.Boot(true);
    w.Frames(2);
    BoxCollider* c = w.scene.Find("Pipe")->GetComponent<BoxCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTrigger);
    const OrientedBox& box = Physics::World()->Box(c->Id());
    EXPECT_NEAR(box.halfExtents.x * 2, 1.8f, 1e-5f);
    EXPECT_NEAR(box.halfExtents.y * 2, 1.0f, 1e-5f);
    EXPECT_NEAR(box.halfExtents.z * 2, 1.0f, 1e-5f);
}

TEST(PuzzlePieces, RootListsEveryColliderWithItsObjectInHierarchyOrder) {
    PuzzleWorld w;
    LevelBuilder b(w.prototype);
    GameObject* root = b.AddRoot("RootA");
    b.AddBlock(root, "Body", {0, -1.2f, 0}, {1, 1, 1});
    Arm* arm = b.AddArm(root);
    b.AddTurner(arm, "A1", {0, 0, 0}, 0);
    b.AddTurner(arm, "A2", {2, 0, 0}, 0);
    b.AddSocket(root, "Socket", {-2, 0, 0}, 180);
    w.Boot(true);
    Root* live = w.Level()->roots.at(0).Get();
    const auto& colliders = live->AllColliders();
    const auto& objects = live->AllObjects();
    ASSERT_EQ(colliders.size(), objects.size());
    // Body; per turner its tap, joint and pipe colliders; the socket.
    std::vector<std::string> names;
    for (size_t i = 0; i < colliders.size(); ++i) {
        EXPECT_EQ(colliders[i]->GetTransform(), objects[i].Get());
        names.push_back(objects[i]->GetGameObject()->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "A1", "A1Joint", "A1Pipe", "A2", "A2Joint", "A2Pipe", "Socket"}));
    Arm* liveArm = w.FindTurner("A1")->GetArm();
    ASSERT_EQ(liveArm->Pipes().size(), 2u);
    EXPECT_EQ(liveArm->Pipes().back()->GetGameObjectName(), "A2Pipe");
}

// From the 22nd level played on, each root takes one material of its palette, never the
// last listed; below it, and with an empty palette, the authored look stays.
TEST(PuzzlePieces, PaletteDrawsFromLevel22WithoutTheLastEntry) {
    auto a = std::make_shared<Material>(), bm = std::make_shared<Material>(), c = std::make_shared<Material>();
    struct Case {
        const char* what;
        int level;
        std::vector<std::shared_ptr<Material>> palette;
        std::set<Material*> allowed;  // empty: the authored material stays
    } cases[] = {
        {"level 21", 21, {a, bm, c}, {}},
        {"level 22, three entries", 22, {a, bm, c}, {a.get(), bm.get()}},
        {"level 40, two entries", 40, {a, bm}, {a.get()}},
        {"level 22, one entry", 22, {c}, {c.get()}},
        {"level 22, empty palette", 22, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::set<Material*> seen;
        bool alike = false;  // both roots drew the same entry
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            PuzzleWorld w({.infiniteLevel = k.level, .seed = seed});
            LevelBuilder b(w.prototype);
            for (const char* name : {"RootA", "RootB"}) {
                GameObject* root = b.AddRoot(name);
                root->GetComponent<Root>()->materials = k.palette;
                b.AddTurner(b.AddArm(root), std::string(name) + "1", {name[4] == 'A' ? -2.0f : 2.0f, 0, 0}, 90);
                b.AddSocket(root, std::string(name) + "Socket", {name[4] == 'A' ? -2.0f : 2.0f, -2, 0}, 0);
                auto* skinned = GameObject::Create(std::string(name) + "Bent", root->GetTransform())
                                    ->AddComponent<SkinnedMeshRenderer>();
                skinned->material = b.material;
            }
            w.Boot(true);
            std::vector<Material*> drawnByRoot;
            for (const Ref<Root>& r : w.Level()->roots) {
                std::vector<Renderer*> renderers;
                r->GetGameObject()->GetComponentsInChildren<Renderer>(renderers);
                ASSERT_GE(renderers.size(), 4u);  // joint, pipe, socket ring, skinned
                Material* drawn = renderers[0]->material.get();
                drawnByRoot.push_back(drawn);
                for (Renderer* x : renderers) EXPECT_EQ(x->material.get(), drawn) << x->GetGameObjectName();
                if (k.allowed.empty()) {
                    EXPECT_EQ(drawn, b.material.get());
                } else {
                    EXPECT_TRUE(k.allowed.count(drawn)) << "drew an entry it may not";
                    seen.insert(drawn);
                }
            }
            alike = alike || drawnByRoot.at(0) == drawnByRoot.at(1);
        }
        EXPECT_EQ(seen, k.allowed);  // every allowed entry comes up
        EXPECT_TRUE(alike);          // each root draws on its own
    }
}

// The level's first frame zooms the camera and shows its lives; input stays blocked until
// the level starts.
TEST(PuzzlePieces, FirstFrameSetsZoomAndLivesAndInputWaitsForTheStart) {
    for (float authored : {0.0f, 7.5f}) {
        PuzzleWorld w({.cameraSize = 3});
        LevelBuilder b(w.prototype);
        if (authored > 0) b.im->cameraSize = authored;
        b.im->lifeCount = 3;
        b.AddTurner(b.AddArm(b.AddRoot("RootA")), "A1", {0, 0, 0}, 90);
        w.Boot(true);
        EXPECT_FLOAT_EQ(w.camera->orthographicSize, authored > 0 ? authored : 10);
        EXPECT_EQ(w.lifeText->GetText(), "Life Count : 3");
        w.Frames(20);
        EXPECT_TRUE(w.Level()->isBlocked);
        w.StartLevel();
        EXPECT_FALSE(w.Level()->isBlocked);
    }
}
