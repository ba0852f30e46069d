// rootswing: the game in a desktop window. A portrait, resizable window with a GL ES 3
// context, the real clock paced to the frame rate the game asks for, presses of the
// mouse as the pointer, OpenAL sound (silent when no device opens), and the player's
// settings and analytics record in the user's data folder.
//
// Exits with kExitNoWindow, having drawn nothing, when no window can be opened (no
// display, or none that offers GL ES 3), so that a launcher can fall back to the
// simulator.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileAnalyticsSink.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/openal/CreateAudioDevice.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SceneDrawList.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/window/glfw/GlfwWindow.h"

namespace {

constexpr int kExitNoWindow = 3;
using SteadyClock = std::chrono::steady_clock;

// Sleeps away what is left of the frame the game asked for. A display that waits for its
// refresh in SwapBuffers has already spent the time; one that does not (a virtual X
// server, a compositor with vsync off) would otherwise spin a core.
class FramePacer {
public:
    void Wait() {
        int fps = Application::TargetFrameRate();
        auto now = SteadyClock::now();
        if (fps <= 0) {
            _next = now;
            return;
        }
        auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
        _next += period;
        // Far behind (a stall, a drag of the window): start counting afresh.
        if (_next < now - period) _next = now;
        if (_next > now) std::this_thread::sleep_until(_next);
    }

private:
    SteadyClock::time_point _next = SteadyClock::now();
};

void UpdateScreenSize(const GlfwWindow& window) {
    PixelSize fb = window.FramebufferSize();
    // A minimised window has no size: keep the last one, so the layout stays sane.
    if (fb.width > 0 && fb.height > 0) Screen::SetSize(fb.width, fb.height);
}

bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

int main() {
    const auto started = SteadyClock::now();
    // Nowhere to show a window: say nothing, the launcher knows what to do.
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) return kExitNoWindow;
    // The font atlas takes about as long to bake as the window takes to open: bake it
    // meanwhile. Nothing else runs on that thread, and it is joined before the renderer
    // (the atlas's only user) starts.
    auto fonts = std::async(std::launch::async, [] { return FontAtlas::Load(FontFiles{}); });
    GlfwWindow window;
    bool opened = window.Open();
    fonts.wait();
    if (!opened) return kExitNoWindow;
    GlesRenderer renderer;
    if (!renderer.Init()) return kExitNoWindow;

    const std::filesystem::path data = DataFolder();  // empty (after an error line): play without saving
    Prefs::SetStore(std::make_unique<FilePrefsStore>(data));
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(data));
    AudioSystem::SetDevice(CreateAudioDevice(true));
    Application::SetDisplayRefreshRate(window.MonitorRefreshRate());
    UpdateScreenSize(window);
    GameAudio::RegisterGameSounds();

    {
        Scene scene;
        FrameLoop loop(scene, std::make_unique<RealClock>());
        SceneDrawList builder;
        DrawList list;
        // Drawn at the frame's render step: after the late operations, before the
        // end-of-frame waits and the freeing of destroyed objects.
        scene.AddSystem(FramePhase::Render, [&] {
            builder.Build(scene, list);
            renderer.Render(list);
        });
        LoadMainScene();

        FramePacer pacer;
        bool first = true;
        while (!window.ShouldClose()) {
            window.PollEvents();
            UpdateScreenSize(window);
            for (Vector2 p : window.PointerDowns()) Input::InjectPointerDown(p);
            loop.RunFrame();
            window.SwapBuffers();
            if (first) {
                first = false;
                double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
                char line[96];
                std::snprintf(line, sizeof line, "rootswing: first frame presented %.0f ms after start", ms);
                Log::Info(line);
            }
            pacer.Wait();
        }
    }
    // The scene's sources are gone; the device goes before the window and the context.
    AudioSystem::SetDevice(nullptr);
    Analytics::SetSink(nullptr);
    Prefs::SetStore(nullptr);
    return 0;
}
