/*
 * Tests the GLFW window from cursor mapping to a presented frame, and is built only where
 * RS_HAVE_GLFW_WINDOW is defined. The mapping test needs no window, and the no-display test hides
 * the display variables to make Open fail. The last test opens a real window, draws into a
 * multisampled target, resolves it and reads pixels back before swapping; it is skipped where
 * there is no display.
 */
#ifdef RS_HAVE_GLFW_WINDOW

#include "platform/window/glfw/GlfwWindow.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/MultisampleTarget.h"

namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : _name(name) {
        // Copied into a string before the change, since setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        // An empty optional means the variable was unset, which is restored as unset and not as an
        // empty string.
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

// The cursor's y runs down from the top and the result's runs up from the bottom, so y is flipped
// and then scaled: 200 of 960 with a 1920 pixel framebuffer gives (960 - 200) * 2 = 1520.
TEST(GlfwWindowTest, CursorPositionsBecomeBottomLeftFramebufferPixels) {
    struct Case {
        Vector2 cursor;
        PixelSize window, framebuffer;
        Vector2 expected;
    } cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},          // top-left corner
        {{540, 960}, {540, 960}, {540, 960}, {540, 0}},      // bottom-right corner
        {{100, 200}, {540, 960}, {540, 960}, {100, 760}},
        {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}}, // a HiDPI screen: two pixels a unit
        {{10, 10}, {0, 0}, {0, 0}, {0, 0}},                  // minimised: no size to map to
    };
    for (const Case& c : cases) {
        Vector2 p = GlfwWindow::ToFramebufferPixels(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(GlfwWindowTest, NoDisplayMeansNoWindow) {
    EnvOverride x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(GlfwWindow::DisplayAvailable());
    LogCapture log;
    GlfwWindow window;
    EXPECT_FALSE(window.Open());
    EXPECT_TRUE(log.Contains("Cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset)"));
    EXPECT_TRUE(window.ShouldClose());
    EXPECT_EQ(window.FramebufferSize(), PixelSize{});
}

TEST(GlfwWindowTest, OpensAPortraitGlEs3WindowAndPresentsAFrame) {
    if (!GlfwWindow::DisplayAvailable()) GTEST_SKIP() << "no X11 or Wayland display (try Xvfb :99 and DISPLAY=:99)";
    // Unset beforehand, so the check after Open shows what Open left behind whatever the shell had
    // set.
    EnvOverride compose("XCOMPOSEFILE", nullptr);
    GlfwWindow window;
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(std::getenv("XCOMPOSEFILE"), nullptr);  // quieted for the start only
    EXPECT_FALSE(window.ShouldClose());
    PixelSize fb = window.FramebufferSize();
    EXPECT_GE(fb.width, 540);
    EXPECT_EQ(fb.width * 16, fb.height * 9);
    RefreshRate rate = window.MonitorRefreshRate();
    EXPECT_GT(rate.numerator, 0u);
    EXPECT_EQ(rate.denominator, 1u);

    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
    {
        // The desktop's way: drawn antialiased offscreen, resolved into the window.
        GlesRenderer renderer;
        // Renderer and target live in this inner block, so they are destroyed before Close, while
        // the window is still open.
        ASSERT_TRUE(renderer.Init());
        MultisampleTarget target;
        DrawList list;
        list.screenWidth = fb.width;
        list.screenHeight = fb.height;
        list.background = {0, 0, 0, 1};
        list.camera.position = {0, 0, -10};
        list.camera.cameraSize = 10;
        // A square turned in the picture's plane: one flat colour, edges at a slant.
        list.AddMesh(Mesh::Get(MeshKind::Box), Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 30), {6, 6, 6}),
                     {1, 1, 1, 1});
        // The order matters: Bind directs the drawing to the multisampled target, and Resolve must
        // run before the pixels are read from the window.
        target.Bind(fb.width, fb.height);
        renderer.Render(list);
        target.Resolve();
        EXPECT_EQ(renderer.LastStats().drawCalls, 1);
        EXPECT_EQ(target.Samples(), 4);
        // Across the middle row: black, the square's colour, black, and only with
        // multisampling the shades between them at its edges.
        std::vector<uint8_t> row(size_t(fb.width) * 4);
        // One row at four bytes a pixel, which is the size of the buffer; it is read before
        // SwapBuffers, after which the back buffer's content is undefined.
        glReadPixels(0, fb.height / 2, fb.width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        const int face = row[size_t(fb.width / 2) * 4];
        // A face this bright leaves a wide range of shades between it and the black background for
        // the count below.
        ASSERT_GT(face, 60);
        int between = 0;
        // Steps by whole pixels and looks at red only, with a margin of 2 at both ends: for a face
        // of 200, values 3 to 197 count as edge shades.
        for (size_t i = 0; i < row.size(); i += 4) between += row[i] > 2 && row[i] < face - 2;
        EXPECT_GT(between, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        window.SwapBuffers();
    }
    window.PollEvents();
    EXPECT_FALSE(window.PointerDownThisFrame());  // nobody clicked
    window.Close();
    EXPECT_TRUE(window.ShouldClose());
}

#endif  // RS_HAVE_GLFW_WINDOW
