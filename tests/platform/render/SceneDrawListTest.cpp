/*
 * Builds small scenes and checks the DrawList that SceneDrawList makes from them: camera, meshes,
 * particles and interface items. A DrawFixture owns the scene, the frame loop, the builder and the
 * one list it fills. Tests create objects, run a frame first when a canvas is involved, then call
 * Build and read the list. Changes made after that are expected to show in the next Build without
 * another frame. Interface positions are in screen pixels with y pointing up.
 */
#include "platform/render/SceneDrawList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace {

// A half-size phone screen (540 x 960), so every interface size reads at half its
// reference value.
struct DrawFixture {
    // Declared before the loop, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the scene outlives the loop.
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    SceneDrawList builder;
    DrawList list;

    DrawFixture() { Screen::SetSize(540, 960); }
    // The screen size is set through a static call and outlasts the fixture, so it is put back to
    // 1080 x 1920 for the tests that follow.
    ~DrawFixture() { Screen::SetSize(1080, 1920); }

    void Frame() { loop.RunFrame(); }
    // Refills the same list on each call: a list reference from an earlier call then shows the
    // newer frame, and references to single items should not be kept across calls.
    const DrawList& Build() {
        builder.Build(scene, list);
        return list;
    }

    // The new object lands in the fixture's scene although no scene is passed, so a DrawFixture
    // must exist first. A material of its own lets a test recolour one renderer without touching
    // others.
    static MeshRenderer* Mesh(const char* name, Transform* parent, Vector3 pos, Color color) {
        auto* r = GameObject::Create(name, parent)->AddComponent<MeshRenderer>();
        r->GetTransform()->SetLocalPosition(pos);
        r->material = std::make_shared<Material>();
        r->material->color = color;
        return r;
    }

    Canvas* MakeCanvas(const char* name) { return GameObject::Create(name)->AddComponent<Canvas>(); }

    // A centred rectangle of the given reference size under parent.
    static GameObject* Panel(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        // pos is an offset from the parent's centre in reference pixels, y up. ApplyLayout places
        // the object right away; a test can then turn or scale it on top.
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->ApplyLayout();
        return go;
    }
    static Image* AddImage(GameObject* go, const char* shape, Color color) {
        auto* img = go->AddComponent<Image>();
        img->shape = shape;
        img->color = color;
        return img;
    }
};

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

}  // namespace

TEST(SceneDrawList, TakesTheMainCameraAndDrawsNoWorldWithoutOne) {
    DrawFixture f;
    // A size of 0 is how the list says there is no camera; the screen size is filled in all the
    // same.
    EXPECT_EQ(f.Build().camera.cameraSize, 0);
    EXPECT_EQ(f.list.screenWidth, 540);
    EXPECT_EQ(f.list.screenHeight, 960);

    auto* go = GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition({1, 2, -20});
    go->GetTransform()->SetEulerAngles({10, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 7;
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    const DrawList& list = f.Build();
    EXPECT_EQ(list.camera.position, (Vector3{1, 2, -20}));
    EXPECT_EQ(list.camera.rotation, go->GetTransform()->rotation());
    EXPECT_EQ(list.camera.cameraSize, 7);
    EXPECT_EQ(list.background, (Color{0.1f, 0.2f, 0.3f, 1}));

    // The list still holds 7 from the build before, so this also checks that a lost camera resets
    // the size. Enabling the component again before deactivating the object keeps the two causes
    // apart.
    cam->SetEnabled(false);
    EXPECT_EQ(f.Build().camera.cameraSize, 0);
    cam->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(f.Build().camera.cameraSize, 0);
}

// Only what is on screen: active objects, enabled renderers, in hierarchy order, with the
// world pose of the object (parents included) and the material's colour.
TEST(SceneDrawList, DrawsLiveRenderersInHierarchyOrderWithWorldPoseAndColour) {
    DrawFixture f;
    auto* level = GameObject::Create("Level");
    level->GetTransform()->SetLocalScale({2, 2, 2});
    level->GetTransform()->SetPosition({0, 1, 0});
    auto* body = DrawFixture::Mesh("Body", level->GetTransform(), {1, 0, 0}, {1, 0, 0, 1});
    body->mesh = MeshKind::RootBody;
    auto* arm = GameObject::Create("Arm", level->GetTransform());
    auto* bent = arm->AddComponent<SkinnedMeshRenderer>();  // no material: white
    bent->mesh = MeshKind::Pipe;
    DrawFixture::Mesh("Hidden", arm->GetTransform(), {}, {0, 1, 0, 1})->GetGameObject()->SetActive(false);
    DrawFixture::Mesh("Off", level->GetTransform(), {}, {0, 0, 1, 1})->SetEnabled(false);
    DrawFixture::Mesh("Last", nullptr, {0, 0, 5}, {0, 0, 1, 1});

    const DrawList& list = f.Build();
    // Five renderers exist. Hidden sits on an inactive object and Off is a disabled component, so
    // three remain, with the root object Last after Level's subtree.
    ASSERT_EQ(list.Meshes().size(), 3u);
    EXPECT_EQ(list.Meshes()[0].mesh, &Mesh::Get(MeshKind::RootBody));
    EXPECT_EQ(list.Meshes()[0].color, (Color{1, 0, 0, 1}));
    Vector3 bodyCentre = list.Meshes()[0].world.MultiplyPoint({0, 0, 0});
    EXPECT_EQ(bodyCentre, (Vector3{2, 1, 0}));  // local x 1 under a parent of scale 2
    // A vector takes the parent's scale but not its translation; the point above also picks up the
    // parent's y of 1.
    EXPECT_EQ(list.Meshes()[0].world.MultiplyVector({1, 0, 0}), (Vector3{2, 0, 0}));
    EXPECT_EQ(list.Meshes()[1].mesh, &Mesh::Get(MeshKind::Pipe));
    EXPECT_EQ(list.Meshes()[1].color, Color::White());
    EXPECT_EQ(list.Meshes()[2].world.Translation(), (Vector3{0, 0, 5}));

    // A shared material's change shows in the next build; a destroyed piece goes at once.
    body->material->color = {0, 1, 0, 1};
    // No frame runs between Destroy and Build. Of the three meshes the arm's pipe goes, leaving
    // Body and Last.
    f.scene.Destroy(arm);
    EXPECT_EQ(f.Build().Meshes().size(), 2u);
    EXPECT_EQ(f.list.Meshes()[0].color, (Color{0, 1, 0, 1}));
}

TEST(SceneDrawList, DrawsTheParticlesOfPlayingSystemsOnly) {
    DrawFixture f;
    auto* hit = GameObject::Create("Hit")->AddComponent<ParticleSystem>();
    hit->burstCount = 5;
    auto* idle = GameObject::Create("Idle")->AddComponent<ParticleSystem>();
    (void)idle;
    hit->GetTransform()->SetPosition({3, 4, 5});
    EXPECT_TRUE(f.Build().Particles().empty());

    hit->Play();
    const DrawList& list = f.Build();
    ASSERT_EQ(list.Particles().size(), 5u);
    EXPECT_EQ(list.Particles()[0].position, (Vector3{3, 4, 5}));
    EXPECT_FLOAT_EQ(list.Particles()[0].size, hit->SizeOf(hit->Particles()[0]));

    // The burst has not run out, as no frame has passed since Play; deactivating the object alone
    // takes its five particles off the list.
    hit->GetGameObject()->SetActive(false);
    EXPECT_TRUE(f.Build().Particles().empty());
}

// The canvas scale (0.5 here) carries reference pixels to the screen, for rectangles,
// corner radii and text sizes alike; items come in hierarchy order, image before text.
TEST(SceneDrawList, LaysInterfaceItemsOutOnTheScreenInHierarchyOrder) {
    DrawFixture f;
    Canvas* canvas = f.MakeCanvas("Canvas");
    // At scale 0.5 the offset (0, 200) becomes 100 pixels up from the screen centre (270, 480),
    // and 600 x 300 becomes 300 x 150. The panel's centre is then (270, 580) and its lower left
    // corner (120, 505).
    GameObject* panel = DrawFixture::Panel("Panel", canvas->GetTransform(), {0, 200}, {600, 300});
    DrawFixture::AddImage(panel, "rounded", {1, 1, 1, 1})->cornerRadius = 40;
    auto* label = panel->AddComponent<TextLabel>();
    label->SetText("Level 3");
    label->fontSize = 80;
    label->bold = true;
    label->alignment = TextAlignment::Top;
    label->wrap = false;
    GameObject* child = DrawFixture::Panel("Dot", panel->GetTransform(), {0, 0}, {100, 60});
    DrawFixture::AddImage(child, "circle", {0, 0, 0, 1});
    f.Frame();

    const DrawList& list = f.Build();
    ASSERT_EQ(list.Ui().size(), 3u);
    const UiDraw& card = list.Ui()[0];
    EXPECT_EQ(card.shape, UiShape::Rect);
    ExpectRect(card.rect, 270 - 150, 480 + 100 - 75, 300, 150);
    EXPECT_FLOAT_EQ(card.cornerRadius, 20);
    const UiDraw& text = list.Ui()[1];
    EXPECT_EQ(text.shape, UiShape::Text);
    EXPECT_EQ(list.Text(text), "Level 3");
    EXPECT_FLOAT_EQ(text.pixelSize, 40);
    EXPECT_TRUE(text.bold);
    EXPECT_FALSE(text.wrap);
    EXPECT_EQ(text.align, TextAlign::Top);
    ExpectRect(text.rect, 120, 505, 300, 150);
    const UiDraw& dot = list.Ui()[2];
    EXPECT_EQ(dot.shape, UiShape::Circle);
    ExpectRect(dot.rect, 270 - 15, 580 - 15, 30, 30);  // the disc inscribed in 50 x 30

    // A tween that scales the panel (a result panel's bounce) scales its text with it.
    panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    // 80 reference pixels times the canvas scale 0.5 times the panel's 0.5 gives 20. No frame runs
    // in between, so the build itself has to pick up the new scale.
    EXPECT_FLOAT_EQ(f.Build().Ui()[1].pixelSize, 20);
}

TEST(SceneDrawList, ImageShapesMapToTheirDrawings) {
    struct Case {
        const char* shape;
        UiShape expected;
        bool pressed;
    } cases[] = {
        {"rect", UiShape::Rect, false},        {"rounded", UiShape::Rect, false},
        {"circle", UiShape::Circle, false},    {"spot", UiShape::SoftSpot, false},
        {"hand", UiShape::Hand, false},        {"handPressed", UiShape::Hand, true},
        {"squiggle", UiShape::Rect, false},  // unknown: a plain rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        DrawFixture f;
        Canvas* canvas = f.MakeCanvas("Canvas");
        GameObject* go = DrawFixture::Panel("Item", canvas->GetTransform(), {100, -100}, {200, 300});
        DrawFixture::AddImage(go, c.shape, {1, 1, 1, 1});
        go->GetTransform()->SetLocalEulerAngles({0, 0, 30});
        f.Frame();
        const DrawList& list = f.Build();
        ASSERT_EQ(list.Ui().size(), 1u);
        const UiDraw& d = list.Ui()[0];
        EXPECT_EQ(d.shape, c.expected);
        EXPECT_EQ(d.pressed, c.pressed);
        // For a hand, rect.x and rect.y hold the fingertip, not a corner: the offset (100, -100)
        // at scale 0.5 from (270, 480) is (320, 430).
        if (c.expected == UiShape::Hand) {
            // The fingertip at the object's position, as tall as its rectangle, leaning with it.
            EXPECT_NEAR(d.rect.x, 270 + 50, 0.01f);
            EXPECT_NEAR(d.rect.y, 480 - 50, 0.01f);
            EXPECT_NEAR(d.rect.height, 150, 0.01f);
            EXPECT_NEAR(d.rotation, 30, 0.01f);
        } else if (c.expected == UiShape::Rect) {
            // The rectangle stays unturned beside a separate angle. An upright box around the
            // turned shape would instead be about 161.6 wide (100 cos 30 + 150 sin 30).
            ExpectRect(d.rect, 320 - 50, 430 - 75, 100, 150);  // its own size, turned about its centre
            EXPECT_NEAR(d.rotation, 30, 0.01f);
        } else {
            // Circle and spot are limited by the shorter side: the 100 x 150 rectangle gives a
            // width of 100, still centred.
            EXPECT_NEAR(d.rect.width, 100, 0.01f);
            EXPECT_NEAR(d.rect.Center().x, 320, 0.01f);
        }
    }
}

// Alpha multiplies down the tree through enabled groups only; a group at 0 hides its
// subtree; an inactive panel draws nothing.
TEST(SceneDrawList, CanvasGroupsFadeTheirSubtrees) {
    DrawFixture f;
    Canvas* canvas = f.MakeCanvas("Canvas");
    GameObject* outer = DrawFixture::Panel("Outer", canvas->GetTransform(), {}, {400, 400});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    DrawFixture::AddImage(outer, "rect", {1, 1, 1, 0.8f});
    GameObject* inner = DrawFixture::Panel("Inner", outer->GetTransform(), {}, {200, 200});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A second group on the same object: if its alpha counted while disabled, the product would be
    // 0 and the text would vanish.
    auto* off = inner->AddComponent<CanvasGroup>();
    off->alpha = 0;
    off->SetEnabled(false);
    auto* text = inner->AddComponent<TextLabel>();
    text->SetText("OK");
    text->color = {0, 0, 0, 1};
    GameObject* hidden = DrawFixture::Panel("Hidden", canvas->GetTransform(), {}, {50, 50});
    DrawFixture::AddImage(hidden, "rect", {1, 0, 0, 1});
    hidden->SetActive(false);
    f.Frame();

    const DrawList& list = f.Build();
    ASSERT_EQ(list.Ui().size(), 2u);
    // The image's 0.8 times Outer's 0.5 is 0.4. The text in Inner gets 1 x 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(list.Ui()[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list.Ui()[1].color.a, 0.25f);

    // Zero hides Inner as well, though its own group is still at 0.5. The items are dropped, not
    // listed with alpha 0.
    outer->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(f.Build().Ui().empty());
}

TEST(SceneDrawList, HigherSortingOrdersDrawOverLowerOnesAndAfterTheWorld) {
    DrawFixture f;
    Canvas* top = f.MakeCanvas("Top");
    top->sortingOrder = 5;
    DrawFixture::AddImage(DrawFixture::Panel("A", top->GetTransform(), {}, {10, 10}), "rect", {1, 0, 0, 1});
    Canvas* low = f.MakeCanvas("Low");
    DrawFixture::AddImage(DrawFixture::Panel("B", low->GetTransform(), {}, {10, 10}), "rect", {0, 1, 0, 1});
    Canvas* alsoLow = f.MakeCanvas("AlsoLow");
    DrawFixture::AddImage(DrawFixture::Panel("C", alsoLow->GetTransform(), {}, {10, 10}), "rect", {0, 0, 1, 1});
    f.Frame();
    const DrawList& list = f.Build();
    ASSERT_EQ(list.Ui().size(), 3u);
    // Low and AlsoLow have equal orders and must keep the order they were created in; a sort that
    // is not stable could swap them. Top was created first, yet its order of 5 moves it to the
    // end.
    EXPECT_EQ(list.Ui()[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list.Ui()[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(list.Ui()[2].color, (Color{1, 0, 0, 1}));
}

// A button that cannot be pressed yet (a result panel's entrance) looks it.
TEST(SceneDrawList, ALockedButtonIsDrawnDimmed) {
    DrawFixture f;
    Canvas* canvas = f.MakeCanvas("Canvas");
    GameObject* go = DrawFixture::Panel("Next", canvas->GetTransform(), {}, {300, 100});
    DrawFixture::AddImage(go, "rounded", {0.5f, 1, 0.5f, 1});
    auto* button = go->AddComponent<Button>();
    f.Frame();
    EXPECT_EQ(f.Build().Ui()[0].color, (Color{0.5f, 1, 0.5f, 1}));
    // Only interactable changes. The exact amount of dimming is left open, but both green and
    // alpha have to drop.
    button->interactable = false;
    Color dimmed = f.Build().Ui()[0].color;
    EXPECT_LT(dimmed.g, 1);
    EXPECT_LT(dimmed.a, 1);
}
