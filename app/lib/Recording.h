#pragma once
// A play session's input, recorded by the desktop and web games so that
// `rootswing-sim --replay FILE` plays it again to the same trace. JSON Lines; the first
// line is the header, the state the session started from:
//   {"recording":1,"version":"0.3.0","seed":7,"firstFrame":0.016666666666666666,
//    "screen":[1080,1920],"density":2.0,"insets":[0.0,0.0,48.0,0.0],"refresh":[60,1],
//    "settings":{"level":3,"level_c":45}}
// ("insets" are left, right, top, bottom), then what reached the game before each frame,
// in the order it came:
//   {"frame": F, "screen": [W, H]}  {"frame": F, "density": D}  {"frame": F, "insets": [L, R, T, B]}
//   {"frame": F, "press": [X, Y]}   (screen pixels from the bottom-left)
//   {"frame": F, "back": N}         (Back key presses)
// and the clock, a line per batch of frames: {"frame": F, "clock": [U, ...]}, for frames
// F, F+1, ... the whole microseconds the clock moved since the frame before (for frame 0,
// since the clock started). The game's clock is read in whole microseconds, so a replay
// gives every frame the same times to the bit. Only input and settings are kept: nothing
// personal, and nothing leaves the device.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Vector2.h"

// A recording is at most this long; the recorder stops (one log line) rather than grow it.
inline constexpr size_t kMaxRecordingBytes = 1000000;

struct RecordedInput {
    enum class Kind { Screen, Density, Insets, Press, Back };
    int frame = 0;
    Kind kind = Kind::Press;
    int width = 0, height = 0;  // Screen
    float density = 1;          // Density
    ScreenInsets insets;        // Insets
    Vector2 position;           // Press
    int count = 0;              // Back
};

struct Recording {
    std::string version;
    uint64_t seed = 1;
    double firstFrame = 1.0 / 60.0;
    int screenWidth = 0, screenHeight = 0;
    float density = 1;
    ScreenInsets insets;
    RefreshRate refresh{60, 1};
    std::vector<std::pair<std::string, int>> settings;  // as stored at the start
    std::vector<int64_t> clock;                         // microseconds since the start, per frame
    std::vector<RecordedInput> inputs;                  // in frame order, each frame's in arrival order
};

struct RecordingParse {
    bool ok = false;
    std::string error;  // "line N: ..." when not ok
    Recording recording;
};
RecordingParse ParseRecording(std::string_view text);

// Replays a recording's clock; frames past its end stand still.
class ReplayClock final : public Clock {
public:
    ReplayClock(std::vector<int64_t> micros, double firstFrame) : _micros(std::move(micros)), _first(firstFrame) {}
    double Now(int frame) override;
    bool IsSimulated() const override { return false; }
    double FirstDelta() const override { return _first; }

private:
    std::vector<int64_t> _micros;
    double _first;
};

// Where a recording goes: a file in the data folder, or the browser's local storage.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // Appends; false when the bytes could not be kept (a full disk or quota).
    virtual bool Write(std::string_view bytes) = 0;
};

// Writes one session's recording as it is played. Create it once the settings store, the
// screen, the display's refresh rate and the seed are in place and before the scene loads;
// then, for each frame, report the presses as they are injected (Press), and what else the
// frame gets just before it runs (BeforeFrame), and let the frame loop run on Clock().
// Lines gather in a fixed buffer and go to the sink every second or 120 frames, whichever
// comes first: no heap allocation per frame.
class SessionRecorder {
public:
    SessionRecorder(std::unique_ptr<RecordingSink> sink, std::string_view version, uint64_t seed,
                    double firstFrame);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Wraps the game's clock so that its readings, in whole microseconds, are recorded. The
    // recorder must outlive the clock.
    std::unique_ptr<Clock> RecordClock(std::unique_ptr<Clock> inner);
    void Press(int frame, Vector2 screenPosition);
    // Records what changed on the screen since the last frame, and the Back presses.
    void BeforeFrame(int frame, int backPresses);
    // Hands what is gathered to the sink (also done every second and at the end).
    void Flush();
    bool Active() const { return !_stopped; }
    size_t BytesWritten() const { return _written; }

private:
    friend class RecordingClock;
    void ClockStep(int frame, int64_t micros);
    void WriteClockLine();
    void Line(const char* text, size_t length);
    void Stop(const char* why);

    std::unique_ptr<RecordingSink> _sink;
    std::vector<char> _pending;  // reserved once; never grows past its capacity
    size_t _written = 0;         // bytes accepted, the pending ones included
    bool _stopped = false;
    int _screenWidth = 0, _screenHeight = 0;
    float _density = 1;
    ScreenInsets _insets;
    static constexpr int kClockBatch = 60;
    int64_t _clock[kClockBatch] = {};
    int _clockCount = 0, _clockFrame = 0;
    int _framesSinceFlush = 0;
    int64_t _microsSinceFlush = 0;
};
