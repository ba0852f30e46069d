// The window's offscreen antialiased picture, resolved headlessly into a plain framebuffer
// and compared with the headless renderer's own multisampled picture.
#ifdef RS_HAVE_HEADLESS_GL

#include "platform/render/gles/MultisampleTarget.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/gles/EglHeadless.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/HeadlessRenderer.h"

namespace {

// A slanted box and a rounded rect: edges at every angle, where antialiasing shows.
DrawList Scene(int w, int h) {
    DrawList list;
    list.screenWidth = w;
    list.screenHeight = h;
    list.background = {0.93f, 0.90f, 0.97f, 1};
    list.camera.position = {0, 0, -10};
    list.camera.cameraSize = 10;
    list.AddMesh(Mesh::Get(MeshKind::Box), Matrix4x4::TRS({0, 2, 0}, Quaternion::Euler(20, 30, 35), {5, 5, 5}),
                 {0.2f, 0.4f, 0.9f, 1});
    list.AddRect({10, 10, float(w) * 0.6f, 30}, {0.1f, 0.6f, 0.3f, 1}, 12, 7);
    return list;
}

// Pixels off by more than `tolerance` in any channel.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++n;
                break;
            }
    return n;
}

// Colours that are neither the background nor a flat colour of the scene: the edges'.
int Blended(const std::vector<uint8_t>& rgba) {
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) n += rgba[i] != 237 && rgba[i] > 40 && rgba[i] < 230;
    return n;
}

class MultisampleTargetTest : public testing::Test {
protected:
    void SetUp() override {
        // A plain (single-sampled) framebuffer stands in for the window's.
        if (!window.Create(W, H, 1)) GTEST_SKIP() << "no headless GL ES 3 context: " << window.FailureReason();
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);
        ASSERT_TRUE(renderer.Init());
    }

    // Draws the list through the target and returns what the stand-in window shows.
    std::vector<uint8_t> Present(MultisampleTarget& target, const DrawList& list, bool allowShader) {
        target.Bind(list.screenWidth, list.screenHeight, 4, allowShader);
        renderer.Render(list);
        target.Resolve(static_cast<unsigned>(windowFbo));
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(window.ReadPixels(rgba));
        return rgba;
    }

    static constexpr int W = 120, H = 200;
    EglHeadless window;
    GLint windowFbo = 0;
    GlesRenderer renderer;
};

TEST_F(MultisampleTargetTest, ShaderAndBlitResolveGiveTheHeadlessAntialiasedPicture) {
    std::vector<uint8_t> reference;
    {
        HeadlessRenderer headless;  // its own context: 4x multisampled, resolved by a blit
        ASSERT_TRUE(headless.Render(Scene(W, H), reference)) << headless.FailureReason();
    }
    window.Bind();
    MultisampleTarget byShader, byBlit;
    std::vector<uint8_t> shaded = Present(byShader, Scene(W, H), true);
    EXPECT_EQ(byShader.Method(), MultisampleTarget::Resolving::Shader);
    EXPECT_EQ(byShader.Samples(), 4);
    std::vector<uint8_t> blitted = Present(byBlit, Scene(W, H), false);
    EXPECT_EQ(byBlit.Method(), MultisampleTarget::Resolving::Blit);
    EXPECT_EQ(byBlit.Samples(), 4);

    EXPECT_EQ(Differing(blitted, reference, 0), 0);
    EXPECT_EQ(Differing(shaded, reference, 1), 0);  // a mean rounded once, either way
    EXPECT_GT(Blended(shaded), 100) << "edges must be antialiased";
}

TEST_F(MultisampleTargetTest, ANewSizeRemakesTheBuffersAndKeepsResolving) {
    MultisampleTarget target;
    std::vector<uint8_t> first = Present(target, Scene(W, H), true);
    // The window shrinks, then comes back: each picture is whole, none is stale or cut.
    DrawList small = Scene(W / 2, H / 2);
    target.Bind(small.screenWidth, small.screenHeight);
    renderer.Render(small);
    target.Resolve(static_cast<unsigned>(windowFbo));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<uint8_t> again = Present(target, Scene(W, H), true);
    EXPECT_EQ(Differing(first, again, 0), 0);
    EXPECT_EQ(target.Samples(), 4);
}

TEST_F(MultisampleTargetTest, ARefusedResolveSaysSoAndDrawsWithoutMultisamplingAfter) {
    // A window framebuffer without alpha while the picture has it: a blit between them is
    // refused, a draw is not.
    GLuint rb = 0, fbo = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, W, H);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    MultisampleTarget byShader, byBlit;
    byShader.Bind(W, H);
    renderer.Render(Scene(W, H));
    EXPECT_TRUE(byShader.Resolve(fbo));

    LogCapture log;
    byBlit.Bind(W, H, 4, false);
    renderer.Render(Scene(W, H));
    EXPECT_FALSE(byBlit.Resolve(fbo));
    EXPECT_EQ(byBlit.Method(), MultisampleTarget::Resolving::None);
    EXPECT_EQ(byBlit.Samples(), 0);
    EXPECT_TRUE(log.Contains(
        "Drawing without antialiasing: the driver does not resolve the multisampled picture into the window"));
    byBlit.Bind(W, H, 4, false);  // straight into the window's framebuffer from now on
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_TRUE(byBlit.Resolve(fbo));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &rb);
}

}  // namespace

#endif  // RS_HAVE_HEADLESS_GL
