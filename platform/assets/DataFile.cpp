#include "DataFile.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>
#include <system_error>

namespace {
struct Position {
    size_t line = 1, column = 1;
};

Position PositionOf(std::string_view text, size_t offset) {
    Position p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string At(std::string_view name, Position p, std::string_view what) {
    return std::string(name) + ", line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " +
           std::string(what);
}

// The offset of the first bracket that opens one level too many, or npos.
size_t FindTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > DataFile::kMaxNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: ".
std::string Reason(const char* what) {
    std::string_view s(what);
    if (size_t col = s.find("column "); col != std::string_view::npos)
        if (size_t colon = s.find(": ", col); colon != std::string_view::npos) return std::string(s.substr(colon + 2));
    if (s.size() > 0 && s[0] == '[')
        if (size_t close = s.find("] "); close != std::string_view::npos) return std::string(s.substr(close + 2));
    return std::string(s);
}

std::string Scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Compact(const Json& v, std::string& out) {
    if (v.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& e : v) {
            if (!first) out += ", ";
            first = false;
            Compact(e, out);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += Scalar(Json(it.key()));
            out += ": ";
            Compact(it.value(), out);
        }
        out += '}';
    } else {
        out += Scalar(v);
    }
}

constexpr size_t kLineWidth = 88;

void Pretty(const Json& v, size_t indent, std::string& out) {
    std::string one;
    Compact(v, one);
    if (!v.is_structured() || v.empty() || indent + one.size() <= kLineWidth) {
        out += one;
        return;
    }
    std::string pad(indent + 2, ' ');
    out += v.is_array() ? "[\n" : "{\n";
    size_t i = 0, n = v.size();
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        if (v.is_object()) {
            out += Scalar(Json(it.key()));
            out += ": ";
        }
        Pretty(it.value(), indent + 2, out);
        if (i + 1 < n) out += ',';
        out += '\n';
    }
    out.append(indent, ' ');
    out += v.is_array() ? ']' : '}';
}

// Thrown from the parser's callback to stop at a key that its object already has.
struct DuplicateKey {
    std::string key;
};
}  // namespace

namespace DataFile {
bool Parse(std::string_view text, std::string_view name, Json& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = std::string(name) + ": larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    if (size_t deep = FindTooDeep(text); deep != std::string_view::npos) {
        error = At(name, PositionOf(text, deep),
                   "nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return false;
    }
    // The keys of each open object, to refuse a repeated one rather than keep the last.
    std::vector<std::set<std::string, std::less<>>> open;
    auto callback = [&open](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == Json::parse_event_t::key && !open.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!open.back().insert(key).second) throw DuplicateKey{key};
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), callback);
        return true;
    } catch (const DuplicateKey& d) {
        error = std::string(name) + ": the key " + Scalar(Json(d.key)) + " appears twice in one object";
    } catch (const Json::parse_error& e) {
        error = At(name, PositionOf(text, e.byte > 0 ? e.byte - 1 : 0), "malformed JSON: " + Reason(e.what()));
    } catch (const Json::exception& e) {
        error = std::string(name) + ": malformed JSON: " + Reason(e.what());
    }
    return false;
}

ReadResult Read(const std::filesystem::path& file, std::string_view name, Json& out, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return ReadResult::Missing;
    if (!std::filesystem::is_regular_file(status)) {
        error = std::string(name) + ": not a file";
        return ReadResult::Failed;
    }
    // Sized before it is read, so an oversized file costs nothing to refuse.
    if (auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxBytes) {
        error = std::string(name) + ": larger than " + std::to_string(kMaxBytes) + " bytes";
        return ReadResult::Failed;
    }
    std::string text;
    bool read = false;
    try {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            read = !in.bad();
        }
    } catch (const std::exception&) {  // a read error deep in the stream
        read = false;
    }
    if (!read) {
        error = std::string(name) + ": cannot be read";
        return ReadResult::Failed;
    }
    return Parse(text, name, out, error) ? ReadResult::Ok : ReadResult::Failed;
}

std::string Format(const Json& value) {
    std::string out;
    Pretty(value, 0, out);
    out += '\n';
    return out;
}
}  // namespace DataFile
