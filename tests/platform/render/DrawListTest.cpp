/*
 * Checks DrawList, which collects the meshes, particles and interface items of a frame, and the
 * projection of DrawCamera. The list is meant to be cleared and refilled each frame, so the first
 * test watches the addresses of its storage over several rounds. Interface items refer to text
 * held by the list, which is why their strings are read through list.Text and not from the item.
 */
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace {

// Meshes and particles come in equal numbers for each frame; the text differs, with 7 characters
// on even frames and 8 on odd ones.
void FillFrame(DrawList& list, int frame) {
    for (int i = 0; i < 50; ++i)
        list.AddMesh(Mesh::Get(MeshKind::Pipe), Matrix4x4::TRS({float(i), 0, 0}, {}, {1, 1, 1}), {1, 0, 0, 1});
    for (int i = 0; i < 20; ++i) list.AddParticle({0, float(i), 0}, 0.2f, {1, 1, 1, 1});
    list.AddRect({0, 0, 100, 50}, {0, 0, 1, 1}, 8);
    list.AddHand({10, 10}, 80, frame % 2 == 0);
    list.AddText(frame % 2 ? "Level 12" : "Level 9", ScreenRect{0, 0, 200, 40}, 20, {0, 0, 0, 1});
}

}  // namespace

TEST(DrawListTest, RefillingAfterClearKeepsStorage) {
    DrawList list;
    FillFrame(list, 0);
    FillFrame(list, 1);  // the largest frame, so storage has reached its size
    list.Clear();
    FillFrame(list, 1);
    // Addresses are taken after a clear and a refill, when the storage has settled. If one changes
    // later, the list has allocated again.
    const void* meshes = list.Meshes().data();
    const void* particles = list.Particles().data();
    const void* ui = list.Ui().data();
    const char* text = list.Text(list.Ui().back()).data();
    for (int frame = 0; frame < 10; ++frame) {
        list.Clear();
        EXPECT_TRUE(list.Empty());
        FillFrame(list, frame);
        ASSERT_EQ(list.Meshes().data(), meshes);
        ASSERT_EQ(list.Particles().data(), particles);
        ASSERT_EQ(list.Ui().data(), ui);
        // Both sides are char pointers, so this compares addresses and not the characters.
        ASSERT_EQ(list.Text(list.Ui().back()).data(), text);
    }
    EXPECT_EQ(list.Meshes().size(), 50u);
}

TEST(DrawListTest, TextItemsKeepTheirOwnStringsInOrder) {
    DrawList list;
    list.AddText("ON", Vector2{10, 10}, 20, {1, 1, 1, 1});
    list.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
    list.AddText("OFF \xE2\x98\xBA", ScreenRect{0, 0, 100, 20}, 20, {1, 1, 1, 1}, TextAlign::Right, true);
    list.AddText("", Vector2{0, 0}, 20, {1, 1, 1, 1});        // nothing to draw
    list.AddText("x", Vector2{0, 0}, 0, {1, 1, 1, 1});         // no size
    // Five calls leave three items: the empty text and the text of size 0 are dropped when added.
    ASSERT_EQ(list.Ui().size(), 3u);
    EXPECT_EQ(list.Text(list.Ui()[0]), "ON");
    EXPECT_FALSE(list.Ui()[0].wrap);
    // A rectangle has no text of its own and must not show that of a neighbour.
    EXPECT_EQ(list.Text(list.Ui()[1]), "");
    EXPECT_EQ(list.Text(list.Ui()[2]), "OFF \xE2\x98\xBA");
    EXPECT_TRUE(list.Ui()[2].wrap);
    EXPECT_TRUE(list.Ui()[2].bold);
    // An item from another list cannot read past this list's text.
    UiDraw foreign = list.Ui()[2];
    foreign.textStart = 1000;
    EXPECT_EQ(list.Text(foreign), "");
}

TEST(DrawListTest, CameraMapsWorldToPortraitScreenPixels) {
    DrawCamera cam;
    cam.position = {2, 3, -10};
    // Half the visible height in world units: 20 units fill 1920 pixels, so one unit is 96 pixels.
    // The aspect 1080 / 1920 = 0.5625 makes half the width 5.625 units.
    cam.cameraSize = 10;
    const int w = 1080, h = 1920;
    struct Case {
        Vector3 world;
        // Pixels counted from the bottom left, with y upwards; z is the distance along the view,
        // so world z 5 seen from -10 gives 15.
        Vector3 screen;
    } cases[] = {
        {{2, 3, 0}, {540, 960, 10}},        // the camera's axis: screen centre
        {{2, 13, 0}, {540, 1920, 10}},      // cameraSize up: the top edge
        {{2 + 5.625f, 3, 5}, {1080, 960, 15}},  // half width = size * aspect
        {{2, -7, 0}, {540, 0, 10}},
    };
    for (const Case& c : cases) {
        Vector3 s = cam.WorldToScreen(c.world, w, h);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // Turned half way round about y, the camera looks along -z and sees +x on its left.
    cam.position = {0, 0, 10};
    cam.rotation = Quaternion::AngleAxis(180, {0, 1, 0});
    Vector3 s = cam.WorldToScreen({1, 0, 0}, w, h);
    // One unit to the left at 96 pixels each would be x = 444; the test asks only for the side.
    EXPECT_LT(s.x, 540);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // A screen without size must give 0, not the result of a division by zero.
    EXPECT_EQ(cam.WorldToScreen({1, 0, 0}, 0, 0).x, 0);
}
