/*
 * Opens a desktop window with an OpenGL ES 3.0 context through GLFW and turns GLFW's callbacks
 * into state that the owner reads. Open takes a share of GLFW, counted over all windows in
 * g_glfwUsers, and stores this object as the window's user pointer, by which the static callbacks
 * find it. PollEvents drops the previous presses before it runs the callbacks, so presses must be
 * read before the next poll, while a lost picture stays flagged until taken. Close gives back the
 * window and the share.
 */
#include "GlfwWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace {

int g_glfwUsers = 0;  // open windows; GLFW stops with the last one

void LogGlfwError(int code, const char* description) {
    Log::Error("GLFW error " + std::to_string(code) + ": " + (description ? description : "(no description)"));
}

// Only the first user really starts GLFW. A failed start leaves the count alone, so StopGlfw must
// be paired with a true result only; Open notes that in _glfwStarted.
bool StartGlfw() {
    if (g_glfwUsers > 0) {
        ++g_glfwUsers;
        return true;
    }
    // A display that cannot be reached is one line from Open, not GLFW's error as well.
    glfwSetErrorCallback(nullptr);
    // The game takes no typed text, so the X input method's compose table (half a megabyte
    // for a UTF-8 locale, parsed as GLFW starts: 10-15 ms) is of no use to it. Xlib reads
    // the variable only while GLFW starts; a player's own setting is left alone.
    const bool quietCompose = !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    const bool started = glfwInit() == GLFW_TRUE;
    if (quietCompose) unsetenv("XCOMPOSEFILE");
    if (!started) return false;
    glfwSetErrorCallback(LogGlfwError);
    ++g_glfwUsers;
    return true;
}

// Reading clears GLFW's stored error, so a second call finds no reason. The text belongs to GLFW
// and may go with the next error, hence the copy.
std::string LastGlfwError() {
    const char* description = nullptr;
    glfwGetError(&description);
    return description ? description : "no reason given";
}

void StopGlfw() {
    // With two windows open the first call leaves the count at 1 and GLFW runs on. The test for
    // zero keeps the count from going negative.
    if (g_glfwUsers > 0 && --g_glfwUsers == 0) glfwTerminate();
}

// A variable set to an empty string counts as unset.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The monitor a window shows on: its full-screen one, else the one under its centre, else
// the primary one.
GLFWmonitor* MonitorOf(GLFWwindow* window) {
    GLFWmonitor* chosen = window ? glfwGetWindowMonitor(window) : nullptr;
    if (!chosen && window) {
        int wx, wy, ww, wh;
        glfwGetWindowPos(window, &wx, &wy);
        glfwGetWindowSize(window, &ww, &wh);
        int cx = wx + ww / 2, cy = wy + wh / 2;
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        for (int i = 0; i < count && !chosen; ++i) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
            int mx, my;
            glfwGetMonitorPos(monitors[i], &mx, &my);
            // Right and bottom edges are exclusive, so a centre on a seam has one owner: with
            // 1920-wide monitors at x 0 and 1920, a centre at 1920 belongs to the second.
            if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) chosen = monitors[i];
        }
    }
    // Still null when no monitor is connected, so callers check the result.
    return chosen ? chosen : glfwGetPrimaryMonitor();
}
}  // namespace

void GlfwWindow::WindowDeleter::operator()(GLFWwindow* w) const { glfwDestroyWindow(w); }

GlfwWindow::GlfwWindow() = default;

GlfwWindow::~GlfwWindow() { Close(); }

bool GlfwWindow::DisplayAvailable() {
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) return false;
    // A running GLFW has already proved the display. Probing now would end in glfwTerminate, which
    // destroys every open window.
    if (g_glfwUsers > 0) return true;
    // A quiet probe: a failure here is an answer, not an error.
    GLFWerrorfun previous = glfwSetErrorCallback(nullptr);
    bool ok = glfwInit() == GLFW_TRUE;
    if (ok) glfwTerminate();
    glfwSetErrorCallback(previous);
    return ok;
}

bool GlfwWindow::Open(const WindowSettings& settings) {
    // Opening again replaces the window and returns its share of GLFW before a new one is taken.
    Close();
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        Log::Error("Cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return false;
    }
    if (!StartGlfw()) {
        Log::Error("Cannot open a window: GLFW does not start on this display (" + LastGlfwError() + ")");
        return false;
    }
    // From here on a failure must go through Close, which gives the share back.
    _glfwStarted = true;

    // Hints persist between window creations, so each try resets them and sets them all again.
    auto create = [&](int samples, int api) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_SAMPLES, samples);
        glfwWindowHint(GLFW_DEPTH_BITS, settings.depth ? 24 : 0);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        return glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    };
    // EGL first: on X11 it opens faster than GLX (measured with Mesa), and GL ES is its
    // own API. Quiet while trying: a display without EGL, or without multisampling, is no
    // error, and a failure is one line below.
    glfwSetErrorCallback(nullptr);
    GLFWwindow* w = nullptr;
    // The context API outranks multisampling: with 4 samples the tries run EGL with 4, EGL with 0,
    // native with 4, native with 0, until one succeeds. With 0 samples each API gets one try.
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        w = create(settings.samples, api);
        if (!w && settings.samples > 0) w = create(0, api);  // some displays offer no multisampling
        if (w) {
            _egl = api == GLFW_EGL_CONTEXT_API;
            break;
        }
    }
    // Read before Close, which may shut GLFW down.
    std::string reason = w ? std::string() : LastGlfwError();
    glfwSetErrorCallback(LogGlfwError);
    if (!w) {
        Log::Error("Cannot open a window with an OpenGL ES 3.0 context (" + reason + ")");
        Close();
        return false;
    }
    _window.reset(w);
    // Comes before the callbacks are installed, since they ignore events while this pointer is
    // null.
    glfwSetWindowUserPointer(w, this);
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwSetKeyCallback(w, OnKey);
    glfwSetWindowRefreshCallback(w, OnRefresh);
    // The swap interval and the glGetString calls below need a current context.
    glfwMakeContextCurrent(w);
    // The first swap waits for nothing; SwapBuffers sets the asked interval after it.
    glfwSwapInterval(0);
    _swapInterval = settings.swapInterval;
    _swapped = false;
    _pointerDowns.reserve(16);
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    Log::Info(std::string("Window context: ") + (version ? reinterpret_cast<const char*>(version) : "?") + " / " +
              (renderer ? reinterpret_cast<const char*>(renderer) : "?") + (_egl ? " through EGL" : " through the native binding"));
    return true;
}

void GlfwWindow::Close() {
    // The window goes first: it has to be destroyed while GLFW still runs. Clearing _glfwStarted
    // below makes a repeated Close harmless to the shared count.
    _window.reset();
    _pointerDowns.clear();
    if (_glfwStarted) {
        _glfwStarted = false;
        StopGlfw();
    }
}

// Reads true without a window, so a loop on it ends after a failed Open.
bool GlfwWindow::ShouldClose() const { return !_window || glfwWindowShouldClose(_window.get()); }

void GlfwWindow::MakeCurrent() {
    if (_window) glfwMakeContextCurrent(_window.get());
}

void GlfwWindow::SwapBuffers() {
    if (!_window) return;
    glfwSwapBuffers(_window.get());
    // Runs once per Open. An asked interval of 0 is already in force from there.
    if (!_swapped) {
        _swapped = true;
        if (_swapInterval != 0) glfwSwapInterval(_swapInterval);
    }
}

void GlfwWindow::PollEvents() {
    _pointerDowns.clear();
    _backPresses = 0;
    if (_glfwStarted) glfwPollEvents();
}

PixelSize GlfwWindow::FramebufferSize() const {
    PixelSize size;
    if (_window) glfwGetFramebufferSize(_window.get(), &size.width, &size.height);
    return size;
}

RefreshRate GlfwWindow::MonitorRefreshRate() const {
    if (!_glfwStarted) return {};
    GLFWmonitor* chosen = MonitorOf(_window.get());
    const GLFWvidmode* mode = chosen ? glfwGetVideoMode(chosen) : nullptr;
    if (!mode || mode->refreshRate <= 0) return {};  // unknown: assume 60
    // GLFW reports whole hertz, so the denominator is 1: 60 Hz gives 60/1.
    return {static_cast<uint32_t>(mode->refreshRate), 1};
}

// Hands the flag over once: several refreshes between two calls read as one.
bool GlfwWindow::TakePictureLost() {
    bool lost = _pictureLost;
    _pictureLost = false;
    return lost;
}

bool GlfwWindow::IsFullScreen() const { return _window && glfwGetWindowMonitor(_window.get()) != nullptr; }

void GlfwWindow::ToggleFullScreen() {
    if (!_window) return;
    GLFWwindow* w = _window.get();
    if (IsFullScreen()) {
        // _windowed is filled on the way in, below. That suffices because Open creates the window
        // without a monitor, so full screen is entered only through this method.
        glfwSetWindowMonitor(w, nullptr, _windowed.x, _windowed.y, _windowed.width, _windowed.height, GLFW_DONT_CARE);
        return;
    }
    int wx, wy, ww, wh;
    glfwGetWindowPos(w, &wx, &wy);
    glfwGetWindowSize(w, &ww, &wh);
    GLFWmonitor* chosen = MonitorOf(w);
    const GLFWvidmode* mode = chosen ? glfwGetVideoMode(chosen) : nullptr;
    if (!mode) {
        Log::Warning("No monitor to show the game full screen on");
        return;
    }
    // Measured before the switch, as afterwards GLFW would report the full-screen place and size.
    _windowed = {wx, wy, ww, wh};
    // Asking for the mode the monitor already runs avoids a change of resolution.
    glfwSetWindowMonitor(w, chosen, 0, 0, mode->width, mode->height, mode->refreshRate);
}

float GlfwWindow::ContentScale() const {
    if (!_window) return 1;
    float x = 1, y = 1;
    glfwGetWindowContentScale(_window.get(), &x, &y);
    // The horizontal scale stands for both axes.
    return x > 0 ? x : 1;
}

// The cursor counts from the top left in window units, the result from the bottom left in
// framebuffer pixels. For an 800x600 window with a 1600x1200 framebuffer, (100, 50) becomes (200,
// 1100).
Vector2 GlfwWindow::ToFramebufferPixels(Vector2 cursor, PixelSize windowSize, PixelSize framebufferSize) {
    if (windowSize.width <= 0 || windowSize.height <= 0) return {};
    float sx = static_cast<float>(framebufferSize.width) / static_cast<float>(windowSize.width);
    float sy = static_cast<float>(framebufferSize.height) / static_cast<float>(windowSize.height);
    return {cursor.x * sx, (static_cast<float>(windowSize.height) - cursor.y) * sy};
}

void GlfwWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS) return;
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    if (!self) return;
    double x = 0, y = 0;
    // The callback carries no position, so the cursor is read here, along with the sizes that
    // convert it.
    glfwGetCursorPos(window, &x, &y);
    PixelSize win, fb;
    glfwGetWindowSize(window, &win.width, &win.height);
    glfwGetFramebufferSize(window, &fb.width, &fb.height);
    self->_pointerDowns.push_back(
        ToFramebufferPixels({static_cast<float>(x), static_cast<float>(y)}, win, fb));
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
    // Key repeats are dropped along with releases, so holding Escape counts one back press and
    // holding F11 toggles once.
    if (action != GLFW_PRESS) return;
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    if (!self) return;
    if (key == GLFW_KEY_ESCAPE) ++self->_backPresses;
    if (key == GLFW_KEY_F11) self->ToggleFullScreen();
}

void GlfwWindow::OnRefresh(GLFWwindow* window) {
    if (auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))) self->_pictureLost = true;
}
