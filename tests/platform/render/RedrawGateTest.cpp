/*
 * Feeds a RedrawGate small draw lists and checks when it asks for a frame to be drawn. Build turns
 * a Picture into a DrawList, so a test alters one field and builds again to get a frame that
 * differs in one value. The gate compares a list with the last one it accepted, so the order of
 * the ShouldDraw calls matters.
 */
#include "platform/render/RedrawGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace {
// What one small frame shows; each case below changes one value of it.
struct Picture {
    MeshKind mesh = MeshKind::Pipe;
    float meshZ = 3;
    float meshAlpha = 1;
    float particleY = 1;
    float corner = 8;
    std::string label = "Level 3";
    int screenWidth = 1080;
    float cameraX = 0;
    float cameraSize = 5;
    float backgroundG = 0.9f;
};

void Build(DrawList& list, const Picture& p) {
    // A list can be built into again; without clearing, the second build would hold the items
    // twice and no longer match the first.
    list.Clear();
    list.screenWidth = p.screenWidth;
    list.camera.position.x = p.cameraX;
    list.camera.cameraSize = p.cameraSize;
    list.background.g = p.backgroundG;
    list.AddMesh(Mesh::Get(p.mesh), Matrix4x4::TRS({1, 2, p.meshZ}, {}, {1, 1, 1}), {1, 0, 0, p.meshAlpha});
    list.AddParticle({0, p.particleY, 0}, 0.2f, {1, 1, 1, 1});
    list.AddRect({0, 0, 100, 50}, {0, 0, 1, 1}, p.corner);
    list.AddText(p.label, ScreenRect{0, 0, 200, 40}, 20, {0, 0, 0, 1});
}
}  // namespace

TEST(RedrawGateTest, DrawsTheFirstFrameAndSkipsRepeatsUntilInvalidated) {
    RedrawGate gate;
    DrawList list;
    Build(list, {});
    EXPECT_TRUE(gate.ShouldDraw(list));
    Build(list, {});  // built anew, the same picture
    EXPECT_FALSE(gate.ShouldDraw(list));
    EXPECT_FALSE(gate.ShouldDraw(list));
    gate.Invalidate();
    EXPECT_TRUE(gate.ShouldDraw(list));
    // The four calls answered true, false, false, true. Invalidate itself counts as neither a
    // drawn nor a skipped frame.
    EXPECT_EQ(gate.FramesDrawn(), 2);
    EXPECT_EQ(gate.FramesSkipped(), 2);
}

// Any one value that shows on screen changing is a new picture, and the gate then
// compares with that new picture.
TEST(RedrawGateTest, AnyVisibleChangeDraws) {
    // Some steps are tiny, such as 3 to 3.001 in depth or 1 to 0.99 in alpha: a comparison with a
    // coarse tolerance would miss them.
    const std::vector<std::pair<const char*, std::function<void(Picture&)>>> changes = {
        {"screen size", [](Picture& p) { p.screenWidth = 1081; }},
        {"camera position", [](Picture& p) { p.cameraX = 0.01f; }},
        {"camera size", [](Picture& p) { p.cameraSize = 6; }},
        {"background", [](Picture& p) { p.backgroundG = 0.5f; }},
        {"mesh matrix", [](Picture& p) { p.meshZ = 3.001f; }},
        {"mesh colour", [](Picture& p) { p.meshAlpha = 0.99f; }},
        {"mesh kind", [](Picture& p) { p.mesh = MeshKind::Box; }},
        {"particle", [](Picture& p) { p.particleY = 1.01f; }},
        {"rect corner", [](Picture& p) { p.corner = 9; }},
        {"text", [](Picture& p) { p.label = "Level 4"; }},
    };
    for (const auto& [what, change] : changes) {
        RedrawGate gate;
        Picture changedPicture;
        change(changedPicture);
        DrawList base, changed;
        Build(base, {});
        Build(changed, changedPicture);
        EXPECT_TRUE(gate.ShouldDraw(base)) << what;
        EXPECT_TRUE(gate.ShouldDraw(changed)) << what;
        EXPECT_FALSE(gate.ShouldDraw(changed)) << what << ": the new picture is the one remembered";
        // Going back to base draws again because only the latest picture is kept, not a set of
        // those seen before.
        EXPECT_TRUE(gate.ShouldDraw(base)) << what;
    }
}

TEST(RedrawGateTest, AnExtraItemDraws) {
    RedrawGate gate;
    DrawList list;
    Build(list, {});
    EXPECT_TRUE(gate.ShouldDraw(list));
    // The earlier items are untouched, so only the extra circle tells the two frames apart.
    list.AddCircle({5, 5}, 3, {1, 1, 1, 1});
    EXPECT_TRUE(gate.ShouldDraw(list));
}
