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

bool StartGlfw() {
    if (g_glfwUsers > 0) {
        ++g_glfwUsers;
        return true;
    }
    glfwSetErrorCallback(LogGlfwError);
    if (!glfwInit()) return false;
    ++g_glfwUsers;
    return true;
}

void StopGlfw() {
    if (g_glfwUsers > 0 && --g_glfwUsers == 0) glfwTerminate();
}

bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

void GlfwWindow::WindowDeleter::operator()(GLFWwindow* w) const { glfwDestroyWindow(w); }

GlfwWindow::GlfwWindow() = default;

GlfwWindow::~GlfwWindow() { Close(); }

bool GlfwWindow::DisplayAvailable() {
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) return false;
    if (g_glfwUsers > 0) return true;
    // A quiet probe: a failure here is an answer, not an error.
    GLFWerrorfun previous = glfwSetErrorCallback(nullptr);
    bool ok = glfwInit() == GLFW_TRUE;
    if (ok) glfwTerminate();
    glfwSetErrorCallback(previous);
    return ok;
}

bool GlfwWindow::Open(const WindowSettings& settings) {
    Close();
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        Log::Error("Cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return false;
    }
    if (!StartGlfw()) {
        Log::Error("Cannot open a window: GLFW does not start on this display");
        return false;
    }
    _glfwStarted = true;

    auto create = [&](int samples) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_SAMPLES, samples);
        return glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    };
    GLFWwindow* w = create(settings.samples);
    if (!w && settings.samples > 0) w = create(0);  // some displays offer no multisampling
    if (!w) {
        Log::Error("Cannot open a window with an OpenGL ES 3.0 context");
        Close();
        return false;
    }
    _window.reset(w);
    glfwSetWindowUserPointer(w, this);
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwMakeContextCurrent(w);
    glfwSwapInterval(settings.swapInterval);
    _pointerDowns.reserve(16);
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    Log::Info(std::string("Window context: ") + (version ? reinterpret_cast<const char*>(version) : "?") + " / " +
              (renderer ? reinterpret_cast<const char*>(renderer) : "?"));
    return true;
}

void GlfwWindow::Close() {
    _window.reset();
    _pointerDowns.clear();
    if (_glfwStarted) {
        _glfwStarted = false;
        StopGlfw();
    }
}

bool GlfwWindow::ShouldClose() const { return !_window || glfwWindowShouldClose(_window.get()); }

void GlfwWindow::MakeCurrent() {
    if (_window) glfwMakeContextCurrent(_window.get());
}

void GlfwWindow::SwapBuffers() {
    if (_window) glfwSwapBuffers(_window.get());
}

void GlfwWindow::PollEvents() {
    _pointerDowns.clear();
    if (_glfwStarted) glfwPollEvents();
}

PixelSize GlfwWindow::FramebufferSize() const {
    PixelSize size;
    if (_window) glfwGetFramebufferSize(_window.get(), &size.width, &size.height);
    return size;
}

RefreshRate GlfwWindow::MonitorRefreshRate() const {
    if (!_glfwStarted) return {};
    // The monitor the window's centre lies on; the primary one otherwise.
    GLFWmonitor* chosen = _window ? glfwGetWindowMonitor(_window.get()) : nullptr;
    if (!chosen && _window) {
        int wx, wy, ww, wh;
        glfwGetWindowPos(_window.get(), &wx, &wy);
        glfwGetWindowSize(_window.get(), &ww, &wh);
        int cx = wx + ww / 2, cy = wy + wh / 2;
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        for (int i = 0; i < count && !chosen; ++i) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
            int mx, my;
            glfwGetMonitorPos(monitors[i], &mx, &my);
            if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) chosen = monitors[i];
        }
    }
    if (!chosen) chosen = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = chosen ? glfwGetVideoMode(chosen) : nullptr;
    if (!mode || mode->refreshRate <= 0) return {};  // unknown: assume 60
    return {static_cast<uint32_t>(mode->refreshRate), 1};
}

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
    glfwGetCursorPos(window, &x, &y);
    PixelSize win, fb;
    glfwGetWindowSize(window, &win.width, &win.height);
    glfwGetFramebufferSize(window, &fb.width, &fb.height);
    self->_pointerDowns.push_back(
        ToFramebufferPixels({static_cast<float>(x), static_cast<float>(y)}, win, fb));
}
