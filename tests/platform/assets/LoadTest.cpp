// Loading templates, scenes and data assets from files: every kind of field, references
// inside the tree, shared assets, and prototypes that are never set up.
#include "AssetsFixture.h"
#include "tests/support/LogCapture.h"

namespace {
// One level with a value for each kind of field. The references point down the tree at objects
// listed after the component that holds them, so they can only be resolved once the children
// exist. Arm is inactive and Tip's probe disabled, which the tests on flags and on set-up both
// rely on.
const char* kProbeLevel = R"({
  "name": "Level",
  "layer": 3,
  "position": [1, 2, 3],
  "euler": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [{"type": "AssetsProbe", "fields": {
    "flag": true, "count": -7, "speed": 2.5, "precise": 0.125, "label": "hello",
    "size": [1, 2], "offset": [1, 2, 3], "turn": [0, 0, 0.7071068, 0.7071068], "tint": [1, 0.5, 0],
    "curve": [[0, 0], [1, 1, 2, "Infinity"]], "mode": 2,
    "target": {"ref": "Arm/Tip"}, "peer": {"ref": "Arm/Tip", "component": "AssetsProbe"},
    "anchor": {"ref": "Arm"}, "material": {"asset": "Materials/Red"},
    "numbers": [3, 1, 2], "peers": [{"ref": ""}, null, {"ref": "Arm/Tip"}],
    "entry": {"count": 4, "label": "e", "target": {"ref": "Arm"}},
    "entries": [{"count": 1}, {"label": "two", "target": {"ref": "Arm/Tip"}}]
  }}],
  "children": [
    {"name": "Arm", "active": false, "layer": "Dynamic", "children": [
      {"name": "Tip", "components": [{"type": "AssetsProbe", "enabled": false, "fields": {"count": 9}}]}
    ]}
  ]
})";
const char* kRed = R"({"type": "Material", "fields": {"color": [1, 0, 0, 1]}})";
}  // namespace

TEST_F(AssetsTest, ReadsEveryKindOfFieldAndThePose) {
    Write("Levels/Probe", kProbeLevel);
    Write("Materials/Red", kRed);
    LogCapture log;
    // Load returns the component on the top object of the prototype, so everything below is read
    // from the cached prototype and not from a copy in the scene.
    auto* probe = Resources::Load<AssetsProbe>("Levels/Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(log.Lines().empty());

    GameObject* top = probe->GetGameObject();
    EXPECT_EQ(top->GetName(), "Level");
    EXPECT_EQ(top->GetLayer(), 3);
    EXPECT_EQ(top->GetTransform()->localPosition(), Vector3(1, 2, 3));
    // The angle is stored as a rotation and converted back, so it is compared with a tolerance,
    // unlike the position and the scale.
    EXPECT_NEAR(top->GetTransform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(top->GetTransform()->localScale(), Vector3(2, 2, 2));

    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -7);
    EXPECT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->precise, 0.125);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->size, Vector2(1, 2));
    EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(probe->turn.w, 0.7071068f);
    // The file gives three numbers for the colour; the missing alpha becomes 1.
    EXPECT_EQ(probe->tint, Color(1, 0.5f, 0, 1));
    // The first key has two numbers and the second four, so tangents may be left out. The string
    // "Infinity" stands for a value JSON cannot write as a number.
    ASSERT_EQ(probe->curve.Length(), 2);
    EXPECT_EQ(probe->curve.Keys()[1].inTangent, 2);
    EXPECT_TRUE(std::isinf(probe->curve.Keys()[1].outTangent));
    // The file holds the number 2, and enum values count from zero here: 2 is Third.
    EXPECT_EQ(probe->mode, ProbeMode::Third);
    EXPECT_EQ(probe->numbers, (std::vector<int>{3, 1, 2}));

    Transform* arm = top->GetTransform()->Find("Arm");
    Transform* tip = top->GetTransform()->Find("Arm/Tip");
    // Both are dereferenced below, so a missing child must end the test here.
    ASSERT_TRUE(arm && tip);
    EXPECT_FALSE(arm->GetGameObject()->ActiveSelf());
    EXPECT_EQ(arm->GetGameObject()->GetLayer(), 2);  // by its name in the physics settings
    auto* tipProbe = tip->GetGameObject()->GetComponent<AssetsProbe>();
    EXPECT_FALSE(tipProbe->IsEnabled());
    EXPECT_EQ(tipProbe->count, 9);
    EXPECT_EQ(probe->target.Get(), tip->GetGameObject());
    EXPECT_EQ(probe->peer.Get(), tipProbe);
    EXPECT_EQ(probe->anchor.Get(), arm);
    ASSERT_EQ(probe->peers.size(), 3u);
    EXPECT_EQ(probe->peers[0].Get(), probe);
    EXPECT_EQ(probe->peers[1].Get(), nullptr);
    // This entry names no component, unlike the peer field. The type of the list's references is
    // enough to pick the AssetsProbe on Tip.
    EXPECT_EQ(probe->peers[2].Get(), tipProbe);
    EXPECT_EQ(probe->entry.count, 4);
    EXPECT_EQ(probe->entry.target.Get(), arm->GetGameObject());
    ASSERT_EQ(probe->entries.size(), 2u);
    EXPECT_EQ(probe->entries[1].label, "two");
    EXPECT_EQ(probe->entries[1].target.Get(), tip->GetGameObject());
    ASSERT_NE(probe->material, nullptr);
    EXPECT_EQ(probe->material->color, Color(1, 0, 0, 1));
    // The material file has no name of its own, so it takes the last part of its path.
    EXPECT_EQ(probe->material->name, "Red");
}

TEST_F(AssetsTest, PrototypesStayInactiveAndCopiesAreSetUpWithTheirOwnReferences) {
    Write("Levels/Probe", kProbeLevel);
    Write("Materials/Red", kRed);
    int activeChanges = 0;
    // The callback is set before loading, so it would also catch changes made while the prototype
    // is built.
    scene.onActiveChanged = [&](GameObject&) { ++activeChanges; };
    GameObject* proto = Resources::LoadTemplate("Levels/Probe");
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->ActiveInHierarchy());
    EXPECT_EQ(AssetsProbe::awakes, 0);
    EXPECT_EQ(activeChanges, 0);  // building prototypes is not a change of the played scene
    // A search of the scene must not find prototypes, or game code would pick up objects that were
    // never set up.
    EXPECT_EQ(scene.FindObjectOfType<AssetsProbe>(), nullptr);
    // The path with and without the extension has to lead to one cache entry, otherwise a level
    // would be built twice.
    EXPECT_EQ(Resources::LoadTemplate("Levels/Probe.json"), proto);  // cached, one per path

    GameObject* copy = scene.Instantiate(*proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(AssetsProbe::awakes, 1);  // the tip sits under an inactive arm
    auto* probe = copy->GetComponent<AssetsProbe>();
    // References inside the tree are redirected to the copy's own objects. If they were copied as
    // they are, the copy would act on the prototype.
    EXPECT_EQ(probe->target.Get(), copy->GetTransform()->Find("Arm/Tip")->GetGameObject());
    EXPECT_EQ(probe->peers[0].Get(), probe);
    // Assets are the exception: the copy holds the same material, so a change to it shows in both.
    EXPECT_EQ(probe->material, proto->GetComponent<AssetsProbe>()->material);
}

TEST_F(AssetsTest, AssetsAreSharedByPathAndMayReferToOtherAssets) {
    Write("Materials/Red", kRed);
    // The next asset is written in place and not named by a path. It still refers to the red
    // material by path, so the same material is reached from two depths.
    Write("Data/Chain", R"({"type": "AssetsChain", "name": "Head", "fields": {
        "value": 1,
        "next": {"asset": {"type": "AssetsChain", "fields": {"value": 2, "materials": [{"asset": "Materials/Red"}]}}},
        "materials": [{"asset": "Materials/Red"}, null]}})");
    LogCapture log;
    auto chain = Resources::LoadAsset<AssetsChain>("Data/Chain");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->name, "Head");
    EXPECT_EQ(chain->value, 1);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->next->value, 2);
    auto red = Resources::LoadAsset<Material>("Materials/Red");
    // These compare pointers, not contents: every use of one path must give the same object.
    EXPECT_EQ(chain->materials[0], red);
    EXPECT_EQ(chain->next->materials[0], red);
    EXPECT_EQ(chain->materials[1], nullptr);
    EXPECT_EQ(Resources::LoadAsset("Data/Chain"), chain);
    EXPECT_TRUE(log.Lines().empty());

    // The file exists and is valid but holds another type. That gives null with a message, unlike
    // a path with nothing there, which stays silent.
    EXPECT_EQ(Resources::LoadAsset<AssetsChain>("Materials/Red"), nullptr);
    EXPECT_TRUE(log.Contains("Resources: \"Materials/Red.json\" holds a Material, not a AssetsChain"));
}

// Part of the level flow: a name whose path holds nothing gives none and says nothing.
TEST_F(AssetsTest, NothingAtThePathGivesNoneSilently) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Levels/Nowhere"), nullptr);
    EXPECT_EQ(Resources::LoadAsset("Materials/Nowhere"), nullptr);
    EXPECT_FALSE(Resources::Exists("Levels/Nowhere"));
    EXPECT_TRUE(log.Lines().empty());

    Write("Levels/Plain", R"({"name": "Plain"})");
    // Here the file is found and only the component is missing, so the null result comes with a
    // message.
    EXPECT_EQ(Resources::Load<AssetsProbe>("Levels/Plain"), nullptr);
    EXPECT_TRUE(log.Contains("Resources: the top object of \"Levels/Plain.json\" has no AssetsProbe"));
}

// Manager and Label refer to each other across two top objects. No order of building would satisfy
// both, so references are resolved after all objects of the file exist, and paths start with the
// name of a top object.
TEST_F(AssetsTest, SceneObjectsAreSetUpTogetherAndReferToEachOther) {
    Write("Scenes/Main", R"({"objects": [
        {"name": "Manager", "components": [{"type": "AssetsOther", "fields": {"any": {"ref": "Canvas/Label", "component": "AssetsProbe"}}}]},
        {"name": "Canvas", "children": [{"name": "Label", "components": [{"type": "AssetsProbe", "fields": {"target": {"ref": "Manager"}}}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "AssetsProbe"}]}
    ]})");
    std::vector<GameObject*> tops;
    std::vector<std::string> changes;
    scene.onActiveChanged = [&](GameObject& go) { changes.push_back(go.GetName()); };
    ASSERT_TRUE(Resources::LoadScene("Scenes/Main", &tops));
    ASSERT_EQ(tops.size(), 3u);
    // Objects that start active as part of a load are not reported as changes.
    EXPECT_TRUE(changes.empty());
    // Of the two probes only Label's is woken; the other is on Hidden, which is inactive.
    EXPECT_EQ(AssetsProbe::awakes, 1);
    GameObject* manager = scene.Find("Manager");
    GameObject* label = scene.Find("Canvas/Label");
    ASSERT_TRUE(manager && label);
    EXPECT_EQ(manager, tops[0]);
    EXPECT_EQ(manager->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(manager->GetComponent<AssetsOther>()->any.Get(), label->GetComponent<AssetsProbe>());
    EXPECT_EQ(label->GetComponent<AssetsProbe>()->target.Get(), manager);
    EXPECT_FALSE(tops[2]->ActiveSelf());

    // The scene's own top objects, the loader's holder (inactive) and nothing else.
    scene.FreeDestroyed();
    // The holder is itself a root object of the scene, so it is left out of the count. Any other
    // extra root would be an object the load left behind.
    size_t tops_now = 0;
    for (Transform* t : scene.RootObjects())
        if (t->GetGameObject() != Resources::PrototypeHolder()) ++tops_now;
    EXPECT_EQ(tops_now, 3u);
}

TEST_F(AssetsTest, TheDefaultRootIsTheRepositoryAssetsFolder) {
    EXPECT_EQ(Resources::DefaultRoot().filename(), "assets");
    // Both sides are normalised first, so paths spelled differently, for instance with "..", still
    // compare equal when they mean the same folder.
    EXPECT_EQ(std::filesystem::weakly_canonical(Resources::DefaultRoot().parent_path()),
              std::filesystem::weakly_canonical(RS_SOURCE_DIR));
}
