/*
 * Writes what happens in a run as JSON, one object to a line. Each event method calls Begin, adds
 * its fields with Key and a value, and ends with Finish. They share the one buffer _line, which
 * Begin overwrites, so a line must be finished before another is begun. Names and texts from the
 * game go through AppendString, which keeps the output valid UTF-8 whatever bytes come in.
 */
#include "Trace.h"

#include <cstdio>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// The length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    // Bytes are read as unsigned, since a plain char from 0x80 up may be negative and would fail
    // the range tests.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // The lead byte gives the length and the top bits of the code point. C0 and C1 could only
    // start overlong forms, and F5 and above would lie past the last code point.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC builds 0x2, 0x82 and then 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms such as E0 80 AF, which decodes to 0x2F, surrogates such as ED A0 80
    // (0xD800), and values past the end such as F4 90 80 80 (0x110000).
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}
}  // namespace

void Trace::AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t n = Utf8Length(s, i);
            if (n == 0) {
                // A bad byte becomes U+FFFD and only that one byte is skipped, so a good sequence
                // right behind it survives: FF C3 A9 gives the replacement character and then the
                // intact C3 A9.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(s.data() + i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

// Collects the object and its parents from the bottom up, then joins the names from the top down,
// as in "Canvas/Panel/Arrow". The temporary top itself is left out, so its own path is empty.
std::string Trace::PathOf(const GameObject& object) {
    // A scene being set up still hangs under the loader's temporary top: name the paths the
    // objects will have.
    const GameObject* loading = Resources::LoadingSceneRoot();
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o && o != loading; o = o->ParentObject()) chain.push_back(o);
    std::string path;
    // Counts an unsigned index down to 0 without wrapping. Index 0 is the object itself, the one
    // name with no slash after it.
    for (size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->GetName();
        if (i > 0) path += '/';
    }
    return path;
}

void Trace::Begin(const char* type) { Begin(Time::FrameCount(), Time::GameTime(), type); }

// The type goes in unescaped, so it must be a plain word. The time is rounded to six decimals: a
// sixtieth of a second reads 0.016667.
void Trace::Begin(int frame, double time, const char* type) {
    char head[96];
    std::snprintf(head, sizeof head, "{\"frame\": %d, \"t\": %.6f, \"type\": \"%s\"", frame, time, type);
    _line.assign(head);
}

// The comma can come first without a test, because Begin has already written three fields. The key
// is not escaped.
void Trace::Key(const char* key) {
    _line += ", \"";
    _line += key;
    _line += "\": ";
}

void Trace::Finish() {
    _line += "}\n";
    // Without a stream the line is built as usual and then dropped.
    if (_out) _out->write(_line.data(), static_cast<std::streamsize>(_line.size()));
}

void Trace::Log(LogSeverity severity, std::string_view text) {
    Begin("log");
    Key("severity");
    // The name before :: is looked up as a type or namespace, so Log here does not mean this
    // method.
    AppendString(_line, Log::SeverityName(severity));
    Key("text");
    AppendString(_line, text);
    Finish();
}

void Trace::Event(std::string_view name) {
    Begin("event");
    Key("name");
    AppendString(_line, name);
    Finish();
}

void Trace::Hint(const GameObject& turner) {
    Begin("event");
    Key("name");
    AppendString(_line, "hint");
    Key("turner");
    AppendString(_line, PathOf(turner));
    Finish();
}

void Trace::Analytics(std::string_view call, std::optional<int> level) {
    Begin("analytics");
    Key("call");
    AppendString(_line, call);
    // Without a level the key is left out, not written as null.
    if (level) {
        Key("level");
        _line += std::to_string(*level);
    }
    Finish();
}

void Trace::Sound(std::string_view name) {
    Begin("sound");
    Key("name");
    AppendString(_line, name);
    Finish();
}

void Trace::Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict) {
    Begin("contact");
    Key("event");
    _line += begin ? "\"begin\"" : "\"end\"";
    Key("a");
    AppendString(_line, PathOf(a));
    Key("b");
    AppendString(_line, PathOf(b));
    Key("verdict");
    AppendString(_line, verdict);
    Finish();
}

void Trace::Music(bool playing) {
    Begin("music");
    Key("state");
    _line += playing ? "\"play\"" : "\"stop\"";
    Finish();
}

void Trace::Setting(std::string_view key, int value) {
    Begin("setting");
    Key("key");
    AppendString(_line, key);
    Key("value");
    _line += std::to_string(value);
    Finish();
}

void Trace::Active(const GameObject& object) {
    Begin("active");
    Key("object");
    AppendString(_line, object.GetName());
    Key("path");
    AppendString(_line, PathOf(object));
    Key("value");
    // Read from the object as the line is written, so the call has to follow the change.
    _line += object.ActiveSelf() ? "true" : "false";
    Finish();
}

void Trace::Text(const GameObject& object, std::string_view value) {
    Begin("text");
    Key("object");
    AppendString(_line, object.GetName());
    Key("path");
    AppendString(_line, PathOf(object));
    Key("value");
    AppendString(_line, value);
    Finish();
}

void Trace::FrameRate(int value) {
    Begin("frameRate");
    Key("value");
    _line += std::to_string(value);
    Finish();
}

// Takes the frame and time from the caller instead of the running clock. The map is sorted by key,
// so equal settings give equal text.
void Trace::End(int frame, double time, const std::map<std::string, int>& settings) {
    Begin(frame, time, "end");
    Key("settings");
    _line += '{';
    // Key would put a comma before the first entry, so the inner object places its own separators.
    bool first = true;
    for (const auto& [key, value] : settings) {
        if (!first) _line += ", ";
        first = false;
        AppendString(_line, key);
        _line += ": ";
        _line += std::to_string(value);
    }
    _line += '}';
    Finish();
}
