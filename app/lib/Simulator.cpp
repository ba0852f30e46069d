#include "Simulator.h"

#include "kit/guide/ZestGuide.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "GameAudio.h"
#include "MainScene.h"
#include "Screenshot.h"
#include "Script.h"
#include "Trace.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileAnalyticsSink.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "platform/core/TimeState.h"
#include "platform/core/TraceHooks.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr const char* kName = "rootswing-sim: ";

// The run's data folder: the one named, or a fresh temporary one removed at the end.
class DataFolder {
public:
    explicit DataFolder(const std::optional<std::filesystem::path>& named) {
        if (named) {
            _path = *named;
            return;
        }
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "rootswing-sim-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) {
            _path = pattern;
            _owned = true;
        }
    }
    ~DataFolder() {
        std::error_code ec;
        if (_owned) std::filesystem::remove_all(_path, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    bool Ok() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    bool _owned = false;
};

// The whole of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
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
    std::filesystem::directory_iterator it(dir, ec);
    return !ec;
}

// What the settings file holds at the end of the run.
std::map<std::string, int> PersistedSettings(const std::filesystem::path& folder) {
    std::map<std::string, int> out;
    std::string text;
    if (!ReadWholeFile(folder / FilePrefsStore::FileName, text)) return out;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_number_integer()) out[it.key()] = it->get<int>();
    return out;
}

// What the run's trace hears: every report, and the settings once the run's own start
// values are in.
class TraceWriter final : public TraceObserver {
public:
    explicit TraceWriter(Trace& trace) : _trace(trace) {}
    void ObserveSettings() { _settings = true; }
    void Event(std::string_view name) override { _trace.Event(name); }
    void Hint(const GameObject& turner) override { _trace.Hint(turner); }
    void Sound(std::string_view name) override { _trace.Sound(name); }
    void Music(bool playing) override { _trace.Music(playing); }
    void Text(const GameObject& label, std::string_view value) override { _trace.Text(label, value); }
    void Setting(std::string_view key, int value) override {
        if (_settings) _trace.Setting(key, value);
    }
    void Analytics(std::string_view call, std::optional<int> level) override { _trace.Analytics(call, level); }
    void FrameRate(int fps) override { _trace.FrameRate(fps); }
    void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict) override {
        _trace.Contact(begin, a, b, verdict);
    }

private:
    Trace& _trace;
    bool _settings = false;
};

// Everything the run installs into the process, taken out again however the run ends, so
// that runs in one process do not see each other.
class Installed {
public:
    Installed(Scene& scene, Trace& trace, bool toStderr, const std::filesystem::path& data)
        : _previousRoot(Resources::Root()), _writer(trace) {
        _sink = Log::AddSink([&trace, toStderr](const LogLine& line) {
            trace.Log(line.severity, line.text);
            if (toStderr) Log::StderrSink(line);
        });
        Prefs::SetStore(std::make_unique<FilePrefsStore>(data));
        Analytics::SetSink(std::make_unique<FileAnalyticsSink>(data));
        scene.onActiveChanged = [&trace](GameObject& go) { trace.Active(go); };
        TraceHooks::AddObserver(&_writer);
    }
    void ObserveSettings() { _writer.ObserveSettings(); }
    ~Installed() {
        TraceHooks::RemoveObserver(&_writer);
        Analytics::SetSink(nullptr);
        Prefs::SetStore(nullptr);
        Resources::SetRoot(_previousRoot);
        Log::RemoveSink(_sink);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    std::filesystem::path _previousRoot;
    TraceWriter _writer;
    int _sink = 0;
};
}  // namespace

namespace Simulator {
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
    DataFolder data(o.dataFolder);
    if (!data.Ok()) {
        err << kName << "cannot make a temporary data folder\n";
        return kExitUnusable;
    }

    Trace trace(traceOut);
    bool shotTaken = false;
    std::string shotError = "frame " + std::to_string(o.shotFrame.value_or(o.frames - 1)) + " never ran";
    {
        Scene scene;
        Installed installed(scene, trace, traceOut == nullptr, data.Path());
        // A folder of one's own may link the shipped assets rather than copy them.
        Resources::SetRoot(assets, Resources::DefaultRoot());
        for (const auto& [key, value] : o.settings) Prefs::SetInt(key, value);
        installed.ObserveSettings();
        Application::SetDisplayRefreshRate(o.refresh);
        Screen::SetSize(o.screenWidth, o.screenHeight);
        Screen::SetPixelsPerDp(float(o.pixelsPerDp));
        Screen::SetSafeAreaInsets({});  // a screen with no notch, whatever ran before
        Random::InitState(o.seed);

        GameAudio::RegisterGameSounds();
        FrameLoop loop(scene, std::make_unique<FixedClock>(o.dt));
        ScriptPlayer player(std::move(steps));
        player.WarnBeyond(o.frames);
        scene.AddSystem(FramePhase::Input, [&player, &scene, &o] {
            player.Apply(scene, Time::FrameCount());
            if (o.onInput) o.onInput(Time::FrameCount());
        });
        // The picture of the shot's frame as its render step leaves it.
        if (o.shot)
            scene.AddSystem(FramePhase::Render, [&, frame = o.shotFrame.value_or(o.frames - 1)] {
                if (Time::FrameCount() == frame) shotTaken = Screenshot::WritePng(scene, *o.shot, shotError);
            });
        LoadMainScene();
        if (o.refreshGuideMarkers)
            Log::Info("guide markers refreshed: " + std::to_string(Zestworks::ZestGuide::RunAuthoringRefresh(scene)));
        for (int i = 0; i < o.frames; ++i) loop.RunFrame();
        trace.End(o.frames - 1, Time::GameTime(), PersistedSettings(data.Path()));
        Resources::ClearCache();
    }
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
