// Types by name: a clash of names is refused, and the field lists find a class's fields
// wherever the class sits in the object (a mixin base before Component or Asset).
#include <array>

#include "AssetsFixture.h"
#include "platform/assets/Dump.h"
#include "tests/support/LogCapture.h"

namespace {
// A base with state of its own, placed first so that Component (or Asset) does not start
// the object.
struct Mixin {
    virtual ~Mixin() = default;
    std::array<double, 4> pad{1, 2, 3, 4};
};

class MixedBase : public Mixin, public Component {
    RS_COMPONENT(MixedBase)
public:
    int baseCount = 0;
    static void Reflect(TypeBuilder<MixedBase>& t) { t.Field("baseCount", &MixedBase::baseCount); }
};

struct SecondMixin {
    virtual ~SecondMixin() = default;
    long long tag = -1;
};

class MixedProbe final : public SecondMixin, public MixedBase {
    RS_COMPONENT(MixedProbe)
public:
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    static void Reflect(TypeBuilder<MixedProbe>& t) {
        t.Field("count", &MixedProbe::count).Field("label", &MixedProbe::label).Field("target", &MixedProbe::target);
    }
};

class MixedAsset final : public Mixin, public Asset {
    RS_ASSET(MixedAsset)
public:
    int value = 0;
    static void Reflect(TypeBuilder<MixedAsset>& t) { t.Field("value", &MixedAsset::value); }
};

RS_REGISTER_COMPONENT(MixedBase, Component)
RS_REGISTER_COMPONENT(MixedProbe, MixedBase)
RS_REGISTER_ASSET(MixedAsset, Asset)

// Two types of one name, as two layers could declare them.
namespace first {
class Twin final : public Component {
    RS_COMPONENT(Twin)
public:
    int a = 0;
    static void Reflect(TypeBuilder<Twin>& t) { t.Field("a", &Twin::a); }
};
RS_REGISTER_COMPONENT(Twin, Component)
}  // namespace first
namespace second {
class Twin final : public Component {
    RS_COMPONENT(Twin)
public:
    int b = 0;
    static void Reflect(TypeBuilder<Twin>& t) { t.Field("b", &Twin::b); }
};
RS_REGISTER_COMPONENT(Twin, Component)
}  // namespace second

class MixedTest : public AssetsTest {
protected:
    MixedTest() { EXPECT_TRUE((RegisterTypes<MixedBase, MixedProbe, MixedAsset>())); }
};
}  // namespace

TEST(TypeRegistry, ASecondTypeOfATakenNameIsRefusedAndTheFirstKeepsItsFields) {
    LogCapture log;
    EXPECT_TRUE(RegisterTypes<first::Twin>());
    EXPECT_TRUE(RegisterTypes<first::Twin>());  // the same type again is no clash
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE((RegisterTypes<second::Twin, first::Twin>()));
    EXPECT_TRUE(log.Contains("Type \"Twin\" is registered twice: the second one is refused."));
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);

    const TypeInfo* found = TypeRegistry::Find("Twin");
    ASSERT_EQ(found, &first::Twin::StaticType());
    ASSERT_EQ(found->fields.size(), 1u);
    EXPECT_EQ(found->fields[0]->name, "a");
    EXPECT_EQ(second::Twin::StaticType().fields[0]->name, "b");
}

TEST(TypeRegistry, EveryLayerRegisteredAtStart) {
    // The test program's main registered the layers as a program does.
    for (const char* name : {"Transform", "BoxCollider", "Material", "ZestTween", "ZestCurves", "AudioLibrary",
                             "Turner", "LevelManager", "SettingsController"})
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
}

TEST_F(MixedTest, ACopyTakesEveryFieldOfAClassWithAMixinBeforeComponent) {
    GameObject* top = GameObject::Create("Top");
    GameObject* child = GameObject::Create("Child", top->GetTransform());
    auto* probe = top->AddComponent<MixedProbe>();
    probe->count = 42;
    probe->baseCount = 7;
    probe->label = "mixed";
    probe->target = Ref<GameObject>(child);
    probe->tag = 5;

    GameObject* copy = scene.Instantiate(*top);
    auto* copied = copy->GetComponent<MixedProbe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->count, 42);
    EXPECT_EQ(copied->baseCount, 7);
    EXPECT_EQ(copied->label, "mixed");
    EXPECT_EQ(copied->target.Get(), copy->GetTransform()->GetChild(0)->GetGameObject());
    // The mixins are not registered fields: they keep their construction defaults.
    EXPECT_EQ(copied->tag, -1);
    EXPECT_EQ(copied->pad[3], 4);
}

TEST_F(MixedTest, LoadingAndDumpingFindTheFieldsOfAClassWithAMixinBeforeComponentOrAsset) {
    Write("Levels/Mixed", R"({"name": "Top", "components": [{"type": "MixedProbe", "fields":
        {"count": 42, "baseCount": 7, "label": "loaded", "target": {"ref": "Child"}}}],
        "children": [{"name": "Child"}]})");
    Write("Data/Mixed", R"({"type": "MixedAsset", "fields": {"value": 42}})");
    LogCapture log;
    auto* probe = Resources::Load<MixedProbe>("Levels/Mixed");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 42);
    EXPECT_EQ(probe->baseCount, 7);
    EXPECT_EQ(probe->label, "loaded");
    EXPECT_EQ(probe->target.Get(), probe->GetTransform()->GetChild(0)->GetGameObject());
    EXPECT_EQ(probe->pad[0], 1);
    EXPECT_EQ(probe->tag, -1);

    auto asset = Resources::LoadAsset<MixedAsset>("Data/Mixed");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->value, 42);
    EXPECT_TRUE(log.Lines().empty());

    const std::string dump = Dump::Object(*probe->GetGameObject());
    EXPECT_NE(dump.find("\"count\": 42"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"baseCount\": 7"), std::string::npos) << dump;
    EXPECT_NE(Dump::AssetFile(*asset).find("\"value\": 42"), std::string::npos);
}
