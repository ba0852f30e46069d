#pragma once
// The desktop window: a resizable GLFW window with a GL ES 3.0 context, the presses of the
// primary mouse button as pointer-down events, the Back key (Escape), full screen on F11,
// and the refresh rate and content scale of the monitor it shows on. Positions are
// framebuffer pixels from the bottom-left, so they match what the renderer draws on HiDPI
// screens too.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Vector2.h"

struct GLFWwindow;

struct WindowSettings {
    int width = 540;  // in screen coordinates (the desktop's units, not always pixels)
    int height = 960;
    std::string title = "Rootswing";
    bool resizable = true;
    // The window's own framebuffer: single-sampled with no depth opens fastest; the game
    // draws its antialiased picture offscreen (MultisampleTarget) and resolves it into this.
    int samples = 0;
    bool depth = false;
    // 1 waits for the display's refresh, from the second swap on: the first picture goes
    // out at once.
    int swapInterval = 1;
};

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

class GlfwWindow {
public:
    GlfwWindow();
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // False with no X11 or Wayland display in the environment, or when GLFW cannot
    // start on it.
    static bool DisplayAvailable();

    // Opens the window and makes its context current. False, with the reason logged, on
    // failure.
    bool Open(const WindowSettings& settings = {});
    bool IsOpen() const { return _window != nullptr; }
    void Close();

    bool ShouldClose() const;
    void MakeCurrent();
    void SwapBuffers();
    // Forgets the previous poll's presses, then gathers the new ones.
    void PollEvents();

    // Presses since the last poll, oldest first.
    const std::vector<Vector2>& PointerDowns() const { return _pointerDowns; }
    // Presses of Escape since the last poll.
    int BackPresses() const { return _backPresses; }
    // True once after the display asked for the picture again (the window was uncovered
    // and keeps no copy of it); a caller that skips unchanged frames draws the next one.
    bool TakePictureLost();
    // Between the window and the whole screen of its monitor, at the monitor's mode.
    void ToggleFullScreen();
    bool IsFullScreen() const;
    bool PointerDownThisFrame() const { return !_pointerDowns.empty(); }
    PixelSize FramebufferSize() const;
    // The core's display rate (GLFW reports whole hertz: numerator / 1); 60 when unknown.
    RefreshRate MonitorRefreshRate() const;
    // The desktop's scale for this window (1 on a plain screen, 2 on a HiDPI one): the
    // pixels one device-independent pixel takes.
    float ContentScale() const;

    // A cursor position in window coordinates (top-left origin) as framebuffer pixels
    // from the bottom-left.
    static Vector2 ToFramebufferPixels(Vector2 cursor, PixelSize windowSize, PixelSize framebufferSize);

private:
    struct WindowDeleter {
        void operator()(GLFWwindow* w) const;
    };
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnRefresh(GLFWwindow* window);
    struct WindowedPlace {
        int x = 0, y = 0, width = 0, height = 0;
    };

    std::unique_ptr<GLFWwindow, WindowDeleter> _window;
    std::vector<Vector2> _pointerDowns;
    int _backPresses = 0;
    bool _pictureLost = false;
    WindowedPlace _windowed;  // where the window was before it went full screen
    bool _glfwStarted = false;
    bool _egl = false;  // the context came through EGL, not the display's own binding (GLX)
    int _swapInterval = 1;
    bool _swapped = false;
};
