// Headless pictures of small draw lists, checked pixel by pixel.
#ifdef RS_HAVE_HEADLESS_GL

#include "platform/render/gles/GlesRenderer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/gles/EglHeadless.h"
#include "platform/render/gles/HeadlessRenderer.h"

namespace {

constexpr int W = 108, H = 192;
constexpr Color Background{0.93f, 0.90f, 0.97f, 1};

struct Rgba {
    int r, g, b, a;
};

class GlesRendererTest : public testing::Test {
protected:
    void SetUp() override {
        EglHeadless probe;
        if (!probe.Create(4, 4)) GTEST_SKIP() << "no headless GL ES 3 context: " << probe.FailureReason();
        list.screenWidth = W;
        list.screenHeight = H;
        list.background = Background;
        list.camera.position = {0, 0, -10};
        list.camera.cameraSize = 10;  // 9.6 pixels per world unit
    }

    // Renders, failing the test (not skipping it) when the renderer cannot draw.
    void Draw() {
        ASSERT_TRUE(renderer.Render(list, pixels)) << renderer.FailureReason();
        ASSERT_EQ(pixels.size(), size_t(W) * H * 4);
    }

    // x, y in pixels from the bottom-left, as the interface items are placed.
    Rgba At(int x, int y) const {
        size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    static bool IsBackground(Rgba p) {
        return std::abs(p.r - 237) <= 1 && std::abs(p.g - 230) <= 1 && std::abs(p.b - 247) <= 1;
    }
    // The pixel of a world point under the test camera.
    static std::pair<int, int> Project(float x, float y) { return {int(W / 2 + x * 9.6f), int(H / 2 + y * 9.6f)}; }

    Matrix4x4 Place(Vector3 at, float size, Quaternion r = {}) { return Matrix4x4::TRS(at, r, {size, size, size}); }

    DrawList list;
    HeadlessRenderer renderer;
    std::vector<uint8_t> pixels;
};

}  // namespace

TEST_F(GlesRendererTest, DrawsBackgroundLitMeshRectAndText) {
    const Color red{0.9f, 0.2f, 0.2f, 1};
    list.AddMesh(Mesh::Get(MeshKind::Box), Place({0, 0, 0}, 4), red);
    list.AddRect({4, 4, 30, 20}, {0, 0.8f, 0, 1});
    list.AddText("Hi 42", ScreenRect{0, 150, W, 40}, 24, {0.2f, 0.2f, 0.3f, 1}, TextAlign::Center, true);
    Draw();

    EXPECT_TRUE(IsBackground(At(2, 100)));
    EXPECT_TRUE(IsBackground(At(W - 3, 30)));
    EXPECT_EQ(At(2, 100).a, 255);

    // The box's front face: clearly its own red, lit but not washed out.
    auto [cx, cy] = Project(0, 0);
    Rgba face = At(cx, cy);
    EXPECT_GT(face.r, 160);
    EXPECT_LT(face.g, 90);
    EXPECT_LT(face.b, 90);
    EXPECT_GT(face.r - face.g, 110);

    // The rect, exactly its colour inside and not a pixel beyond its edges.
    Rgba inside = At(18, 14);
    EXPECT_EQ(inside.r, 0);
    EXPECT_NEAR(inside.g, 204, 1);
    EXPECT_EQ(inside.b, 0);
    EXPECT_TRUE(IsBackground(At(35, 14)));
    EXPECT_TRUE(IsBackground(At(18, 25)));

    // Text: dark ink in the label's band, none outside the glyphs' reach.
    int ink = 0;
    for (int y = 150; y < 190; ++y)
        for (int x = 0; x < W; ++x) ink += At(x, y).r < 120;
    EXPECT_GT(ink, 60);
    EXPECT_TRUE(IsBackground(At(2, 170)));

    const RenderStats& stats = renderer.LastStats();
    EXPECT_EQ(stats.meshInstances, 1);
    EXPECT_EQ(stats.drawCalls, 2);  // one mesh batch, one interface batch
}

TEST_F(GlesRendererTest, ShadingComesFromTheUpperLeftAndSurvivesMirroring) {
    list.AddMesh(Mesh::Get(MeshKind::Sphere), Place({0, 4, 0}, 6), {0.5f, 0.5f, 0.5f, 1});
    list.AddMesh(Mesh::Get(MeshKind::Box), Matrix4x4::TRS({-2.5f, -4, 0}, {}, {3, 3, 3}), {0.2f, 0.4f, 0.9f, 1});
    list.AddMesh(Mesh::Get(MeshKind::Box), Matrix4x4::TRS({2.5f, -4, 0}, {}, {-3, 3, 3}), {0.2f, 0.4f, 0.9f, 1});
    Draw();
    auto [ulx, uly] = Project(-1.6f, 5.6f);
    auto [lrx, lry] = Project(1.6f, 2.4f);
    Rgba lit = At(ulx, uly), shaded = At(lrx, lry);
    EXPECT_GT(lit.r, shaded.r + 30) << "the sphere's upper left must be the brighter side";

    // A mirrored (negatively scaled) box is lit like the plain one, not from behind.
    auto [ax, ay] = Project(-2.5f, -4);
    auto [bx, by] = Project(2.5f, -4);
    Rgba plain = At(ax, ay), mirrored = At(bx, by);
    EXPECT_NEAR(plain.b, mirrored.b, 2);
    EXPECT_NEAR(plain.r, mirrored.r, 2);
}

TEST_F(GlesRendererTest, BatchesMeshesSharingAMeshIntoOneDrawCall) {
    for (int i = 0; i < 40; ++i) {
        float x = -4.5f + float(i % 8) * 1.3f, y = -8 + float(i / 8) * 1.5f;
        list.AddMesh(Mesh::Get(i % 2 ? MeshKind::Pipe : MeshKind::Joint), Place({x, y, 0}, 0.8f), {0.4f, 0.7f, 0.5f, 1});
    }
    for (int i = 0; i < 10; ++i) list.AddRect({float(i) * 10, 180, 8, 8}, {0, 0, 0, 1}, 2);
    for (int i = 0; i < 5; ++i) list.AddParticle({float(i), 5, -1}, 0.5f, {1, 1, 0, 1});
    list.AddText("x", Vector2{50, 50}, 12, {0, 0, 0, 1});
    Draw();
    const RenderStats& stats = renderer.LastStats();
    EXPECT_EQ(stats.meshInstances, 40);
    EXPECT_EQ(stats.particles, 5);
    EXPECT_EQ(stats.drawCalls, 4);  // joints, pipes, particles, interface
}

TEST_F(GlesRendererTest, BlendsTranslucentMeshesAndSkipsCollapsedOnes) {
    list.AddMesh(Mesh::Get(MeshKind::Box), Matrix4x4::TRS({-2.5f, 3, 0}, {}, {3, 3, 3}), {0.1f, 0.1f, 0.9f, 0.5f});
    list.AddMesh(Mesh::Get(MeshKind::Box), Matrix4x4::TRS({2.5f, 3, 0}, {}, {-3, 3, 3}), {0.1f, 0.1f, 0.9f, 0.5f});
    list.AddMesh(Mesh::Get(MeshKind::Box), Place({0, -4, 0}, 0), {0, 0, 0, 1});  // shrunk away
    list.AddMesh(Mesh::Get(MeshKind::Box), Place({3, -4, 0}, 4), {0, 0, 0, 0});   // fully faded
    Draw();
    auto [cx, cy] = Project(-2.5f, 3);
    Rgba half = At(cx, cy);
    EXPECT_LT(half.r, 200);  // darker than the background's 237 ...
    EXPECT_GT(half.r, 100);  // ... which shows through one layer, not two
    auto [mx, my] = Project(2.5f, 3);
    Rgba mirrored = At(mx, my);  // its near side shows, not its far side
    EXPECT_NEAR(mirrored.r, half.r, 2);
    EXPECT_NEAR(mirrored.b, half.b, 2);
    auto [zx, zy] = Project(0, -4);
    EXPECT_TRUE(IsBackground(At(zx, zy)));
    auto [fx, fy] = Project(3, -4);
    EXPECT_TRUE(IsBackground(At(fx, fy)));
    EXPECT_EQ(renderer.LastStats().meshInstances, 2);
}

TEST_F(GlesRendererTest, InterfaceItemsDrawInListOrderOverTheScene) {
    list.AddMesh(Mesh::Get(MeshKind::Box), Place({0, 0, 0}, 8), {0.9f, 0.2f, 0.2f, 1});
    list.AddRect({20, 80, 60, 40}, {1, 1, 1, 1}, 10);  // over the box
    list.AddCircle({50, 100}, 8, {0, 0, 1, 1});         // over the rect
    list.AddSoftSpot({54, 30}, 20, {1, 1, 0, 1});
    list.AddHand({90, 40}, 80, false);
    Draw();
    Rgba rect = At(30, 112), dot = At(50, 100);
    EXPECT_EQ(rect.r, 255);
    EXPECT_EQ(rect.g, 255);
    EXPECT_EQ(dot.b, 255);
    EXPECT_LT(dot.r, 10);
    // Rounded corner: the rect's very corner shows what is beneath.
    EXPECT_NE(At(20, 80).g, 255);
    // The soft spot is strongest at its centre and gone at its rim.
    EXPECT_LT(At(54, 30).b, At(54 + 15, 30).b);
    EXPECT_TRUE(IsBackground(At(54 + 21, 30)));
    // The hand: an outline and a white fill near its tip.
    EXPECT_EQ(At(90, 36).r, 255);
    EXPECT_LT(At(90, 42).r, 120);
}

TEST_F(GlesRendererTest, WritesPngAndReportsUnwritablePaths) {
    list.AddRect({10, 10, 20, 20}, {1, 0, 0, 1});
    namespace fs = std::filesystem;
    fs::path dir = fs::path(RS_BINARY_DIR) / "test-output";
    fs::create_directories(dir);
    fs::path file = dir / "headless.png";
    fs::remove(file);
    ASSERT_TRUE(renderer.RenderToPng(list, file.string()));
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");

    LogCapture log;
    std::string bad = (dir / "no-such-folder" / "x.png").string();
    EXPECT_FALSE(renderer.RenderToPng(list, bad));
    EXPECT_TRUE(log.Contains("Cannot write \"" + bad + "\""));
}

#endif  // RS_HAVE_HEADLESS_GL
