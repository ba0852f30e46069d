// rootswing: the game in a desktop window. A portrait, resizable window with a GL ES 3
// context, the real clock paced to the frame rate the game asks for (sleeping, never
// spinning), presses of the mouse as the pointer, Escape as the Back key, F11 for full
// screen, OpenAL sound (opened at the second frame; silent when no device opens), and the
// player's settings and analytics record in the user's data folder. The picture is drawn
// 4x multisampled offscreen and resolved into the window. A frame whose picture is the last one
// drawn is neither drawn nor swapped: a still screen costs next to nothing. Each session's
// input is recorded in the data folder's "replays" (app/lib/Recording.h), for
// rootswing-sim --replay; --trace FILE also writes the session's trace, as the simulator would.
//
// Exits with kExitNoWindow, having drawn nothing and said why in one line, when no window
// can be opened (no display, or none that offers GL ES 3), so that a launcher can fall
// back to the simulator; with kExitBadArguments on an option it does not know.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/lib/AllTypes.h"
#include "app/lib/BackKey.h"
#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "app/lib/Recording.h"
#include "app/lib/RecordingFiles.h"
#include "app/lib/Trace.h"
#include "app/lib/TraceSession.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileAnalyticsSink.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/openal/CreateAudioDevice.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/SceneDrawList.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/MultisampleTarget.h"
#include "platform/window/glfw/GlfwWindow.h"

namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitNoWindow = 3;

constexpr const char* kUsage =
    "Usage: rootswing [--help] [--trace FILE]\n"
    "The game in a window. Click (or touch) PLAY, then a joint to swing its arm.\n"
    "Keys: Escape closes the open panel, F11 toggles full screen.\n"
    "Progress is kept in $XDG_DATA_HOME/rootswing (else ~/.local/share/rootswing), and the\n"
    "last five sessions' input in its folder replays (rootswing-sim --replay FILE plays one).\n"
    "--trace FILE writes what happened in the session, as rootswing-sim --trace does.\n"
    "Exits with 3 when no window can be opened here (no display), 2 on an unknown option.\n";
using SteadyClock = std::chrono::steady_clock;

// Sleeps away what is left of the frame the game asked for. A display that waits for its
// refresh in SwapBuffers has already spent the time; one that does not (a virtual X
// server, a compositor with vsync off) would otherwise spin a core.
class FramePacer {
public:
    void Wait() {
        // No rate asked for (-1): the display's, as a phone's default would be.
        double fps = Application::TargetFrameRate();
        if (fps <= 0) {
            RefreshRate r = Application::DisplayRefreshRate();
            fps = r.denominator > 0 && r.numerator > 0 ? double(r.numerator) / r.denominator : 60.0;
        }
        auto now = SteadyClock::now();
        auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
        _next += period;
        // Far behind (a stall, a drag of the window): start counting afresh.
        if (_next < now - period) _next = now;
        if (_next > now) std::this_thread::sleep_until(_next);
    }

private:
    SteadyClock::time_point _next = SteadyClock::now();
};

// Wall time of each start-up step, for the one line at the first frame: where the time
// before the first picture goes, on any machine the game runs on.
class StartupTimes {
public:
    explicit StartupTimes(SteadyClock::time_point started) : _started(started), _last(started) {}
    // Ends the step that began at the previous mark.
    void Mark(const char* step) {
        auto now = SteadyClock::now();
        if (_count < kMaxSteps) _steps[_count++] = {step, Ms(_last, now)};
        _last = now;
    }
    // "first frame presented N ms after start (window A, renderer B, ...)", to standard
    // error: wall time never goes into the session's trace.
    void Report() const {
        char line[512];
        int n = std::snprintf(line, sizeof line, "rootswing: first frame presented %.0f ms after start (",
                              Ms(_started, _last));
        for (int i = 0; i < _count && n > 0 && n < int(sizeof line); ++i)
            n += std::snprintf(line + n, sizeof line - size_t(n), "%s%s %.0f", i ? ", " : "", _steps[i].name,
                               _steps[i].ms);
        std::fprintf(stderr, "%s ms)\n", line);
    }

private:
    static double Ms(SteadyClock::time_point a, SteadyClock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    static constexpr int kMaxSteps = 12;
    struct Step {
        const char* name;
        double ms;
    };
    SteadyClock::time_point _started, _last;
    Step _steps[kMaxSteps] = {};
    int _count = 0;
};

void UpdateScreen(const GlfwWindow& window) {
    PixelSize fb = window.FramebufferSize();
    // A minimised window has no size: keep the last one, so the layout stays sane.
    if (fb.width > 0 && fb.height > 0) Screen::SetSize(fb.width, fb.height);
    Screen::SetPixelsPerDp(window.ContentScale());
}

// The fonts, with the atlas the build baked from them: read in a blink, where baking would
// hold the first frame back. A program carried away from its build bakes them itself.
FontFiles Fonts() {
    FontFiles files;
#ifdef RS_FONT_ATLAS
    files.baked = RS_FONT_ATLAS;
#endif
    return files;
}

bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = SteadyClock::now();
    std::optional<std::string> tracePath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--trace" && i + 1 < argc && *argv[i + 1]) {
            tracePath = argv[++i];
            continue;
        }
        std::fprintf(stderr, "rootswing: unknown option '%s' (rootswing --help lists what it takes)\n", argv[i]);
        return kExitBadArguments;
    }
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        std::fputs("rootswing: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)\n", stderr);
        return kExitNoWindow;
    }
    StartupTimes times(started);
    if (!RegisterAllTypes()) return 1;
    times.Mark("types");
    GlfwWindow window;
    if (!window.Open()) return kExitNoWindow;  // the window has said why, in one line
    times.Mark("window");
    // Read on the one thread: nothing the programs share is written from another.
    GlesRenderer renderer;
    if (!renderer.Init(Fonts())) {
        std::fputs("rootswing: this display's OpenGL ES cannot run the game's drawing code\n", stderr);
        return kExitNoWindow;
    }
    times.Mark("renderer");

    const std::filesystem::path data = DataFolder();  // empty (after an error line): play without saving
    Prefs::SetStore(std::make_unique<FilePrefsStore>(data));
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(data));
    times.Mark("settings");
    // Opened at the frame after the first: a sound asked for before then starts a frame late.
    AudioSystem::SetDevice(std::make_unique<DeferredAudioDevice>([] { return CreateAudioDevice(true); }));
    times.Mark("audio");
    Application::SetDisplayRefreshRate(window.MonitorRefreshRate());
    UpdateScreen(window);
    GameAudio::RegisterGameSounds();
    times.Mark("sounds");
    std::ofstream traceFile;
    if (tracePath) {
        traceFile.open(*tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "rootswing: cannot write the trace %s\n", tracePath->c_str());
            return kExitBadArguments;
        }
    }
    const uint64_t seed = (uint64_t(std::random_device{}()) << 32) | std::random_device{}();
    Random::InitState(seed);

    {
        Scene scene;
        Trace trace(tracePath ? &traceFile : nullptr);
        std::optional<TraceSession> traced;
        if (tracePath) {
            traced.emplace(scene, trace, true);
            traced->ObserveSettings();
        }
        std::filesystem::path recordingFile;
        SessionRecorder recorder(RecordingFiles::OpenNewSession(data, &recordingFile), RS_VERSION, seed,
                                 RealClock().FirstDelta());
        FrameLoop loop(scene, recorder.RecordClock(std::make_unique<RealClock>()));
        SceneDrawList builder;
        DrawList list;
        RedrawGate gate;
        bool drawn = false;
        // Drawn at the frame's render step: after the late operations, before the
        // end-of-frame waits and the freeing of destroyed objects.
        bool first = true;
        // The window has no multisampling of its own: the picture is drawn antialiased
        // offscreen and resolved into the window before the swap.
        MultisampleTarget target;
        scene.AddSystem(FramePhase::Render, [&] {
            if (first) times.Mark("frame");
            builder.Build(scene, list);
            drawn = gate.ShouldDraw(list);
            if (drawn) {
                target.Bind(list.screenWidth, list.screenHeight);
                if (first) times.Mark("target");
                renderer.Render(list);
                if (first) times.Mark("draw");
                if (!target.Resolve()) {
                    // Refused: nothing to show; the next frame draws it the next way.
                    gate.Invalidate();
                    drawn = false;
                }
            }
            if (first) times.Mark("resolve");
        });
        int backPresses = 0;
        scene.AddSystem(FramePhase::Input, [&] {
            for (; backPresses > 0; --backPresses) CloseTopPanel(scene);
        });
        LoadMainScene();
        times.Mark("scene");

        FramePacer pacer;
        while (!window.ShouldClose()) {
            window.PollEvents();
            UpdateScreen(window);
            if (window.TakePictureLost()) gate.Invalidate();
            for (Vector2 p : window.PointerDowns()) {
                recorder.Press(loop.NextFrame(), p);
                Input::InjectPointerDown(p);
            }
            backPresses = window.BackPresses();
            recorder.BeforeFrame(loop.NextFrame(), backPresses);
            loop.RunFrame();
            if (tracePath) traceFile.flush();  // a session ended by a signal keeps its trace
            // The last picture stays on screen; a swap would show an undefined back buffer.
            if (drawn) window.SwapBuffers();
            if (first) {
                first = false;
                times.Mark("present");
                times.Report();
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
