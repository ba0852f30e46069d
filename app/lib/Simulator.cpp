/*
 * Plays the game from its inputs to an exit code: the script and recording are read and checked, a
 * scene is set up with its settings, screen, seed and clock, the frames run, and the trace is
 * closed. Recorded screen changes and presses go in before a frame, while Back presses and script
 * steps go in during its input step. Process-wide state such as the preferences store and the
 * assets root is put in and taken out by scope-bound helpers, so the order in which Run declares
 * its locals matters.
 */
#include "Simulator.h"

#include "kit/guide/ZestGuide.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "BackKey.h"
#include "GameAudio.h"
#include "MainScene.h"
#include "Recording.h"
#include "Screenshot.h"
#include "Script.h"
#include "Trace.h"
#include "TraceSession.h"
#include "game/flow/EventManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileAnalyticsSink.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "platform/core/TimeState.h"
#include "platform/core/TraceHooks.h"
#include "platform/input/Input.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr const char* kName = "rootswing-sim: ";

// The run's data folder: the one named, or a fresh temporary one removed at the end.
class DataFolder {
public:
    // When no temporary folder can be made, the path stays empty and Ok() is false. A named folder
    // is taken as it is, without a check.
    explicit DataFolder(const std::optional<std::filesystem::path>& named) {
        if (named) {
            _path = *named;
            return;
        }
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "rootswing-sim-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so afterwards pattern is the real path.
        // Without the test of ec, a failed lookup of the temporary directory would leave a
        // relative pattern and make the folder in the working directory.
        if (!ec && ::mkdtemp(pattern.data())) {
            _path = pattern;
            _owned = true;
        }
    }
    ~DataFolder() {
        std::error_code ec;
        // Only a folder made here is removed, never one that was named. Errors go into ec and are
        // dropped, since a destructor must not throw.
        if (_owned) std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the same folder a second time, or while the other copy still uses it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    bool Ok() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }
    // A folder of the run's own is gone at its end: nothing in it needs to reach the disk.
    FilePrefsStore::Durability Durability() const {
        return _owned ? FilePrefsStore::Durability::Scratch : FilePrefsStore::Durability::Durable;
    }

private:
    std::filesystem::path _path;
    bool _owned = false;
};

// The whole of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    // Refuses a folder or a pipe before it is opened; reading a pipe could wait forever.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::exception&) {  // a read error deep in the stream
        return false;
    }
}

bool ReadableFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    // A folder can exist and still not be listable, so it is opened for listing as a test.
    std::filesystem::directory_iterator it(dir, ec);
    return !ec;
}

// What the settings file holds at the end of the run.
std::map<std::string, int> PersistedSettings(const std::filesystem::path& folder) {
    // A missing, unreadable or malformed file gives an empty map, so the trace's last line still
    // gets its settings object. Text that fails to parse is a discarded value, which is not an
    // object.
    std::map<std::string, int> out;
    std::string text;
    if (!ReadWholeFile(folder / FilePrefsStore::FileName, text)) return out;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    // Values of other types, such as strings or fractions, are left out.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_number_integer()) out[it.key()] = it->get<int>();
    return out;
}

// Everything the run installs into the process, taken out again however the run ends, so
// that runs in one process do not see each other.
class Installed {
public:
    // The current root is remembered here, so this object has to exist before Run sets a new one.
    Installed(Scene& scene, Trace& trace, bool toStderr, const DataFolder& data)
        : _previousRoot(Resources::Root()), _session(scene, trace, toStderr) {
        Prefs::SetStore(std::make_unique<FilePrefsStore>(data.Path(), data.Durability()));
        Analytics::SetSink(std::make_unique<FileAnalyticsSink>(data.Path()));
    }
    // Apart from the constructor, so that Run can store the starting settings first.
    void ObserveSettings() { _session.ObserveSettings(); }
    // The stores go before the members do, so _session is still alive while they are taken out.
    ~Installed() {
        Analytics::SetSink(nullptr);
        Prefs::SetStore(nullptr);
        Resources::SetRoot(_previousRoot);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    std::filesystem::path _previousRoot;
    TraceSession _session;
};

// A recording's input, handed to the game before each frame as the game got it.
class RecordedInputPlayer {
public:
    explicit RecordedInputPlayer(const Recording* recording) : _recording(recording) {}
    // Screen changes and presses go in before the frame runs; the Back presses are taken in
    // its input step, where the games take theirs.
    void BeforeFrame(int frame) {
        // A run without a recording passes null, and then both methods do nothing.
        if (!_recording) return;
        const auto& inputs = _recording->inputs;
        // Stops at the first input of a later frame, so the inputs must be in frame order and the
        // frames must rise from call to call.
        for (; _next < inputs.size() && inputs[_next].frame <= frame; ++_next) {
            const RecordedInput& in = inputs[_next];
            // An input whose frame has already passed is skipped, not applied late.
            if (in.frame < frame) continue;
            switch (in.kind) {
                case RecordedInput::Kind::Screen: Screen::SetSize(in.width, in.height); break;
                case RecordedInput::Kind::Density: Screen::SetPixelsPerDp(in.density); break;
                case RecordedInput::Kind::Insets: Screen::SetSafeAreaInsets(in.insets); break;
                case RecordedInput::Kind::Press: Input::InjectPointerDown(in.position); break;
                // Only counted here. A count of 2 makes TakeBackPresses close the top panel twice
                // in this frame's input step and leaves the counter at 0.
                case RecordedInput::Kind::Back: _backPresses += in.count; break;
            }
        }
    }
    void TakeBackPresses(Scene& scene) {
        for (; _backPresses > 0; --_backPresses) CloseTopPanel(scene);
    }

private:
    const Recording* _recording;
    size_t _next = 0;
    int _backPresses = 0;
};

bool ReadRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        auto size = std::filesystem::file_size(file, ec);
        // Checked before reading, so an oversized file is not loaded into memory. A path that is
        // no regular file falls through to the read, which refuses it.
        if (!ec && size > kMaxRecordingBytes) {
            error = "larger than " + std::to_string(kMaxRecordingBytes) + " bytes";
            return false;
        }
    }
    std::string text;
    if (!ReadWholeFile(file, text)) {
        error = "cannot be read";
        return false;
    }
    RecordingParse parsed = ParseRecording(text);
    if (!parsed.ok) {
        error = parsed.error;
        return false;
    }
    // The clock has one entry for each frame. With none, the run would have 0 frames and a last
    // frame numbered -1.
    if (parsed.recording.clock.empty()) {
        error = "it holds no frame";
        return false;
    }
    out = std::move(parsed.recording);
    return true;
}
}  // namespace

namespace Simulator {
// What can be refused early is checked before the scene exists, so a bad argument does not cost a
// whole run. A failed trace or shot is known only afterwards, and when both fail the trace alone
// is reported.
int Run(const SimOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<ScriptStep> steps;
    if (o.script) {
        std::string text;
        if (!ReadWholeFile(*o.script, text)) {
            err << kName << "cannot read the script " << o.script->string() << "\n";
            return kExitBadArguments;
        }
        ScriptParse script = ParseScript(text);
        if (!script.ok) {
            err << kName << "script " << o.script->string() << ": " << script.error << "\n";
            return kExitBadArguments;
        }
        steps = std::move(script.steps);
    }
    Recording recording;
    if (o.replay) {
        std::string error;
        if (!ReadRecording(*o.replay, recording, error)) {
            err << kName << "recording " << o.replay->string() << ": " << error << "\n";
            return kExitBadArguments;
        }
    }
    const bool replay = o.replay.has_value();
    // Another version is a warning and not a refusal: the replay still runs.
    if (replay && recording.version != RS_VERSION)
        err << kName << "the recording " << o.replay->string() << " was made by version " << recording.version
            << ", this is " << RS_VERSION << ": the replay may take another course\n";
    const int frames = replay ? static_cast<int>(recording.clock.size()) : o.frames;
    std::filesystem::path assets = o.assetsFolder ? *o.assetsFolder : Resources::DefaultRoot();
    if (o.assetsFolder && !ReadableFolder(assets)) {
        err << kName << "cannot read the assets folder " << assets.string() << "\n";
        return kExitUnusable;
    }
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (o.trace) {
        if (*o.trace == "-") {
            traceOut = &out;
        } else {
            // An earlier trace of the same name is emptied here, even if a later check ends the
            // run.
            traceFile.open(*o.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                err << kName << "cannot write the trace " << *o.trace << "\n";
                return kExitUnusable;
            }
            traceOut = &traceFile;
        }
    }
    if (o.shot && !Screenshot::Available()) {
        err << kName << "cannot take the shot " << o.shot->string() << ": this build has no headless GL\n";
        return kExitUnusable;
    }
    // Declared outside the block below, so that a temporary folder is removed only after the
    // stores writing into it are gone. It also goes on each early return.
    DataFolder data(o.dataFolder);
    if (!data.Ok()) {
        err << kName << "cannot make a temporary data folder\n";
        return kExitUnusable;
    }

    Trace trace(traceOut);
    bool shotTaken = false;
    // This reason stands unless the shot's frame is reached, as when a recording of 100 frames is
    // asked for frame 200. A failing WritePng puts its own reason here.
    std::string shotError = "frame " + std::to_string(o.shotFrame.value_or(frames - 1)) + " never ran";
    {
        // The scene is declared first and so destroyed last in this block, after the installed
        // stores, the loop and the players.
        Scene scene;
        Installed installed(scene, trace, traceOut == nullptr, data);
        // A folder of one's own may link the shipped assets rather than copy them.
        Resources::SetRoot(assets, Resources::DefaultRoot());
        if (replay)  // the settings as the session found them, then any given here
            for (const auto& [key, value] : recording.settings) Prefs::SetInt(key, value);
        // Stored after the recording's settings, so a value given with --set wins over a recorded
        // one.
        for (const auto& [key, value] : o.settings) Prefs::SetInt(key, value);
        installed.ObserveSettings();
        Application::SetDisplayRefreshRate(replay ? recording.refresh : o.refresh);
        if (replay) {
            Screen::SetSize(recording.screenWidth, recording.screenHeight);
            Screen::SetPixelsPerDp(recording.density);
            Screen::SetSafeAreaInsets(recording.insets);
            // The seed has to be set before the scene loads, so that random draws during set-up
            // repeat from run to run as well.
            Random::InitState(recording.seed);
        } else {
            Screen::SetSize(o.screenWidth, o.screenHeight);
            Screen::SetPixelsPerDp(float(o.pixelsPerDp));
            Screen::SetSafeAreaInsets({});  // a screen with no notch, whatever ran before
            Random::InitState(o.seed);
        }

        GameAudio::RegisterGameSounds();
        std::unique_ptr<Clock> clock;
        if (replay) clock = std::make_unique<ReplayClock>(recording.clock, recording.firstFrame);
        else clock = std::make_unique<FixedClock>(o.dt);
        FrameLoop loop(scene, std::move(clock));
        ScriptPlayer player(std::move(steps));
        player.WarnBeyond(frames);
        RecordedInputPlayer recorded(replay ? &recording : nullptr);
        // Back presses come first, then the script's steps, then the caller's hook. The lambda
        // refers to players that are destroyed before the scene, so no frame may run once this
        // block starts to unwind.
        scene.AddSystem(FramePhase::Input, [&player, &recorded, &scene, &o] {
            recorded.TakeBackPresses(scene);
            player.Apply(scene, Time::FrameCount());
            if (o.onInput) o.onInput(Time::FrameCount());
        });
        // The picture of the shot's frame as its render step leaves it.
        if (o.shot)
            scene.AddSystem(FramePhase::Render, [&, frame = o.shotFrame.value_or(frames - 1)] {
                // The render step runs in each frame, so the frame number picks the one to draw.
                // The number is captured by value, as it exists only in the capture.
                if (Time::FrameCount() == frame) shotTaken = Screenshot::WritePng(scene, *o.shot, shotError);
            });
        // Settings, screen, refresh rate and systems are in place by now, so the scene's set-up
        // already meets the run's own values.
        LoadMainScene();
        if (o.refreshGuideMarkers)
            Log::Info("guide markers refreshed: " + std::to_string(Zestworks::ZestGuide::RunAuthoringRefresh(scene)));
        for (int i = 0; i < frames; ++i) {
            recorded.BeforeFrame(i);
            loop.RunFrame();
        }
        // Frames count from 0, so a run of 600 ends at frame 599. The settings are read back from
        // the file, while a temporary folder still exists.
        trace.End(frames - 1, Time::GameTime(), PersistedSettings(data.Path()));
        Resources::ClearCache();
    }
    // A freed scene does not disable its components, so their subscriptions stay in the
    // process-wide hub: without this, every run in one process would add to the lists.
    EventManager::Clear();
    // Flushed before the check, so that a write which fails only on leaving the buffer, as on a
    // full disk, still counts.
    if (traceOut) traceOut->flush();
    if (!trace.Good()) {
        err << kName << "cannot write the trace " << *o.trace << "\n";
        return kExitUnusable;
    }
    if (o.shot && !shotTaken) {
        err << kName << "cannot take the shot " << o.shot->string() << ": " << shotError << "\n";
        return kExitUnusable;
    }
    return kExitOk;
}
}  // namespace Simulator
