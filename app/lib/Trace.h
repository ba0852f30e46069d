#pragma once
// The simulator's trace: JSON Lines, one line per thing that happened, each beginning
// {"frame": F, "t": T, "type": ...} with the frame counter and the scaled game clock (six
// decimals), keys in a fixed order, so the same run writes the same bytes.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

class GameObject;

class Trace {
public:
    explicit Trace(std::ostream* out) : _out(out) {}  // null writes nothing

    void Log(LogSeverity severity, std::string_view text);
    void Event(std::string_view name);
    // {"type": "event", "name": "hint", "turner": PATH}
    void Hint(const GameObject& turner);
    void Analytics(std::string_view call, std::optional<int> level);
    void Sound(std::string_view name);
    void Music(bool playing);
    void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict);
    void Setting(std::string_view key, int value);
    void Active(const GameObject& object);
    void Text(const GameObject& object, std::string_view value);
    void FrameRate(int value);
    void End(int frame, double time, const std::map<std::string, int>& settings);

    bool Good() const { return !_out || _out->good(); }

    // "Top/Child/Object": the object's path from its top object.
    static std::string PathOf(const GameObject& object);
    // A JSON string; invalid UTF-8 is written as U+FFFD so every line stays valid JSON.
    static void AppendString(std::string& out, std::string_view text);

private:
    void Begin(const char* type);
    void Begin(int frame, double time, const char* type);
    void Key(const char* key);
    void Finish();

    std::ostream* _out;
    std::string _line;  // reused, so that a line costs no allocation once it has grown
};
