// The game in a browser: WebGL 2 on the page's canvas, frames on the browser's animation
// frames with the real clock, touches and the mouse as the pointer, sound through the
// browser's OpenAL once the player first touches the page, and the settings and analytics
// record in the page's local storage. A frame whose picture is the last one drawn leaves
// the canvas alone, so the browser composites nothing new while the game is still. The
// audio context is made only once the first frame is on screen.
// Escape is the Back key, as on the desktop: it closes the panel on top. Each session's
// input is recorded in local storage (LocalStorageRecordings.h) for rootswing-sim --replay;
// with "?trace" in the address the page also keeps the session's trace (PageTrace.h).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>

#include "LocalStorageAnalyticsSink.h"
#include "LocalStoragePrefsStore.h"
#include "LocalStorageRecordings.h"
#include "PageTrace.h"
#include "PageAudio.h"
#include "PointerInput.h"
#include "TestHook.h"
#include "WebPage.h"
#include "app/lib/AllTypes.h"
#include "app/lib/BackKey.h"
#include "app/lib/GameAudio.h"
#include "app/lib/MainScene.h"
#include "app/lib/Recording.h"
#include "app/lib/Trace.h"
#include "app/lib/TraceSession.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/openal/CreateAudioDevice.h"
#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/DrawList.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/SceneDrawList.h"
#include "platform/render/gles/GlesRenderer.h"

namespace {
// Where the build packs the assets and the baked font atlas (see app/web/CMakeLists.txt);
// the fonts themselves are not packed.
constexpr const char* kAssetsRoot = "/assets";
const FontFiles kFonts{"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf", "/fonts/FontAtlas.bin"};

// Everything the page keeps alive between animation frames, for as long as it is open.
struct WebGame {
    explicit WebGame(uint64_t seed)
        : recorder(LocalStorageRecordings::OpenNewSession(), RS_VERSION, seed, RealClock().FirstDelta()) {}
    GlesRenderer renderer;
    Scene scene;
    Trace trace{PageTrace::Requested() ? &PageTrace::Stream() : nullptr};
    std::optional<TraceSession> traced;
    // Made before the loop, whose clock it records, and so outlives it.
    SessionRecorder recorder;
    FrameLoop loop{scene, recorder.RecordClock(std::make_unique<RealClock>())};
    SceneDrawList builder;
    DrawList list;
    RedrawGate gate;
    bool shown = false;
    int backPresses = 0;  // Escape presses since the last frame's input step
};
std::unique_ptr<WebGame> g_game;

// Counted here and handled in the frame's input step, like a press of a button.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!g_game || e->repeat || std::strcmp(e->key, "Escape") != 0) return EM_FALSE;
    ++g_game->backPresses;
    return EM_TRUE;
}

void UpdateScreen() {
    int width = 0, height = 0;
    if (WebPage::CanvasSize(width, height) && (width != Screen::Width() || height != Screen::Height()))
        Screen::SetSize(width, height);
    Screen::SetPixelsPerDp(WebPage::CanvasPixelsPerCssPixel());
    ScreenInsets insets = WebPage::SafeAreaInsets();
    if (!(insets == Screen::SafeAreaInsets())) Screen::SetSafeAreaInsets(insets);
}

void OnPress(float x, float y) {
    if (g_game) g_game->recorder.Press(g_game->loop.NextFrame(), {x, y});
}

// A page being hidden may never be shown again: what is recorded goes to storage now.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_game && e->hidden) g_game->recorder.Flush();
    return EM_FALSE;
}

void Frame() {
    if (!g_game->shown) WebPage::MarkStartup("first frame called");
    UpdateScreen();
    g_game->recorder.BeforeFrame(g_game->loop.NextFrame(), g_game->backPresses);
    g_game->loop.RunFrame();
    if (!g_game->shown) {
        g_game->shown = true;
        WebPage::FirstFrameShown();
    }
}

bool CreateContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    // The renderer needs nothing beyond WebGL 2 itself; enabling every extension the browser
    // offers, as emscripten does by default, costs a round trip to the GPU process each.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(WebPage::CanvasSelector, &attrs);
    if (context <= 0) return false;
    return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}
}  // namespace

int main() {
    WebPage::MarkStartup("main");
    WebPage::SendLogToConsole();
    if (!RegisterAllTypes()) {
        WebPage::ShowFailure("The game could not start: see the console.");
        return 0;
    }
    Resources::SetRoot(kAssetsRoot);
    Prefs::SetStore(std::make_unique<LocalStoragePrefsStore>());
    Analytics::SetSink(std::make_unique<LocalStorageAnalyticsSink>());

    if (!CreateContext()) {
        WebPage::ShowFailure("This browser cannot draw the game: it needs WebGL 2.");
        return 0;
    }
    WebPage::ReloadWhenContextRestored();
    WebPage::MarkStartup("context");
    UpdateScreen();

    // The browser holds the sound back until the first gesture; voices made before then
    // play from that moment. Making the audio context takes a good part of the start and
    // could not sound yet anyway, so the device opens at the frame after the first, once
    // the first frame is on screen.
    AudioSystem::SetDevice(std::make_unique<DeferredAudioDevice>([] {
        std::unique_ptr<AudioDevice> device = CreateAudioDevice(true);
        PageAudio::ContextMade();
        WebPage::MarkStartup("audio opened");
        return device;
    }));
    PageAudio::Install();
    GameAudio::RegisterGameSounds();
    WebPage::MarkStartup("audio");

    const uint64_t seed = (uint64_t(std::random_device{}()) << 32) | std::random_device{}();
    Random::InitState(seed);
    // The rate as the page knows it now, taken once for the whole session: the recording's
    // header and the game's frame set-up read the same one, so a replay is the same game.
    Application::SetDisplayRefreshRate(WebPage::MeasuredRefreshRate());
    g_game = std::make_unique<WebGame>(seed);
    if (!g_game->renderer.Init(kFonts)) {
        WebPage::ShowFailure("This browser cannot run the game's drawing code.");
        return 0;
    }
    WebPage::MarkStartup("renderer");
    WebGame& game = *g_game;
    if (PageTrace::Requested()) {
        game.traced.emplace(game.scene, game.trace, false);
        game.traced->ObserveSettings();
    }
    // Drawn at the frame's render step: after the late operations, before the end-of-frame
    // waits and the freeing of destroyed objects.
    game.scene.AddSystem(FramePhase::Render, [&game] {
        game.builder.Build(game.scene, game.list);
        if (game.gate.ShouldDraw(game.list)) game.renderer.Render(game.list);
    });
    game.scene.AddSystem(FramePhase::Input, [&game] {
        for (; game.backPresses > 0; --game.backPresses) CloseTopPanel(game.scene);
    });
    TestHookWatchRedraws(game.gate);
    TestHookCountSounds();
    LoadMainScene();
    WebPage::MarkStartup("scene");
    PointerInput::Install(WebPage::CanvasSelector, OnPress);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);

    // Returns at once; the browser calls Frame on each animation frame from now on.
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
