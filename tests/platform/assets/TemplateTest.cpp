// A level written from building blocks: a node names a template and overrides its pose,
// flags, fields and descendants, appends children, and refers into the block's copy.
#include "AssetsFixture.h"
#include "tests/support/LogCapture.h"

namespace {
// The block's references are relative to its own top, as in "Joint/Tip". They must keep working in
// every copy, whatever name the copy is given and wherever it is placed.
const char* kArm = R"({
  "name": "Arm",
  "components": [{"type": "AssetsProbe", "fields": {
    "count": 1, "peer": {"ref": "Joint/Tip", "component": "AssetsProbe"}, "target": {"ref": "Joint"}}}],
  "children": [{"name": "Joint", "position": [0, 1, 0], "children": [
    {"name": "Tip", "components": [{"type": "AssetsProbe", "fields": {"label": "tip"}}]}]}]
})";

// Gives null when the path leads nowhere. Callers that read a field straight from the result rely
// on the path being right.
AssetsProbe* ProbeAt(GameObject* top, const char* path) {
    Transform* t = top->GetTransform()->Find(path);
    return t ? t->GetGameObject()->GetComponent<AssetsProbe>() : nullptr;
}
}  // namespace

// Both children come from one block, and only Right is changed. Left is the control: anything that
// leaks from Right's overrides into the shared block would show there.
TEST_F(AssetsTest, OverridesChangeOneCopyOfABlockAndReferencesReachIntoIt) {
    Write("Blocks/Arm", kArm);
    Write("Levels/Two", R"({
      "name": "Level",
      "components": [{"type": "AssetsOther", "fields": {"any": {"ref": "Right/Joint/Tip", "component": "AssetsProbe"}}}],
      "children": [
        {"template": "Blocks/Arm", "name": "Left"},
        {"template": "Blocks/Arm", "name": "Right", "position": [5, 0, 0], "euler": [0, 0, 90],
         "active": false, "layer": 2,
         "fields": {"AssetsProbe": {"count": 2, "target": {"ref": "Left"}}},
         "overrides": {
           "Joint/Tip": {"position": [0, 2, 0], "fields": {"AssetsProbe": {"label": "right tip"}}},
           "Joint": {"children": [{"name": "Extra"}]}},
         "components": [{"type": "AssetsOther", "fields": {"any": {"ref": "Right/Added"}}}],
         "children": [{"name": "Added"}]}
      ]})");
    LogCapture log;
    GameObject* level = Resources::LoadTemplate("Levels/Two");
    ASSERT_NE(level, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    GameObject* left = level->GetTransform()->Find("Left")->GetGameObject();
    GameObject* right = level->GetTransform()->Find("Right")->GetGameObject();

    // The untouched copy is the block as written.
    auto* leftProbe = left->GetComponent<AssetsProbe>();
    EXPECT_EQ(leftProbe->count, 1);
    // The reference written in the block resolves inside Left, not to the block's prototype or to
    // Right.
    EXPECT_EQ(leftProbe->peer.Get(), ProbeAt(left, "Joint/Tip"));
    EXPECT_EQ(ProbeAt(left, "Joint/Tip")->label, "tip");
    EXPECT_TRUE(left->ActiveSelf());

    // The overridden copy: its own pose and flags, one field replaced, the block's own
    // references still pointing inside this copy, the override's relative to the level.
    EXPECT_EQ(right->GetTransform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_NEAR(right->GetTransform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_EQ(right->GetLayer(), 2);
    auto* rightProbe = right->GetComponent<AssetsProbe>();
    // Only the listed fields are replaced: count goes from 1 to 2 while peer, which the override
    // does not mention, keeps the block's reference.
    EXPECT_EQ(rightProbe->count, 2);
    EXPECT_EQ(rightProbe->peer.Get(), ProbeAt(right, "Joint/Tip"));
    // The block's own target was "Joint". The override says "Left", a path from the top of the
    // level, since the text stands in the level's file.
    EXPECT_EQ(rightProbe->target.Get(), left);
    EXPECT_EQ(ProbeAt(right, "Joint/Tip")->label, "right tip");
    EXPECT_EQ(right->GetTransform()->Find("Joint/Tip")->localPosition(), Vector3(0, 2, 0));
    // Overrides can add children to an object deep in the block, next to the one it already has.
    ASSERT_NE(right->GetTransform()->Find("Joint/Extra"), nullptr);
    // Appended children come after those of the block: Joint stays first and Added is last, so
    // indices into the block's children remain valid.
    EXPECT_EQ(right->GetTransform()->GetChild(right->ChildCount() - 1)->GetGameObject()->GetName(), "Added");
    // The reference names no component and the field takes any, so it gives the Transform of
    // Added. The path still starts at the level although the component is added to the block's
    // copy.
    EXPECT_EQ(right->GetComponent<AssetsOther>()->any.Get(), right->GetTransform()->Find("Added"));
    EXPECT_EQ(level->GetComponent<AssetsOther>()->any.Get(), ProbeAt(right, "Joint/Tip"));

    // A copy of the level refers into its own copies of the blocks.
    GameObject* copy = scene.Instantiate(*level);
    GameObject* copyRight = copy->GetTransform()->Find("Right")->GetGameObject();
    EXPECT_EQ(copy->GetComponent<AssetsOther>()->any.Get(), ProbeAt(copyRight, "Joint/Tip"));
    EXPECT_EQ(copyRight->GetComponent<AssetsProbe>()->target.Get(), copy->GetTransform()->Find("Left")->GetGameObject());
    EXPECT_TRUE(log.Lines().empty());
}

// Three levels of nesting: Variant is built on Base, which uses Root, which uses Arm twice. An
// override path starts below the node that names the template and may cross the borders of the
// blocks inside it.
TEST_F(AssetsTest, BlocksNestAndAFileMayBeAVariantOfAnother) {
    Write("Blocks/Arm", kArm);
    Write("Blocks/Root", R"({"name": "Root", "children": [
        {"template": "Blocks/Arm", "name": "A"}, {"template": "Blocks/Arm", "name": "B"}]})");
    // This node gives no name, so it keeps the block's name "Root", which the variant's override
    // path depends on. The override itself renames an object two blocks down.
    Write("Levels/Base", R"({"name": "Base", "children": [{"template": "Blocks/Root",
        "overrides": {"B/Joint/Tip": {"name": "Renamed"}}}]})");
    // Here the top object of the file is itself a template node, so the result is Base with
    // changes and not a parent holding it.
    Write("Levels/Variant", R"({"template": "Levels/Base", "name": "Variant",
        "overrides": {"Root/A": {"fields": {"AssetsProbe": {"count": 7}}}}})");
    GameObject* variant = Resources::LoadTemplate("Levels/Variant");
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->GetName(), "Variant");
    EXPECT_EQ(ProbeAt(variant, "Root/A")->count, 7);
    EXPECT_EQ(ProbeAt(variant, "Root/B")->count, 1);
    // The object is found under its new name with the label from the arm block, so renaming
    // changed nothing else.
    EXPECT_EQ(ProbeAt(variant, "Root/B/Joint/Renamed")->label, "tip");
    // The base is loaded on its own, unchanged by the variant.
    GameObject* base = Resources::LoadTemplate("Levels/Base");
    ASSERT_NE(base, nullptr);
    // The variant is loaded first on purpose of order: had its override of 7 been applied to a
    // cached Base, it would show here in place of 1.
    EXPECT_EQ(ProbeAt(base, "Root/A")->count, 1);
}
