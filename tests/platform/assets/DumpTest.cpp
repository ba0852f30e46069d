// Dumps write any tree back in the data format: loading a dump gives the same tree again.
#include "AssetsFixture.h"
#include "tests/support/LogCapture.h"
#include "platform/assets/Dump.h"

// The tree is built in code, dumped, loaded and dumped again. Comparing the two texts covers
// everything the dump writes, but a field lost on the way out would be missing from both, so
// chosen fields are also checked one by one against the objects built here.
TEST_F(AssetsTest, ATreeMadeInCodeSurvivesDumpAndLoadExactly) {
    GameObject* top = GameObject::Create("Top");
    GameObject* child = GameObject::Create("Child", top->GetTransform());
    GameObject::Create("Second", top->GetTransform())->SetActive(false);
    top->SetLayer(5);
    // None of these values has an exact binary form, and they are later compared with EXPECT_EQ,
    // not a tolerance. The dump must therefore print enough digits for each float to read back bit
    // for bit.
    top->GetTransform()->SetLocalPosition({0.1f, 1.0f / 3.0f, -2e-7f});
    top->GetTransform()->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    child->GetTransform()->SetLocalScale({1, 2, 3});
    auto* probe = top->AddComponent<AssetsProbe>();
    probe->speed = 0.1f;
    probe->precise = 1.0 / 3.0;
    // The quote, the backslash and the newline each need an escape inside a JSON string.
    probe->label = "quote \" and \\ and \n";
    // A key is time, value, in tangent, out tangent. JSON has no number for infinity, so the
    // second key's in tangent tests the special form the format needs for it.
    probe->curve = AnimationCurve({{0, 0, 0, 1.5f}, {0.5f, 1, INFINITY, 0}});
    probe->mode = ProbeMode::Second;
    probe->target = Ref<GameObject>(child);
    probe->anchor = Ref<Transform>(child->GetTransform());
    // The child gets two probes of one type, so its path and the type name alone do not tell them
    // apart. A reference to the later one has to carry which of the two it means.
    auto* second = child->AddComponent<AssetsProbe>();
    second->SetEnabled(false);
    auto* third = child->AddComponent<AssetsProbe>();
    probe->peer = Ref<AssetsProbe>(third);  // the second probe on its object
    // The empty reference keeps its place in the list, so the text must hold a null there and not
    // drop the element.
    probe->peers = {Ref<AssetsProbe>(second), Ref<AssetsProbe>()};
    // This reference sits in a struct inside a list and points up at the top object itself, so it
    // tests both nested fields and a path to the root of the dump.
    probe->entries = {ProbeEntry{2, "e", Ref<GameObject>(top)}};
    // A material made in code has no file to be named by, so its colour has to travel inside the
    // dump.
    probe->material = std::make_shared<Material>();
    probe->material->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    // The field is typed as the base Component, so the field type cannot tell which component of
    // the top object is meant. Only the comparison of the two dumps covers this reference.
    child->AddComponent<AssetsOther>()->any = Ref<Component>(probe);

    std::string dump = Dump::Object(*top);
    Write("Levels/Dumped", dump);
    // Capturing starts after the dump is written, so the empty log expected at the end speaks for
    // the load and the second dump.
    LogCapture log;
    GameObject* loaded = Resources::LoadTemplate("Levels/Dumped");
    ASSERT_NE(loaded, nullptr) << dump;
    EXPECT_EQ(Dump::Object(*loaded), dump);

    auto* p = loaded->GetComponent<AssetsProbe>();
    GameObject* lchild = loaded->GetTransform()->Find("Child")->GetGameObject();
    std::vector<AssetsProbe*> childProbes;
    lchild->GetComponents(childProbes);
    ASSERT_EQ(childProbes.size(), 2u);
    EXPECT_EQ(loaded->GetTransform()->localPosition(), top->GetTransform()->localPosition());
    EXPECT_EQ(loaded->GetTransform()->localRotation(), top->GetTransform()->localRotation());
    EXPECT_EQ(p->speed, 0.1f);
    EXPECT_EQ(p->precise, 1.0 / 3.0);
    EXPECT_EQ(p->label, probe->label);
    EXPECT_TRUE(std::isinf(p->curve.Keys()[1].inTangent));
    EXPECT_EQ(p->target.Get(), lchild);
    EXPECT_EQ(p->peer.Get(), childProbes[1]);
    EXPECT_EQ(p->peers[0].Get(), childProbes[0]);
    EXPECT_FALSE(childProbes[0]->IsEnabled());
    EXPECT_EQ(p->entries[0].target.Get(), loaded);
    EXPECT_EQ(p->material->color, probe->material->color);
    EXPECT_FALSE(loaded->GetTransform()->Find("Second")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(log.Lines().empty());
}

// The dump is taken from an instantiated copy, not from the prototype, so the material's path must
// still be known after copying.
TEST_F(AssetsTest, DumpsNameSharedAssetsByPathAndLeaveOutsideReferencesNull) {
    Write("Materials/Red", R"({"type": "Material", "fields": {"color": [1, 0, 0, 1]}})");
    Write("Levels/L", R"({"name": "L", "components": [{"type": "AssetsProbe", "fields": {
        "material": {"asset": "Materials/Red"}, "target": {"ref": "A"}}}], "children": [{"name": "A"}]})");
    GameObject* proto = Resources::LoadTemplate("Levels/L");
    ASSERT_NE(proto, nullptr);
    GameObject* copy = scene.Instantiate(*proto);
    GameObject* outside = GameObject::Create("Outside");
    // Outside is not below the copy, so no path starting at the copy's top reaches it and the dump
    // writes null.
    copy->GetComponent<AssetsProbe>()->peer = Ref<AssetsProbe>(outside->AddComponent<AssetsProbe>());

    std::string dump = Dump::Object(*copy);
    EXPECT_NE(dump.find(R"("material": {"asset": "Materials/Red"})"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("target": {"ref": "A"})"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("peer": null)"), std::string::npos) << dump;

    auto red = Resources::LoadAsset<Material>("Materials/Red");
    // The file gave the material no name, so "Red" comes from the last part of its path. Whole
    // numbers in float fields are written with a decimal part, and the file ends in a newline.
    EXPECT_EQ(Dump::AssetFile(*red), "{\"type\": \"Material\", \"name\": \"Red\", \"fields\": {\"color\": [1.0, 0.0, 0.0, 1.0]}}\n");
}

TEST_F(AssetsTest, ALoadedSceneDumpsToAFileThatLoadsTheSameScene) {
    Write("Scenes/S", R"({"objects": [
        {"name": "Manager", "components": [{"type": "AssetsOther", "fields": {"any": {"ref": "Canvas/Label", "component": "AssetsProbe"}}}]},
        {"name": "Canvas", "position": [1, 2, 3], "children": [{"name": "Label", "components": [{"type": "AssetsProbe", "fields": {"target": {"ref": "Manager"}}}]}]}
    ]})");
    ASSERT_TRUE(Resources::LoadScene("Scenes/S"));
    std::string dump = Dump::SceneFile(scene);
    EXPECT_EQ(dump.find("Prototypes"), std::string::npos);
    {
        // LoadScene takes no scene argument. The load lands in this newer scene, so it must be
        // constructed before the call, and the block ends it before the fixture's own scene goes.
        Scene other;
        Write("Scenes/Again", dump);
        ASSERT_TRUE(Resources::LoadScene("Scenes/Again"));
        EXPECT_EQ(Dump::SceneFile(other), dump);
    }
}

// Names the format cannot hold as they are, and references no path reaches: the dump still
// loads, and every reference it keeps leads to the same object again.
TEST_F(AssetsTest, ADumpOfAwkwardNamesAlwaysLoadsAgain) {
    // Each row is a top object with two children. A slash separates the steps of a path, so "Y/1"
    // is stored as "Y_1" and a reference to it follows the new name. When both children end up
    // with one name, as with "Y_1" and "Y/1", the path is ambiguous and the reference is written
    // as null.
    struct Case {
        const char* name;
        const char* first;   // the first child's name
        const char* second;  // the second child's name; the probe refers to this child
        bool keptReference;
        const char* loadedSecond;
    } cases[] = {
        {"slashInTheName", "X", "Y/1", true, "Y_1"},
        {"twoSiblingsShareAName", "Y", "Y", false, "Y"},
        {"slashNameMeetsItsStoredForm", "Y_1", "Y/1", false, "Y_1"},
        {"plainNames", "X", "Y", true, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same path, and templates are cached by path. Without this,
        // later cases would get the first case's prototype back.
        Resources::ClearCache();
        GameObject* top = GameObject::Create("Top");
        GameObject::Create(c.first, top->GetTransform());
        GameObject* second = GameObject::Create(c.second, top->GetTransform());
        second->AddComponent<AssetsProbe>();
        auto* probe = top->AddComponent<AssetsProbe>();
        // One reference to a component and one to an object, since the two are written in
        // different forms and must be kept or dropped alike.
        probe->peer = Ref<AssetsProbe>(second->GetComponent<AssetsProbe>());
        probe->target = Ref<GameObject>(second);

        std::string dump = Dump::Object(*top);
        Write("Levels/Dumped", dump);
        LogCapture log;
        GameObject* loaded = Resources::LoadTemplate("Levels/Dumped");
        ASSERT_NE(loaded, nullptr) << dump;
        EXPECT_TRUE(log.Lines().empty());
        ASSERT_EQ(loaded->ChildCount(), 2u);
        // The child is taken by index because in two of the cases a search by name could not tell
        // it from its sibling.
        GameObject* lsecond = loaded->ChildAt(1);
        EXPECT_EQ(lsecond->GetName(), c.loadedSecond);
        auto* p = loaded->GetComponent<AssetsProbe>();
        EXPECT_EQ(p->target.Get(), c.keptReference ? lsecond : nullptr);
        EXPECT_EQ(p->peer.Get(), c.keptReference ? lsecond->GetComponent<AssetsProbe>() : nullptr);
        EXPECT_EQ(Dump::Object(*loaded), dump) << "a reload dumps the same";
        scene.Destroy(top);
    }
}

// The dump replaces a slash in a name, but the loader does not: the whole template is refused,
// with one message giving the file and the place of the bad value within it.
TEST_F(AssetsTest, ANameWithASlashIsRefusedAtLoad) {
    Write("Levels/L", R"({"name": "L", "children": [{"name": "Y/1"}]})");
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Levels/L"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "Levels/L.json, at /children/0/name: expected a name without \"/\", found the string \"Y/1\"");
}
