#include "Recording.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr size_t kPendingBytes = 8192;
// Pending lines go to the sink once they pass this, or after this many frames or this much
// of the clock, whichever comes first.
constexpr size_t kFlushBytes = 6144;
constexpr int kFlushFrames = 120;
constexpr int64_t kFlushMicros = 1000000;

using Json = nlohmann::json;

bool ReadInt(const Json& j, int& out) {
    if (!j.is_number_integer()) return false;
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 3e38) return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadInsets(const Json& j, ScreenInsets& out) {
    return j.is_array() && j.size() == 4 && ReadFloat(j[0], out.left) && ReadFloat(j[1], out.right) &&
           ReadFloat(j[2], out.top) && ReadFloat(j[3], out.bottom);
}

bool ReadPair(const Json& j, int& a, int& b) { return j.is_array() && j.size() == 2 && ReadInt(j[0], a) && ReadInt(j[1], b); }

std::string ParseHeader(const Json& h, Recording& r) {
    if (!h.is_object() || !h.contains("recording")) return "not a recording (no \"recording\" header)";
    if (h["recording"] != 1) return "a recording format this build does not know";
    for (const char* key : {"version", "seed", "firstFrame", "screen", "density", "insets", "refresh", "settings"})
        if (!h.contains(key)) return std::string("the header has no \"") + key + "\"";
    if (!h["version"].is_string()) return "\"version\" is not a string";
    r.version = h["version"].get<std::string>();
    if (!h["seed"].is_number_unsigned()) return "\"seed\" is not a whole number of 0 or more";
    r.seed = h["seed"].get<uint64_t>();
    if (!h["firstFrame"].is_number() || !(h["firstFrame"].get<double>() >= 0)) return "\"firstFrame\" is not a time";
    r.firstFrame = h["firstFrame"].get<double>();
    if (!ReadPair(h["screen"], r.screenWidth, r.screenHeight)) return "\"screen\" is not [width, height]";
    if (!ReadFloat(h["density"], r.density)) return "\"density\" is not a number";
    if (!ReadInsets(h["insets"], r.insets)) return "\"insets\" is not [left, right, top, bottom]";
    int numerator = 0, denominator = 0;
    if (!ReadPair(h["refresh"], numerator, denominator) || numerator < 0 || denominator < 0)
        return "\"refresh\" is not [numerator, denominator]";
    r.refresh = {static_cast<uint32_t>(numerator), static_cast<uint32_t>(denominator)};
    if (!h["settings"].is_object()) return "\"settings\" is not an object";
    for (auto it = h["settings"].begin(); it != h["settings"].end(); ++it) {
        int v;
        if (!ReadInt(it.value(), v)) return "the setting \"" + it.key() + "\" is not an integer";
        r.settings.emplace_back(it.key(), v);
    }
    return {};
}

// One line after the header.
std::string ParseLine(const Json& j, Recording& r) {
    if (!j.is_object() || j.size() != 2 || !j.contains("frame")) return "expected {\"frame\": F, one input}";
    int frame;
    if (!ReadInt(j["frame"], frame) || frame < 0) return "\"frame\" is not a frame number";
    RecordedInput in;
    in.frame = frame;
    if (j.contains("clock")) {
        const Json& c = j["clock"];
        if (frame != static_cast<int>(r.clock.size())) return "the clock skips or repeats a frame";
        if (!c.is_array() || c.empty()) return "\"clock\" is not a list of steps";
        for (const Json& step : c) {
            if (!step.is_number_unsigned() || step.get<uint64_t>() > 3600000000ULL) return "a clock step is not microseconds";
            int64_t last = r.clock.empty() ? 0 : r.clock.back();
            r.clock.push_back(last + step.get<int64_t>());
        }
        return {};
    } else if (j.contains("screen")) {
        in.kind = RecordedInput::Kind::Screen;
        if (!ReadPair(j["screen"], in.width, in.height)) return "\"screen\" is not [width, height]";
    } else if (j.contains("density")) {
        in.kind = RecordedInput::Kind::Density;
        if (!ReadFloat(j["density"], in.density)) return "\"density\" is not a number";
    } else if (j.contains("insets")) {
        in.kind = RecordedInput::Kind::Insets;
        if (!ReadInsets(j["insets"], in.insets)) return "\"insets\" is not [left, right, top, bottom]";
    } else if (j.contains("press")) {
        in.kind = RecordedInput::Kind::Press;
        const Json& p = j["press"];
        if (!p.is_array() || p.size() != 2 || !ReadFloat(p[0], in.position.x) || !ReadFloat(p[1], in.position.y))
            return "\"press\" is not [x, y]";
    } else if (j.contains("back")) {
        in.kind = RecordedInput::Kind::Back;
        if (!ReadInt(j["back"], in.count) || in.count < 1) return "\"back\" is not a count of presses";
    } else {
        return "an input this build does not know";
    }
    // The clock's lines come in batches, and so behind the inputs; the inputs keep time.
    if (!r.inputs.empty() && frame < r.inputs.back().frame) return "the frames go back in time";
    r.inputs.push_back(in);
    return {};
}

void AppendFloat(char* buf, size_t size, float v) { std::snprintf(buf, size, "%.9g", static_cast<double>(v)); }
}  // namespace

RecordingParse ParseRecording(std::string_view text) {
    RecordingParse out;
    if (text.size() > kMaxRecordingBytes) {
        out.error = "larger than " + std::to_string(kMaxRecordingBytes) + " bytes";
        return out;
    }
    size_t at = 0;
    int lineNumber = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        Json j = Json::parse(line.begin(), line.end(), nullptr, false);
        std::string error;
        if (j.is_discarded()) error = "not a JSON line";
        else if (lineNumber == 1) error = ParseHeader(j, out.recording);
        else error = ParseLine(j, out.recording);
        if (!error.empty()) {
            out.error = "line " + std::to_string(lineNumber) + ": " + error;
            return out;
        }
    }
    if (lineNumber == 0) {
        out.error = "empty";
        return out;
    }
    out.ok = true;
    return out;
}

double ReplayClock::Now(int frame) {
    if (_micros.empty() || frame < 0) return 0;
    size_t i = std::min(static_cast<size_t>(frame), _micros.size() - 1);
    return static_cast<double>(_micros[i]) / 1e6;
}

class RecordingClock final : public Clock {
public:
    RecordingClock(std::unique_ptr<Clock> inner, SessionRecorder& recorder)
        : _inner(std::move(inner)), _recorder(recorder) {}
    double Now(int frame) override {
        int64_t micros = std::llround(_inner->Now(frame) * 1e6);
        if (micros < _last) micros = _last;  // a clock never runs back
        _recorder.ClockStep(frame, micros - _last);
        _last = micros;
        return static_cast<double>(micros) / 1e6;
    }
    bool IsSimulated() const override { return _inner->IsSimulated(); }
    double FirstDelta() const override { return _inner->FirstDelta(); }

private:
    std::unique_ptr<Clock> _inner;
    SessionRecorder& _recorder;
    int64_t _last = 0;
};

SessionRecorder::SessionRecorder(std::unique_ptr<RecordingSink> sink, std::string_view version, uint64_t seed,
                                 double firstFrame)
    : _sink(std::move(sink)) {
    _pending.reserve(kPendingBytes);
    _screenWidth = Screen::Width();
    _screenHeight = Screen::Height();
    _density = Screen::PixelsPerDp();
    _insets = Screen::SafeAreaInsets();
    if (!_sink) {
        _stopped = true;
        return;
    }
    RefreshRate refresh = Application::DisplayRefreshRate();
    nlohmann::ordered_json h;
    h["recording"] = 1;
    h["version"] = std::string(version);
    h["seed"] = seed;
    h["firstFrame"] = firstFrame;
    h["screen"] = {_screenWidth, _screenHeight};
    h["density"] = _density;
    h["insets"] = {_insets.left, _insets.right, _insets.top, _insets.bottom};
    h["refresh"] = {refresh.numerator, refresh.denominator};
    h["settings"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : Prefs::Entries()) h["settings"][key] = value;
    std::string header = h.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Straight to the sink: the session is on record from its start, however long its settings.
    if (header.size() > kMaxRecordingBytes) {
        Stop("its settings are too long to record");
    } else if (!_sink->Write(header)) {
        Stop("its storage refused a write");
    } else {
        _written = header.size();
    }
}

SessionRecorder::~SessionRecorder() { Flush(); }

std::unique_ptr<Clock> SessionRecorder::RecordClock(std::unique_ptr<Clock> inner) {
    return std::make_unique<RecordingClock>(std::move(inner), *this);
}

void SessionRecorder::Press(int frame, Vector2 p) {
    char x[32], y[32], line[96];
    AppendFloat(x, sizeof x, p.x);
    AppendFloat(y, sizeof y, p.y);
    int n = std::snprintf(line, sizeof line, "{\"frame\": %d, \"press\": [%s, %s]}\n", frame, x, y);
    Line(line, static_cast<size_t>(n));
}

void SessionRecorder::BeforeFrame(int frame, int backPresses) {
    char line[192];
    if (Screen::Width() != _screenWidth || Screen::Height() != _screenHeight) {
        _screenWidth = Screen::Width();
        _screenHeight = Screen::Height();
        int n = std::snprintf(line, sizeof line, "{\"frame\": %d, \"screen\": [%d, %d]}\n", frame, _screenWidth, _screenHeight);
        Line(line, static_cast<size_t>(n));
    }
    if (Screen::PixelsPerDp() != _density) {
        _density = Screen::PixelsPerDp();
        char d[32];
        AppendFloat(d, sizeof d, _density);
        int n = std::snprintf(line, sizeof line, "{\"frame\": %d, \"density\": %s}\n", frame, d);
        Line(line, static_cast<size_t>(n));
    }
    if (!(Screen::SafeAreaInsets() == _insets)) {
        _insets = Screen::SafeAreaInsets();
        char l[32], r[32], t[32], b[32];
        AppendFloat(l, sizeof l, _insets.left);
        AppendFloat(r, sizeof r, _insets.right);
        AppendFloat(t, sizeof t, _insets.top);
        AppendFloat(b, sizeof b, _insets.bottom);
        int n = std::snprintf(line, sizeof line, "{\"frame\": %d, \"insets\": [%s, %s, %s, %s]}\n", frame, l, r, t, b);
        Line(line, static_cast<size_t>(n));
    }
    if (backPresses > 0) {
        int n = std::snprintf(line, sizeof line, "{\"frame\": %d, \"back\": %d}\n", frame, backPresses);
        Line(line, static_cast<size_t>(n));
    }
    if (++_framesSinceFlush >= kFlushFrames || _microsSinceFlush >= kFlushMicros) Flush();
}

void SessionRecorder::ClockStep(int frame, int64_t micros) {
    if (_stopped) return;
    if (_clockCount == 0) _clockFrame = frame;
    _clock[_clockCount++] = micros;
    _microsSinceFlush += micros;
    if (_clockCount == kClockBatch) WriteClockLine();
}

void SessionRecorder::WriteClockLine() {
    if (_clockCount == 0) return;
    // 32 bytes of head, at most 11 per step.
    char line[32 + kClockBatch * 12];
    size_t n = static_cast<size_t>(std::snprintf(line, sizeof line, "{\"frame\": %d, \"clock\": [", _clockFrame));
    for (int i = 0; i < _clockCount; ++i)
        n += static_cast<size_t>(std::snprintf(line + n, sizeof line - n, i ? ", %" PRId64 : "%" PRId64, _clock[i]));
    n += static_cast<size_t>(std::snprintf(line + n, sizeof line - n, "]}\n"));
    _clockCount = 0;
    Line(line, n);
}

void SessionRecorder::Line(const char* text, size_t length) {
    if (_stopped) return;
    if (_written + length > kMaxRecordingBytes) {
        Stop("it is full");
        return;
    }
    if (_pending.size() + length > _pending.capacity()) Flush();
    if (_stopped) return;
    _pending.insert(_pending.end(), text, text + length);
    _written += length;
    if (_pending.size() >= kFlushBytes) Flush();
}

void SessionRecorder::Flush() {
    _framesSinceFlush = 0;
    _microsSinceFlush = 0;
    if (!_stopped && _clockCount > 0) WriteClockLine();
    if (_stopped || _pending.empty()) return;
    bool ok = _sink->Write(std::string_view(_pending.data(), _pending.size()));
    _pending.clear();
    if (!ok) Stop("its storage refused a write");
}

void SessionRecorder::Stop(const char* why) {
    if (_stopped) return;
    _stopped = true;
    // What is pending and fits goes out first, so the recording ends on whole lines.
    if (_sink && !_pending.empty()) _sink->Write(std::string_view(_pending.data(), _pending.size()));
    _pending.clear();
    char line[160];
    std::snprintf(line, sizeof line, "The session recording stops at %zu bytes: %s.", _written, why);
    Log::Warning(line);
}
